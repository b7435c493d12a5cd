#pragma once

#include <QStringList>
#include <QVariantList>

// A where-clause over table shouzhi as terms written by the program, each with its
// placeholders, and the values bound to them in order. User text only ever travels as a value.
struct RecordCondition
{
    QStringList terms;
    QVariantList values;

    void add(const QString& term, const QVariantList& termValues = {})
    {
        terms.append(term);
        values.append(termValues);
    }

    // " WHERE a AND b", or empty when there is no term.
    QString whereClause() const
    {
        return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    }
};
