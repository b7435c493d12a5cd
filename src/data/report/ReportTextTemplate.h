#pragma once

#include "data/report/ReportContext.h"
#include "data/report/ReportExpression.h"
#include "data/report/ReportFormat.h"

#include <QList>
#include <QString>
#include <QVariant>

// The text of a text object: literal text with expressions in square brackets,
// e.g. "第 [Page#] 页 共 [TotalPages#] 页". "[[" stands for a literal "[".
class ReportTextTemplate
{
public:
    ReportTextTemplate() = default;

    // False with *error set when a bracket is not closed or an expression does not parse.
    static bool parse(const QString& source, ReportTextTemplate* result, QString* error);
    // Text taken as it is, brackets included: titles set by the program are never evaluated.
    static ReportTextTemplate literal(const QString& text);

    QString source() const { return m_source; }
    bool usesTotalPages() const;

    // The text with every expression evaluated and formatted. When the whole text is one
    // expression, *value receives its raw result (for spreadsheets, which want the number).
    QString evaluate(const ReportContext& context, const ReportFormat& format, QVariant* value) const;

private:
    struct Segment
    {
        QString literal;
        ReportExpression expression;
    };

    QString m_source;
    QList<Segment> m_segments;
};
