#include "data/Format.h"

#include <QLocale>
#include <algorithm>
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
    if (!std::isfinite(value))
        return QString::number(value);
    // Rounding works on the shortest digits that read back as the same double: a typed 1.005 rounds
    // as typed, and sums far beyond any 64-bit integer still print their digits.
    const QString plain = QString::number(std::fabs(value), 'f', QLocale::FloatingPointShortest);
    const qsizetype point = plain.indexOf(QLatin1Char('.'));
    const QString fraction = point < 0 ? QString() : plain.mid(point + 1);
    QString digits = (point < 0 ? plain : plain.left(point)) +
                     fraction.left(decimals).leftJustified(decimals, QLatin1Char('0'));
    if (fraction.size() > decimals && fraction.at(decimals) >= QLatin1Char('5')) {
        qsizetype i = digits.size() - 1;
        for (; i >= 0 && digits.at(i) == QLatin1Char('9'); --i)
            digits[i] = QLatin1Char('0');
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
        else
            digits[i] = QChar(digits.at(i).unicode() + 1);
    }
    const bool zero =
        std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c == QLatin1Char('0'); });
    QString text = digits.left(digits.size() - decimals);
    if (thousands)
        text = grouped(text);
    if (decimals > 0)
        text += QLatin1Char('.') + digits.right(decimals);
    const QString sign = (!zero && value < 0) ? QStringLiteral("-") : QString();
    return sign + symbol + text;
}

QString formatMoney(double amount)
{
    return formatFixed(amount, 2, true, QStringLiteral("￥"));
}

QString formatNumber(double value)
{
    if (!std::isfinite(value))
        return QString::number(value);
    // Fifteen significant digits hide the binary noise of sums and products (0.1 + 0.2 shows 0.3),
    double shown = QString::number(value, 'g', 15).toDouble();
    // but a number with up to four decimals, as the number boxes take it, shows all its digits.
    if (shown != value && QString::number(value, 'f', 4).toDouble() == value)
        shown = value;
    if (shown == 0)
        return QStringLiteral("0");
    return QString::number(shown, 'f', QLocale::FloatingPointShortest);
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
