#pragma once

#include <QDate>
#include <QString>

// The few engine-specific pieces of our statements, kept together so another
// engine needs changes here only.
namespace SqlDialect {

// A date as stored: 'YYYY-MM-DD'.
QString isoDate(const QDate& date);

// Half-open range [first, next) of stored dates for a month or a year, so that
// "datee >= ? AND datee < ?" can use the (zhangtao, datee) index.
struct DateRange
{
    QString first;
    QString next;
};
DateRange monthRange(int year, int month);
DateRange yearRange(int year);
DateRange dayRange(const QDate& day);

// The bracketed entry of a user in a permission string; the name is literal, never a pattern,
// and like user names it compares without regard to letter case.
QString permissionEntry(const QString& userName);
// Condition that a permission column holds the entry bound to the next parameter.
QString permissionContains(const QString& column);
// Condition that a permission column starts with the entry bound to the next two parameters.
QString permissionStartsWith(const QString& column);

// A LIKE pattern that matches text containing the given text; % and _ keep their meaning.
QString containsPattern(const QString& text);
// Condition that a column contains the text of the pattern bound to the next parameter, made by
// literalContainsPattern(): every character of the text, % and _ included, stands for itself.
QString containsLiteral(const QString& column);
QString literalContainsPattern(const QString& text);

} // namespace SqlDialect
