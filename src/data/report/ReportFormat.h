#pragma once

#include <QString>
#include <QVariant>

// The display format of a text object, in the Delphi style the templates use:
//   %2.2m  money: ￥1,234.50, -￥1,234.50
//   %2.2n  number with thousands separators: 1,234.50
//   %2.2f  fixed decimals: 1234.50
//   %d     whole number: 1235
// Literal text may stand around the one conversion ("%2.2n元"). Only numbers are formatted;
// text values pass through unchanged, and an empty format shows the shortest decimal text.
class ReportFormat
{
public:
    enum class Kind
    {
        Plain,
        Money,
        Number,
        Fixed,
        Integer
    };

    ReportFormat() = default;

    // False when the text is not a format of this kind.
    static bool parse(const QString& text, ReportFormat* format);

    Kind kind() const { return m_kind; }
    QString apply(const QVariant& value) const;

private:
    Kind m_kind = Kind::Plain;
    int m_decimals = 0;
    QString m_prefix;
    QString m_suffix;
};
