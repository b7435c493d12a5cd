#include "data/Format.h"

#include <cmath>

namespace {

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

} // namespace

QString formatFixed(double value, int decimals, bool thousands, const QString& symbol)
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

QString formatMoney(double amount)
{
    return formatFixed(amount, 2, true, QStringLiteral("￥"));
}

QString formatNumber(double value)
{
    QString text = QString::number(value, 'g', 15);
    if (!text.contains(QLatin1Char('e')))
        return text;
    text = QString::number(value, 'f', 6);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

bool isNumeric(const QVariant& value)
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
