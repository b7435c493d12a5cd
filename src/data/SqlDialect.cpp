/*
 * Builds the SQL fragments and bound values that the data layer's statements share: stored date
 * strings and half-open date ranges, case-insensitive tests for bracketed user entries in
 * permission columns, and LIKE patterns. Condition builders take a column name and leave "?"
 * placeholders. The caller binds the matching value: permissionEntry() for the permission tests,
 * containsPattern() or literalContainsPattern() for the LIKE conditions.
 */
#include "data/SqlDialect.h"

namespace SqlDialect {

QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

DateRange monthRange(int year, int month)
{
    const QDate first(year, month, 1);
    // addMonths carries the year, so for month 12 the next value is January 1 of the following
    // year.
    return {isoDate(first), isoDate(first.addMonths(1))};
}

DateRange yearRange(int year)
{
    return {isoDate(QDate(year, 1, 1)), isoDate(QDate(year + 1, 1, 1))};
}

DateRange dayRange(const QDate& day)
{
    return {isoDate(day), isoDate(day.addDays(1))};
}

QString permissionEntry(const QString& userName)
{
    return QLatin1Char('[') + userName + QLatin1Char(']');
}

QString permissionContains(const QString& column)
{
    // Entries are anchored at the "]" that ends the entry before them, so the entry of "a" is not
    // found inside the entry of "x[a".
    return QStringLiteral("instr(lower(']' || %1), lower(']' || ?)) > 0").arg(column);
}

QString permissionStartsWith(const QString& column)
{
    // Both placeholders take the same entry: one gives the length to cut from the column, the
    // other the text to compare with.
    return QStringLiteral("lower(substr(%1, 1, length(?))) = lower(?)").arg(column);
}

QString containsPattern(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

QString containsLiteral(const QString& column)
{
    // The backslash named as ESCAPE is the one literalContainsPattern() puts before each special
    // character.
    return column + QStringLiteral(" LIKE ? ESCAPE '\\'");
}

QString literalContainsPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() + 2);
    escaped.append(QLatin1Char('%'));
    for (QChar c : text) {
        // Example: the text 5%_a becomes %5\%\_a%, so % and _ match only themselves.
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_'))
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    escaped.append(QLatin1Char('%'));
    return escaped;
}

} // namespace SqlDialect
