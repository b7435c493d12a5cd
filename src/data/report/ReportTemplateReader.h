#pragma once

#include "data/report/ReportBand.h"
#include "data/report/ReportTemplate.h"

#include <QSet>
#include <QString>
#include <QXmlStreamReader>
#include <optional>

// Reads a template file of our XML format (docs/report-templates.md). Strict: an unknown
// element or attribute, a bad value or an expression that does not parse is an error,
// so a mistake in a template shows when it is loaded, not as a wrong figure on paper.
class ReportTemplateReader
{
public:
    // False with *error naming the file, and the line and column for a fault inside it.
    static bool read(const QString& path, ReportTemplate* result, QString* error);

private:
    ReportTemplateReader(const QString& path, QIODevice* device);

    bool readReport(ReportTemplate* result);
    bool readPage(ReportPage* page, int index);
    bool readSection(ReportSection* section);
    bool readBandOnce(std::optional<ReportBand>* band, ReportBand::Kind kind,
                      ReportSection* section = nullptr);
    bool readBand(ReportBand* band, ReportBand::Kind kind, ReportSection* section);
    bool readText(ReportText* text);
    bool readLine(ReportLine* line);

    bool allowOnly(std::initializer_list<const char*> names);
    bool readNumber(const char* name, double* value, bool required);
    bool readFlag(const char* name, bool* value);
    bool readPenStyle(const char* name, Qt::PenStyle* style);
    // font, size and bold: on <report> the defaults, on <text> its own.
    bool readFont(ReportFont* font);
    bool fail(const QString& message);
    bool failAt(qint64 line, qint64 column, const QString& message);
    QString attribute(const char* name) const;
    bool hasAttribute(const char* name) const;
    QString message() const;

    QString m_path;
    QString m_folder;
    QXmlStreamReader m_xml;
    QSet<QString> m_names;
    ReportFont m_defaultFont;
    QString m_error;
    qint64 m_errorLine = 0;
    qint64 m_errorColumn = 0;
};
