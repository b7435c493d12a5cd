#include "data/SqlDialect.h"

namespace SqlDialect {

QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

DateRange monthRange(int year, int month)
{
    const QDate first(year, month, 1);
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
    return QStringLiteral("lower(substr(%1, 1, length(?))) = lower(?)").arg(column);
}

QString containsPattern(const QString& text)
{
    return QLatin1Char('%') + text + QLatin1Char('%');
}

QString containsLiteral(const QString& column)
{
    return QStringLiteral("%1 LIKE ? ESCAPE '\\'").arg(column);
}

QString literalContainsPattern(const QString& text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace SqlDialect
