/*
 * Parses a display format made of a single %-directive with optional text before and after, and
 * applies it to a value: numbers go through the Format helpers according to the conversion letter,
 * text passes through, and empty values print as nothing.
 */
#include "data/report/ReportFormat.h"

#include "data/Format.h"

#include <QRegularExpression>
#include <cmath>

bool ReportFormat::parse(const QString& text, ReportFormat* format)
{
    *format = ReportFormat();
    // An empty format is valid and leaves the default-constructed format.
    if (text.isEmpty())
        return true;
    // A prefix with no %, a %, optional digits, an optional .decimals, a conversion letter in any
    // case, and a suffix with no %: "Total %.3n kg" gives prefix "Total ", Number, 3 decimals and
    // suffix " kg".
    const QRegularExpression pattern(QStringLiteral("^([^%]*)%(\\d*)(?:\\.(\\d+))?([mnfd])([^%]*)$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QChar conversion = match.captured(4).at(0).toLower();
    const bool hasDecimals = match.hasCaptured(3) && !match.captured(3).isEmpty();
    // Without a decimal part the count is 2, so "%m" shows two decimals; more than 9 makes the
    // format invalid.
    int decimals = hasDecimals ? match.captured(3).toInt() : 2;
    if (decimals > 9)
        return false;
    if (conversion == QLatin1Char('m'))
        format->m_kind = Kind::Money;
    else if (conversion == QLatin1Char('n'))
        format->m_kind = Kind::Number;
    else if (conversion == QLatin1Char('f'))
        format->m_kind = Kind::Fixed;
    else {
        // %d always drops decimals, so "%.3d" gets 0.
        format->m_kind = Kind::Integer;
        decimals = 0;
    }
    format->m_decimals = decimals;
    format->m_prefix = match.captured(1);
    format->m_suffix = match.captured(5);
    return true;
}

QString ReportFormat::apply(const QVariant& value) const
{
    // Empty and null values print as nothing; non-numeric values keep their own text, without
    // prefix or suffix.
    if (!value.isValid() || value.isNull())
        return QString();
    if (!isNumeric(value))
        return value.toString();
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return QString();
    QString text;
    switch (m_kind) {
    case Kind::Plain:
        // Plain returns before the prefix and suffix are added.
        return formatNumber(number);
    case Kind::Money:
        // Money and Number make the same call except for the yuan sign passed.
        text = formatFixed(number, m_decimals, true, QStringLiteral("￥"));
        break;
    case Kind::Number:
        text = formatFixed(number, m_decimals, true, QString());
        break;
    case Kind::Fixed:
        text = formatFixed(number, m_decimals, false, QString());
        break;
    case Kind::Integer:
        text = formatFixed(number, 0, false, QString());
        break;
    }
    return m_prefix + text + m_suffix;
}
