/*
 * Provides two text helpers. captionDigits() collects the ASCII digits of a caption. splitText()
 * breaks a line into pieces in one pass over its characters, keeping a quoted piece together.
 */
#include "data/TextUtil.h"

QString captionDigits(const QString& caption)
{
    QString digits;
    for (QChar c : caption) {
        // Only ASCII 0-9 count, so full-width digits are skipped. "2015年" gives "2015", and "第1季2"
        // gives "12".
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    return digits.isEmpty() ? QStringLiteral("0") : digits;
}

QStringList splitText(const QString& text, QChar delimiter)
{
    // Any code point up to 0x20 ends a piece, so spaces, tabs and line breaks split just as the
    // delimiter does.
    const auto endsPiece = [delimiter](QChar c) { return c == delimiter || c.unicode() <= 0x20; };
    QStringList pieces;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        QString piece;
        if (text.at(i) == QLatin1Char('"')) {
            ++i;
            // An opening quote without a closing one takes the rest of the text into the piece.
            while (i < n) {
                if (text.at(i) == QLatin1Char('"')) {
                    if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                        piece.append(QLatin1Char('"'));
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                piece.append(text.at(i++));
            }
            // Characters after the closing quote, up to the next delimiter, join the same piece:
            // "ab"c,d gives abc and d.
            while (i < n && !endsPiece(text.at(i)))
                piece.append(text.at(i++));
        } else {
            while (i < n && !endsPiece(text.at(i)))
                piece.append(text.at(i++));
        }
        // "a,,b" gives a and b, and a quoted empty piece "" is dropped too.
        if (!piece.isEmpty())
            pieces.append(piece);
        if (i < n)
            ++i; // the delimiter, blank or control character that ended the piece
    }
    return pieces;
}
