#include "data/report/ReportFormat.h"

#include "data/Format.h"

#include <QRegularExpression>
#include <cmath>

namespace {

bool isNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    default:
        return false;
    }
}

QString grouped(const QString& digits)
{
    QString result;
    result.reserve(digits.size() + digits.size() / 3);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result.append(QLatin1Char(','));
        result.append(digits.at(i));
    }
    return result;
}

// Rounds half away from zero at the given decimals, so 0.125 shows as 0.13 as in the grids.
QString fixed(double value, int decimals, bool thousands, const QString& symbol)
{
    const double scale = std::pow(10.0, decimals);
    const qint64 units = std::llround(std::fabs(value) * scale);
    const qint64 whole = units / qint64(scale);
    QString text = QString::number(whole);
    if (thousands)
        text = grouped(text);
    if (decimals > 0)
        text += QLatin1Char('.') +
                QStringLiteral("%1").arg(units % qint64(scale), decimals, 10, QLatin1Char('0'));
    const QString sign = (units != 0 && value < 0) ? QStringLiteral("-") : QString();
    return sign + symbol + text;
}

} // namespace

bool ReportFormat::parse(const QString& text, ReportFormat* format)
{
    *format = ReportFormat();
    if (text.isEmpty())
        return true;
    const QRegularExpression pattern(QStringLiteral("^([^%]*)%(\\d*)(?:\\.(\\d+))?([mnfd])([^%]*)$"),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return false;
    const QChar conversion = match.captured(4).at(0).toLower();
    const bool hasDecimals = match.hasCaptured(3) && !match.captured(3).isEmpty();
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
    if (!value.isValid() || value.isNull())
        return QString();
    if (!isNumber(value))
        return value.toString();
    const double number = value.toDouble();
    if (!std::isfinite(number))
        return QString();
    QString text;
    switch (m_kind) {
    case Kind::Plain:
        return formatNumber(number);
    case Kind::Money:
        text = fixed(number, m_decimals, true, QStringLiteral("￥"));
        break;
    case Kind::Number:
        text = fixed(number, m_decimals, true, QString());
        break;
    case Kind::Fixed:
        text = fixed(number, m_decimals, false, QString());
        break;
    case Kind::Integer:
        text = fixed(number, 0, false, QString());
        break;
    }
    return m_prefix + text + m_suffix;
}
