/*
 * Cuts RTF bytes into tokens one at a time: next() skips line breaks and NUL bytes, returns braces
 * as group tokens and hands a backslash to controlWord() or controlSymbol(), everything else to
 * text(). m_pos only ever moves forward, and each helper clamps its reads to the end of the input,
 * so a cut-short file yields an End token instead of reading past it. Views in the tokens point
 * into m_rtf, so they are valid only while that array lives unchanged.
 */
#include "RtfTokenizer.h"

#include <limits>

namespace {

// Control word names are at most 32 letters; longer ones are cut so a run of letters costs nothing.
constexpr qsizetype MaxWordLength = 32;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

RtfTokenizer::RtfTokenizer(const QByteArray& rtf) : m_rtf(rtf) {}

RtfTokenizer::Token RtfTokenizer::next()
{
    while (m_pos < m_rtf.size()) {
        const char c = m_rtf.at(m_pos);
        // Line breaks and NUL bytes carry no meaning between tokens and are dropped; text() stops
        // at the same bytes, so they never appear inside a text token.
        if (c == '\r' || c == '\n' || c == '\0') {
            ++m_pos;
            continue;
        }
        if (c == '{') {
            ++m_pos;
            return Token(Kind::GroupStart);
        }
        if (c == '}') {
            ++m_pos;
            return Token(Kind::GroupEnd);
        }
        if (c == '\\') {
            ++m_pos;
            // A backslash as the very last byte ends the input.
            if (m_pos >= m_rtf.size())
                return Token{};
            return isLetter(m_rtf.at(m_pos)) ? controlWord() : controlSymbol();
        }
        return text();
    }
    return Token{};
}

RtfTokenizer::Token RtfTokenizer::controlWord()
{
    Token token(Kind::ControlWord);
    const qsizetype start = m_pos;
    while (m_pos < m_rtf.size() && isLetter(m_rtf.at(m_pos)))
        ++m_pos;
    // m_pos has already passed every letter, so a name of, say, 1000 letters is consumed whole
    // while its view keeps only the first 32 and matches no known word.
    token.word = QByteArrayView(m_rtf.constData() + start, std::min(m_pos - start, MaxWordLength));

    bool negative = false;
    // A minus counts only when a digit follows; in "\foo-x" the minus stays in the input and is
    // read later as text.
    if (m_pos + 1 < m_rtf.size() && m_rtf.at(m_pos) == '-' && isDigit(m_rtf.at(m_pos + 1))) {
        negative = true;
        ++m_pos;
    }
    if (m_pos < m_rtf.size() && isDigit(m_rtf.at(m_pos))) {
        // Absurd numbers saturate instead of overflowing; the parser clamps them further.
        qint64 value = 0;
        while (m_pos < m_rtf.size() && isDigit(m_rtf.at(m_pos))) {
            // Clamping after each digit keeps value*10 inside qint64: "\fs99999999999" stops
            // growing at 2147483647, and with a minus it becomes -2147483647, still a valid int.
            value = std::min<qint64>(value * 10 + (m_rtf.at(m_pos) - '0'), std::numeric_limits<int>::max());
            ++m_pos;
        }
        token.hasParameter = true;
        token.parameter = static_cast<int>(negative ? -value : value);
    }
    // One space after a control word is its delimiter and belongs to the word, not to the text.
    if (m_pos < m_rtf.size() && m_rtf.at(m_pos) == ' ')
        ++m_pos;

    // For "\bin3 xyz}" the delimiter was eaten above, so data is "xyz" and m_pos lands on the
    // brace; \bin with no parameter or zero stays an ordinary control word.
    if (token.word == QByteArrayView("bin") && token.hasParameter && token.parameter > 0) {
        const qsizetype wanted = token.parameter;
        // A length beyond the end takes what is left: the file was cut short.
        const qsizetype available = std::min(wanted, m_rtf.size() - m_pos);
        token.kind = Kind::Binary;
        token.data = QByteArrayView(m_rtf.constData() + m_pos, available);
        m_pos += available;
    }
    return token;
}

RtfTokenizer::Token RtfTokenizer::controlSymbol()
{
    const char c = m_rtf.at(m_pos);
    if (c == '\'')
        return hexByte();
    ++m_pos;
    // Reached for a backslash followed directly by CR or LF, since next() only skips line breaks
    // outside an escape.
    if (c == '\r' || c == '\n') {
        // A backslash before a line break is an old way to write \par.
        Token token(Kind::ControlWord);
        token.word = QByteArrayView("par");
        return token;
    }
    // The escaped character is returned as a one-byte text token pointing at itself, so the parser
    // sees it as plain text.
    if (c == '\\' || c == '{' || c == '}') {
        Token token(Kind::Text);
        token.data = QByteArrayView(m_rtf.constData() + m_pos - 1, 1);
        return token;
    }
    Token token(Kind::ControlSymbol);
    token.word = QByteArrayView(m_rtf.constData() + m_pos - 1, 1);
    return token;
}

RtfTokenizer::Token RtfTokenizer::hexByte()
{
    ++m_pos; // the quote
    // The two hex digits must both be present; with fewer bytes left the rest of the input is
    // dropped and End returned.
    if (m_pos + 2 > m_rtf.size()) {
        m_pos = m_rtf.size();
        return Token{};
    }
    const int high = hexValue(m_rtf.at(m_pos));
    const int low = hexValue(m_rtf.at(m_pos + 1));
    if (high < 0 || low < 0)
        return Token(Kind::Text); // not an escape after all: the quote is dropped, the rest read as text
    m_pos += 2;
    Token token(Kind::HexByte);
    // For "\'e9": high 14, low 9, so byte 14*16+9 = 233, stored as a char.
    token.byte = static_cast<char>(high * 16 + low);
    return token;
}

RtfTokenizer::Token RtfTokenizer::text()
{
    const qsizetype start = m_pos;
    while (m_pos < m_rtf.size()) {
        const char c = m_rtf.at(m_pos);
        if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\0')
            break;
        ++m_pos;
    }
    Token token(Kind::Text);
    token.data = QByteArrayView(m_rtf.constData() + start, m_pos - start);
    return token;
}
