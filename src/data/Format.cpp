#include "data/Format.h"

#include <cmath>

QString formatMoney(double amount)
{
    const qint64 cents = std::llround(std::fabs(amount) * 100.0);
    const QString whole = QString::number(cents / 100);
    QString grouped;
    grouped.reserve(whole.size() + whole.size() / 3);
    for (qsizetype i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(whole.at(i));
    }
    const QString sign = (cents != 0 && amount < 0) ? QStringLiteral("-") : QString();
    return sign + QStringLiteral("￥") + grouped + QLatin1Char('.') +
           QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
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
