#pragma once

#include <QString>

// The first letters of the Mandarin readings of the common ideographs (U+4E00 to U+9FFF), so that
// a few typed letters find a Chinese value without an input method: "zs" finds 张三, and both
// "yh" and "yx" find 银行. Generated from the Unihan database by tools/pinyin/make_initials.py.
class PinyinTable
{
public:
    static constexpr char16_t first = 0x4E00;
    static constexpr char16_t last = 0x9FFF;

    // Whether the letters (or digits) stand for the beginning of the text, one for each of its
    // characters in turn: an ideograph by the first letter of one of its readings, a Latin letter
    // or a digit by itself, letter case ignored; other characters (blanks, signs) are passed by.
    static bool startsWith(const QString& text, const QString& letters)
    {
        qsizetype next = 0;
        for (const QChar c : text) {
            if (next == letters.size())
                break;
            const char16_t code = c.unicode();
            const QChar wanted = letters.at(next).toLower();
            if (code >= first && code <= last) {
                const char usual = usualLetters[code - first];
                if (usual == '-')
                    continue;
                if (wanted != QLatin1Char(usual) && wanted != QLatin1Char(otherLetters[code - first]))
                    return false;
            } else if (code < 128 && c.isLetterOrNumber()) {
                if (wanted != c.toLower())
                    return false;
            } else {
                continue;
            }
            ++next;
        }
        return next == letters.size();
    }

private:
    // One letter for each ideograph, '-' where there is none.
    static const char usualLetters[];
    static const char otherLetters[];
};
