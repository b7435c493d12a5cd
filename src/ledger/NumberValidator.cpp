/*
 * Validates plain decimal numbers with an optional leading minus. It refuses non-digits, too many
 * whole or fraction digits, and numbers a double cannot hold exactly, and keeps the last reason. A
 * text set as shown is accepted without checks.
 */
#include "ledger/NumberValidator.h"

#include <QLocale>
#include <algorithm>

NumberValidator::NumberValidator(int wholeDigits, int decimals, QObject* parent)
    : QValidator(parent), m_wholeDigits(wholeDigits), m_decimals(decimals)
{
}

QValidator::State NumberValidator::validate(QString& input, int&) const
{
    // A null string means no shown text; NumberEdit passes QString() once the user changes the
    // text.
    if (!m_shownText.isNull() && input == m_shownText)
        return Acceptable;
    const QString refusal = refusalOf(input);
    if (refusal.isEmpty())
        return Acceptable;
    // Only the reason for an Invalid input is stored, for inputRejected to report.
    m_refusal = refusal;
    return Invalid;
}

QString NumberValidator::refusalOf(const QString& input) const
{
    const QString unsignedText = input.startsWith(QLatin1Char('-')) ? input.mid(1) : input;
    const qsizetype point = unsignedText.indexOf(QLatin1Char('.'));
    QString whole = point < 0 ? unsignedText : unsignedText.left(point);
    QString fraction = point < 0 ? QString() : unsignedText.mid(point + 1);
    const auto digitsOnly = [](const QString& text) {
        return std::all_of(text.cbegin(), text.cend(),
                           [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    };
    // Partial inputs such as "", "-" and "." pass, because empty parts count as all digits. They
    // then return at the empty-number check below.
    if (!digitsOnly(whole) || !digitsOnly(fraction))
        return QStringLiteral("只能输入数字");
    if (whole.size() > m_wholeDigits)
        return QStringLiteral("最多%1位整数").arg(m_wholeDigits);
    if (fraction.size() > m_decimals)
        return QStringLiteral("最多%1位小数").arg(m_decimals);

    // Sixteen digits may fall between two doubles; such a number would be stored as another one.
    while (whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (whole.isEmpty() && fraction.isEmpty())
        return QString();
    const QString written = (whole.isEmpty() ? QStringLiteral("0") : whole) +
                            (fraction.isEmpty() ? QString() : QLatin1Char('.') + fraction);
    // For example, "012.50" is written as "12.5", prints back the same and is accepted. The input
    // is refused only when the shortest print of the double differs from the written digits.
    const QString stored = QString::number(written.toDouble(), 'f', QLocale::FloatingPointShortest);
    if (stored != written)
        return QStringLiteral("位数太多，无法精确保存");
    return QString();
}
