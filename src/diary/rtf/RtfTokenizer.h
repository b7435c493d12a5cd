#pragma once

#include <QByteArray>
#include <QByteArrayView>

// Splits RTF bytes into groups, control words and text without interpreting them. Every number and
// length in the input is bounded here, so the parser above works with sane values only.
class RtfTokenizer
{
public:
    enum class Kind
    {
        GroupStart,
        GroupEnd,
        ControlWord,
        ControlSymbol,
        Text,
        HexByte,
        Binary,
        End
    };

    struct Token
    {
        Token() = default;
        explicit Token(Kind k) : kind(k) {}

        Kind kind = Kind::End;
        QByteArrayView word; // control word name, or the one character of a control symbol
        bool hasParameter = false;
        int parameter = 0;
        QByteArrayView data; // Text: a run of plain bytes; Binary: the raw bytes
        char byte = 0;       // HexByte
    };

    explicit RtfTokenizer(const QByteArray& rtf);

    Token next();

private:
    Token controlWord();
    Token controlSymbol();
    Token hexByte();
    Token text();

    const QByteArray& m_rtf;
    qsizetype m_pos = 0;
};
