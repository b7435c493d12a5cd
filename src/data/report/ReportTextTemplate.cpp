/*
 * Splits a text object's source into literal runs and bracketed expressions, and later joins their
 * results into the printed text. parse scans once, keeping a pending literal that is flushed
 * before each expression, so segments stay in source order. evaluate walks the segments with a
 * single format.
 */
#include "data/report/ReportTextTemplate.h"

namespace {

// The index of the "]" closing the expression that starts at from, skipping quoted field names.
qsizetype closingBracket(const QString& text, qsizetype from)
{
    // A double quote toggles quoting, so a "]" inside a quoted field name does not end the
    // expression: in ["a]b"] the closing bracket is the last one.
    bool quoted = false;
    for (qsizetype i = from; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch == QLatin1Char('"'))
            quoted = !quoted;
        else if (ch == QLatin1Char(']') && !quoted)
            return i;
    }
    return -1;
}

// An expression as a message quotes it: a long one by its start, so the message stays readable.
QString quoted(const QString& expression)
{
    // Expressions of up to 60 characters are shown whole; longer ones are cut to 60 characters
    // plus an ellipsis.
    constexpr qsizetype Shown = 60;
    return expression.size() <= Shown ? expression : expression.left(Shown) + QStringLiteral("…");
}

} // namespace

bool ReportTextTemplate::parse(const QString& source, ReportTextTemplate* result, QString* error)
{
    ReportTextTemplate parsed;
    parsed.m_source = source;
    QString literal;
    qsizetype pos = 0;
    while (pos < source.size()) {
        const QChar ch = source.at(pos);
        if (ch != QLatin1Char('[')) {
            literal.append(ch);
            ++pos;
            continue;
        }
        // "[[" adds one "[" to the literal and skips both characters; a lone "]" outside an
        // expression is ordinary text.
        if (pos + 1 < source.size() && source.at(pos + 1) == QLatin1Char('[')) {
            literal.append(ch);
            pos += 2;
            continue;
        }
        const qsizetype end = closingBracket(source, pos + 1);
        if (end < 0) {
            *error = QStringLiteral("“[”没有对应的“]”：%1").arg(quoted(source));
            return false;
        }
        const QString text = source.mid(pos + 1, end - pos - 1);
        QString expressionError;
        const ReportExpression expression = ReportExpression::parse(text, &expressionError);
        if (!expression.isValid()) {
            *error = QStringLiteral("表达式 [%1] 有错误：%2").arg(quoted(text), expressionError);
            return false;
        }
        // "Page [Page#] of [TotalPages#]" becomes literal, expression, literal, expression; an
        // empty literal is never stored, so adjacent expressions sit side by side.
        if (!literal.isEmpty())
            parsed.m_segments.append({literal, {}});
        literal.clear();
        parsed.m_segments.append({QString(), expression});
        pos = end + 1;
    }
    if (!literal.isEmpty())
        parsed.m_segments.append({literal, {}});
    *result = parsed;
    return true;
}

ReportTextTemplate ReportTextTemplate::literal(const QString& text)
{
    ReportTextTemplate result;
    result.m_source = text;
    if (!text.isEmpty())
        result.m_segments.append({text, {}});
    return result;
}

bool ReportTextTemplate::usesTotalPages() const
{
    for (const Segment& segment : m_segments) {
        if (segment.expression.usesTotalPages())
            return true;
    }
    return false;
}

QString ReportTextTemplate::evaluate(const ReportContext& context, const ReportFormat& format,
                                     QVariant* value) const
{
    *value = QVariant();
    // A text that is exactly one expression, such as "[Amount]", passes its raw value out; any
    // literal around it or a second expression leaves *value empty and gives only the joined text.
    if (m_segments.size() == 1 && m_segments.first().expression.isValid()) {
        *value = m_segments.first().expression.evaluate(context);
        return format.apply(*value);
    }
    QString text;
    for (const Segment& segment : m_segments)
        text += segment.expression.isValid() ? format.apply(segment.expression.evaluate(context))
                                             : segment.literal;
    return text;
}
