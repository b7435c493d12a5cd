/*
 * Finds web and mail addresses in text with one shared pattern. The highlighter uses it to paint
 * each address of a block blue and underlined, and addressAt uses it to tell which address, if
 * any, covers a given character.
 */
#include "diary/LinkHighlighter.h"

#include <QRegularExpression>
#include <QTextCharFormat>

namespace {

const QRegularExpression& addressPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(
            "\\b(?:(?:https?|ftp)://|www\\.|mailto:)[^\\s<>\"，。；、）】]+[^\\s<>\"，。；、）】.,;:!?)]"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

} // namespace

LinkHighlighter::LinkHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {}

QString LinkHighlighter::addressAt(const QString& text, int position)
{
    QRegularExpressionMatchIterator it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        // The end is exclusive, so the character just after an address belongs to none.
        if (position >= match.capturedStart() && position < match.capturedEnd())
            return match.captured();
    }
    return QString();
}

void LinkHighlighter::highlightBlock(const QString& text)
{
    QTextCharFormat link;
    link.setForeground(QColor(0, 0, 238));
    link.setFontUnderline(true);
    QRegularExpressionMatchIterator it = addressPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        setFormat(int(match.capturedStart()), int(match.capturedLength()), link);
    }
}
