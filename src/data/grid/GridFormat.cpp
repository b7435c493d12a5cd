/*
 * Turns raw row values into the text that grid cells, footers and printouts show, and into dates.
 * Every format gives empty text for an invalid, null or empty-string value. A value that a format
 * cannot read falls back to its plain toString text.
 */
#include "data/grid/GridFormat.h"

#include "data/Format.h"

#include <QDateTime>
#include <QLocale>

namespace {

bool isEmpty(const QVariant& value)
{
    return !value.isValid() || value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().isEmpty());
}

} // namespace

QDate gridDateValue(const QVariant& value)
{
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    // Only the first ten characters are parsed, so an ISO text with a time after the date part
    // still gives its date.
    if (value.typeId() == QMetaType::QString)
        return QDate::fromString(value.toString().left(10), Qt::ISODate);
    return {};
}

QString formatGridValue(const QVariant& value, GridFormat format)
{
    if (isEmpty(value))
        return {};
    switch (format) {
    case GridFormat::Money:
    case GridFormat::Number: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            return value.toString();
        return format == GridFormat::Money ? formatMoney(number) : formatNumber(number);
    }
    case GridFormat::Date: {
        const QDate date = gridDateValue(value);
        return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : value.toString();
    }
    case GridFormat::Text:
        break;
    }
    // In a Text column only doubles, floats and dates are formatted; every other type shows its
    // plain text.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        return formatNumber(value.toDouble());
    if (value.typeId() == QMetaType::QDate)
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    return value.toString();
}
