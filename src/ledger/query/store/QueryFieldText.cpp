#include "ledger/query/store/QueryFieldText.h"

#include "data/TextUtil.h"

#include <algorithm>

namespace QueryFieldText {

namespace {

const QChar separator = QLatin1Char(';');
const QChar quote = QLatin1Char('"');

// The value as the splitting reads it back whole.
QString written(const QString& value)
{
    bool cut = value.startsWith(quote);
    for (QChar c : value)
        cut = cut || c == separator || c.unicode() <= 0x20;
    if (!cut)
        return value;
    QString quoted = value;
    quoted.replace(quote, QStringLiteral("\"\""));
    return quote + quoted + quote;
}

} // namespace

QString withPick(const QString& text, const QString& value)
{
    if (text.trimmed().isEmpty())
        return written(value) + separator;
    if (splitText(text, separator).contains(value))
        return text;
    // Joined straight to typed text without a ";", the value would become part of another one.
    const QChar last = text.back();
    const bool ended = last == separator || last.unicode() <= 0x20;
    return text + (ended ? QString() : QString(separator)) + written(value) + separator;
}

Span valueAround(const QString& text, int caret)
{
    caret = std::clamp(caret, 0, int(text.size()));
    const int before = caret > 0 ? int(text.lastIndexOf(separator, caret - 1)) : -1;
    const int after = int(text.indexOf(separator, caret));
    const int start = before + 1;
    const int end = after >= 0 ? after + 1 : int(text.size());
    return {start, end - start};
}

} // namespace QueryFieldText
