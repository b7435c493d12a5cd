#pragma once

#include <QString>
#include <QVariant>

// How a grid shows a value: as it is, as money ("￥#,###0.00"), as the shortest decimal,
// or as a date in the locale's short date format.
enum class GridFormat
{
    Text,
    Money,
    Number,
    Date
};

// The text a grid cell, a footer cell or a printout shows for a raw value; empty for an empty value.
QString formatGridValue(const QVariant& value, GridFormat format);
// The date a raw value stands for: a QDate, a QDateTime or an ISO text; invalid otherwise.
QDate gridDateValue(const QVariant& value);
