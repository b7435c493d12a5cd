#include "RtfDocumentWriter.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <cmath>

namespace {

constexpr int TwipsPerUnit = 15;      // document units are pixels at 96 dpi
constexpr int TableWidthTwips = 9000; // text width of a page with usual margins
// RTF list definitions carry nine levels, 0 to 8; writeListMarker clamps Qt list indents into that
// range.
constexpr int ListLevels = 9;
// Hex digits per line of picture data; RTF readers ignore the line breaks between them.
constexpr int HexPerLine = 128;

// Converts pixels at 96 dpi to twips, rounded: 10 units give 150 twips, and -24 units give -360.
int twips(double units)
{
    return static_cast<int>(std::lround(units * TwipsPerUnit));
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

// True when the family name holds any non-ASCII character or matches one of the listed CJK family
// names, ignoring case. fontIndex uses this to give a font the Chinese character set in fontTable.
bool isChineseFamily(const QString& family)
{
    const auto known = QRegularExpression(
        QStringLiteral("SimSun|SimHei|NSimSun|KaiTi|FangSong|YaHei|DengXian|WenQuanYi|CJK|Source Han|AR PL|"
                       "Droid Sans Fallback"),
        QRegularExpression::CaseInsensitiveOption);
    for (const QChar c : family) {
        if (c.unicode() > 0x7f)
            return true;
    }
    return known.match(family).hasMatch();
}

// RTF list level number formats.
int numberFormat(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    // Every other style, the disc, circle and square bullets among them, becomes format 23, which
    // writeListMarker and listTables test for.
    default:
        return 23; // bullet
    }
}

// The character each bullet style is written with; the disc and any other style get U+2022.
QString bulletOf(QTextListFormat::Style style)
{
    switch (style) {
    case QTextListFormat::ListCircle:
        return QString(QChar(0x25e6));
    case QTextListFormat::ListSquare:
        return QString(QChar(0x25aa));
    default:
        return QString(QChar(0x2022));
    }
}

// An RTF hex escape for one byte, always two lowercase digits: 1 gives \'01 and 200 gives \'c8.
QByteArray hexByte(int value)
{
    return "\\'" + QByteArray::number(value, 16).rightJustified(2, '0');
}

} // namespace

// Both GBK converters are made once per writer; fallbackBytes checks that they are valid before
// using them.
RtfDocumentWriter::RtfDocumentWriter(const QTextDocument& document)
    : m_document(document), m_gbkEncoder("GBK"), m_gbkDecoder("GBK")
{
}

QByteArray RtfDocumentWriter::write()
{
    // The default font is font 0, the one \deff names.
    fontIndex(m_document.defaultFont().family());
    // The body is written first, because only the walk finds out which fonts, colours and lists
    // the tables must hold.
    writeFrame(m_document.rootFrame());

    QByteArray out = "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n";
    out += fontTable();
    out += colorTable();
    out += listTables();
    out += "{\\*\\generator Fenwyx;}\\viewkind4\n";
    out += m_body;
    out += "}\n";
    return out;
}

void RtfDocumentWriter::writeFrame(const QTextFrame* frame)
{
    // currentFrame() is non-null at a child frame; otherwise the iterator stands at a block of
    // this frame.
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (const QTextFrame* child = it.currentFrame()) {
            if (const auto* table = qobject_cast<const QTextTable*>(child))
                writeTable(table);
            else
                writeFrame(child);
            continue;
        }
        // Every paragraph ends with its mark, the last one too, as word processors write it.
        writeBlock(it.currentBlock(), false);
        m_body += "\\par\n";
    }
}

// Writes each row as one row definition followed by its cells. A table nested in a cell is
// flattened into that cell's paragraphs.
void RtfDocumentWriter::writeTable(const QTextTable* table)
{
    const QTextTableFormat format = table->format();
    const int columns = table->columns();
    const QList<QTextLength> constraints = format.columnWidthConstraints();
    // RTF repeats the cell edges before every row, so the definition is built once and copied in
    // front of each row.
    QByteArray rowDefinition = "\\trowd\\trgaph30\\trleft0";
    int edge = 0;
    for (int c = 0; c < columns; ++c) {
        const QTextLength length = c < constraints.size() ? constraints[c] : QTextLength();
        // Columns without a usable constraint share the text width. Three such columns give 3000
        // twips each, a 50 % constraint gives 4500, and a fixed 100-unit one gives 1500.
        int width = TableWidthTwips / columns;
        if (length.type() == QTextLength::FixedLength)
            width = twips(length.rawValue());
        else if (length.type() == QTextLength::PercentageLength)
            width = static_cast<int>(TableWidthTwips * length.rawValue() / 100);
        // \cellx gives each cell's right edge, so widths add up. A width of at least 1 keeps the
        // edges rising even for a zero or negative constraint.
        edge += std::max(width, 1);
        if (format.border() > 0)
            rowDefinition += "\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10\\clbrdrb\\brdrs\\brdrw10"
                             "\\clbrdrr\\brdrs\\brdrw10";
        rowDefinition += "\\cellx" + number(edge);
    }
    rowDefinition += "\n";

    for (int r = 0; r < table->rows(); ++r) {
        m_body += rowDefinition;
        for (int c = 0; c < columns; ++c) {
            const QTextTableCell cell = table->cellAt(r, c);
            // For a position covered by a spanning cell, cellAt returns that cell. Only its
            // top-left position writes the content; the others write an empty cell, so each row
            // still has one \cell per \cellx.
            if (cell.row() == r && cell.column() == c) {
                bool first = true;
                const auto write = [&](const QTextBlock& block) {
                    // Paragraph marks go only between a cell's paragraphs, since \cell itself ends
                    // the last one.
                    if (!first)
                        m_body += "\\par\n";
                    writeBlock(block, true);
                    first = false;
                };
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    const QTextFrame* inner = it.currentFrame();
                    if (!inner) {
                        write(it.currentBlock());
                        continue;
                    }
                    // A table inside a cell is written as its paragraphs, in reading order.
                    for (QTextBlock block = m_document.findBlock(inner->firstPosition());
                         block.isValid() && block.position() <= inner->lastPosition(); block = block.next())
                        write(block);
                }
            } else {
                m_body += "\\pard\\intbl";
            }
            m_body += "\\cell\n";
        }
        m_body += "\\row\n";
    }
    // Resets the paragraph properties after the last row, so the in-table state ends with the
    // table.
    m_body += "\\pard\n";
}

// Writes the paragraph properties, then the text. Values that round to 0 twips are left out, since
// \pard already sets 0.
void RtfDocumentWriter::writeBlock(const QTextBlock& block, bool inTable)
{
    const QTextBlockFormat format = block.blockFormat();
    m_body += "\\pard";
    if (inTable)
        m_body += "\\intbl";
    m_body += "\\plain";
    // Only the horizontal bits count. Centre is tested first, and left or no alignment at all
    // falls to \ql.
    const Qt::Alignment alignment = format.alignment() & Qt::AlignHorizontal_Mask;
    if (alignment & Qt::AlignHCenter)
        m_body += "\\qc";
    else if (alignment & Qt::AlignRight)
        m_body += "\\qr";
    else if (alignment & Qt::AlignJustify)
        m_body += "\\qj";
    else
        m_body += "\\ql";

    const QTextList* list = block.textList();
    // Qt's indent counts steps of indentWidth: indent 2 with an indentWidth of 40 and a 10-unit
    // margin gives 90 units, written \li1350.
    double left = format.leftMargin() + format.indent() * m_document.indentWidth();
    double first = format.textIndent();
    if (list) {
        // The marker hangs in the list's indent, as word processors draw it.
        left += list->format().indent() * m_document.indentWidth();
        // -360/15 is -24 units, so the first line hangs back by 360 twips, the room the marker
        // takes.
        first = -360.0 / TwipsPerUnit;
    }
    if (twips(left) != 0)
        m_body += "\\li" + number(twips(left));
    if (twips(format.rightMargin()) != 0)
        m_body += "\\ri" + number(twips(format.rightMargin()));
    if (twips(first) != 0)
        m_body += "\\fi" + number(twips(first));
    if (twips(format.topMargin()) != 0)
        m_body += "\\sb" + number(twips(format.topMargin()));
    if (twips(format.bottomMargin()) != 0)
        m_body += "\\sa" + number(twips(format.bottomMargin()));
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
        // Qt's proportional height is a percentage, while RTF counts 240ths of a line: 150 % gives
        // \sl360\slmult1.
        m_body +=
            "\\sl" + number(static_cast<int>(std::lround(format.lineHeight() * 240 / 100))) + "\\slmult1";
        break;
    case QTextBlockFormat::FixedHeight:
        // A negative \sl means exactly that height; a positive one with \slmult0 means at least
        // that height.
        m_body += "\\sl-" + number(twips(format.lineHeight())) + "\\slmult0";
        break;
    case QTextBlockFormat::MinimumHeight:
        m_body += "\\sl" + number(twips(format.lineHeight())) + "\\slmult0";
        break;
    default:
        break;
    }
    if (list)
        writeListMarker(block, list);

    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.isValid())
            writeFragment(fragment.text(), fragment.charFormat());
    }
    // An empty line is as high as the format of its paragraph mark.
    if (block.length() == 1)
        writeCharacterFormat(block.charFormat());
}

void RtfDocumentWriter::writeListMarker(const QTextBlock& block, const QTextList* list)
{
    // Qt list indents start at 1 and RTF levels at 0, so indent 1 is \ilvl0; deeper indents clamp
    // to level 8.
    const int level = std::clamp(list->format().indent() - 1, 0, ListLevels - 1);
    // \ls numbers are 1-based and stay the same for one QTextList, so all items of a list name the
    // same override that listTables writes.
    m_body += "\\ls" + number(listNumber(list)) + "\\ilvl" + number(level);
    const QTextListFormat::Style style = list->format().style();
    // Bullets write their shape character; numbered lists write the marker Qt gives this item.
    const QString marker = numberFormat(style) == 23 ? bulletOf(style) : list->itemText(block);
    // Readers without lists show this text instead.
    m_body += "{\\listtext ";
    int skip = 1;
    writeText(m_body, marker, skip);
    m_body += "\\tab}";
}

void RtfDocumentWriter::writeFragment(const QString& text, const QTextCharFormat& format)
{
    // Only anchors with a target become HYPERLINK fields; the visible text goes into \fldrslt.
    const bool link = format.isAnchor() && !format.anchorHref().isEmpty();
    if (link) {
        m_body += "{\\field{\\*\\fldinst{HYPERLINK \"";
        int skip = 1;
        // The address is quoted in the field: a quote inside it is written as in a URL.
        writeText(m_body, QString(format.anchorHref()).replace(QLatin1Char('"'), QStringLiteral("%22")),
                  skip);
        m_body += "\"}}{\\fldrslt";
    }
    m_body += '{';
    const int font = writeCharacterFormat(format);
    // The fallback bytes after \u are GBK: readers without Unicode take them in the font's
    // character set, so a font that carries such text is a GB2312 one.
    if (std::any_of(text.begin(), text.end(),
                    [](QChar c) { return c.unicode() >= 0x80 && c != QChar::ObjectReplacementCharacter; }))
        m_fonts[font].chinese = true;
    m_body += ' ';
    int skip = 1;
    qsizetype start = 0;
    // U+FFFC marks an inline object. The text around each mark is written as text, an image format
    // turns the mark into a picture, and a mark in any other format is dropped.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) != QChar::ObjectReplacementCharacter)
            continue;
        writeText(m_body, QStringView(text).mid(start, i - start), skip);
        if (format.isImageFormat())
            writePicture(format.toImageFormat());
        start = i + 1;
    }
    writeText(m_body, QStringView(text).mid(start), skip);
    m_body += '}';
    if (link)
        m_body += "}}";
}

int RtfDocumentWriter::writeCharacterFormat(const QTextCharFormat& format)
{
    // Properties the fragment leaves unset come from the document's default font, so every run
    // names a font and a size.
    const QFont font = format.font().resolve(m_document.defaultFont());
    const int index = fontIndex(font.family());
    // Word processors keep a separate font for Chinese text: name ours for both.
    const QByteArray fontNumber = number(index);
    m_body += "\\dbch\\af" + fontNumber + "\\loch\\f" + fontNumber;
    double points = font.pointSizeF();
    // A size in pixels converts at 96 dpi: 16 px is 12 pt, written \fs24, since \fs counts half
    // points. With no size at all, 12 pt is used.
    if (points <= 0)
        points = font.pixelSize() > 0 ? font.pixelSize() * 0.75 : 12;
    m_body += "\\fs" + number(static_cast<int>(std::lround(points * 2)));
    if (font.bold())
        m_body += "\\b";
    if (font.italic())
        m_body += "\\i";
    if (font.underline())
        m_body += "\\ul";
    if (font.strikeOut())
        m_body += "\\strike";
    // NoBrush means no colour was set, so the text keeps the automatic colour.
    if (format.foreground().style() != Qt::NoBrush)
        m_body += "\\cf" + number(colorIndex(format.foreground().color()));
    if (format.background().style() != Qt::NoBrush) {
        // Shading is what LibreOffice and Word show as any colour; highlighting is what WordPad knows.
        const QByteArray color = number(colorIndex(format.background().color()));
        // Both words name the same colour table entry.
        m_body += "\\chcbpat" + color + "\\highlight" + color;
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        m_body += "\\super";
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        m_body += "\\sub";
    return index;
}

void RtfDocumentWriter::writePicture(const QTextImageFormat& format)
{
    // Found the way the text layout finds it: a resource of the document, or the file it names.
    const QVariant resource =
        m_document.resource(QTextDocument::ImageResource, QUrl::fromEncoded(format.name().toUtf8()));
    QImage image;
    if (resource.typeId() == QMetaType::QImage)
        image = resource.value<QImage>();
    else if (resource.typeId() == QMetaType::QPixmap)
        image = resource.value<QPixmap>().toImage();
    else if (resource.typeId() == QMetaType::QByteArray)
        image = QImage::fromData(resource.toByteArray());
    if (image.isNull())
        return; // nothing to write: there is no picture of this name
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // The picture is always stored as PNG, whatever its source, so \pngblip fits every picture.
    image.save(&buffer, "PNG");

    // One side given: the other follows the picture's proportions, as the layout draws it.
    double width = format.width();
    double height = format.height();
    // For example, a 200×100 image with only a width of 50 set gets a height of 25.
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (height <= 0) {
        height = width * image.height() / image.width();
    } else if (width <= 0) {
        width = height * image.width() / image.height();
    }
    // \picw and \pich give the stored pixel size; the goal values, in twips, give the size shown.
    m_body += "{\\*\\shppict{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" +
              number(image.height()) + "\\picwgoal" + number(twips(width)) + "\\pichgoal" +
              number(twips(height)) + "\n";
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += HexPerLine) {
        m_body += hex.mid(i, HexPerLine);
        m_body += '\n';
    }
    m_body += "}}";
}

void RtfDocumentWriter::writeText(QByteArray& out, QStringView text, int& unicodeSkip)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        // These three characters are RTF syntax and get a backslash. Other control characters
        // below 0x20 are dropped, because callers write the paragraph marks themselves.
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u == QChar::LineSeparator) {
            out += "\\line ";
        } else if (u == QChar::Nbsp) {
            out += "\\~";
        } else if (u < 0x20) {
            continue;
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else {
            // Readers that know Unicode take \u; older ones show the GBK bytes that follow it.
            const QByteArray fallback = fallbackBytes(c);
            if (fallback.size() != unicodeSkip) {
                unicodeSkip = static_cast<int>(fallback.size());
                out += "\\uc" + number(unicodeSkip);
            }
            out += "\\u" + number(u > 32767 ? u - 65536 : u);
            // Every fallback byte except a literal '?' is hex-escaped, so a byte equal to a brace
            // or a backslash is never read as RTF syntax.
            for (const char b : fallback)
                out += b == '?' ? QByteArray("?") : hexByte(static_cast<unsigned char>(b));
        }
    }
}

// Returns the GBK bytes for one UTF-16 unit, or "?" when it has none, and caches the answer per
// unit.
QByteArray RtfDocumentWriter::fallbackBytes(QChar c)
{
    const auto found = m_fallbacks.constFind(c.unicode());
    if (found != m_fallbacks.constEnd())
        return *found;
    QByteArray bytes("?");
    // A lone surrogate half cannot be encoded, so characters outside the BMP fall back to one '?'
    // per half.
    if (!c.isSurrogate() && m_gbkEncoder.isValid() && m_gbkDecoder.isValid()) {
        const QByteArray encoded = m_gbkEncoder.encode(QStringView(&c, 1));
        // Resetting after each call keeps one character's conversion from affecting the next.
        m_gbkEncoder.resetState();
        const QString back = m_gbkDecoder.decode(encoded);
        m_gbkDecoder.resetState();
        // The round trip rejects characters the encoder only replaced: if decoding the bytes does
        // not give the character back, it gets "?".
        if (back == QString(c) && !encoded.isEmpty())
            bytes = encoded;
    }
    m_fallbacks.insert(c.unicode(), bytes);
    return bytes;
}

QByteArray RtfDocumentWriter::fontTable()
{
    QByteArray out = "{\\fonttbl";
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        const Font& font = m_fonts[i];
        // A font is declared with character set 134 when it carries Chinese text or has a Chinese
        // family, and with 0 otherwise.
        out += "{\\f" + number(static_cast<int>(i)) + "\\fnil\\fcharset" + (font.chinese ? "134" : "0") + ' ';
        for (const QChar c : font.family) {
            // These characters would end the entry or break the group, so they are left out of the
            // name.
            if (c == QLatin1Char(';') || c == QLatin1Char('\\') || c == QLatin1Char('{') ||
                c == QLatin1Char('}'))
                continue;
            if (c.unicode() < 0x80) {
                out += static_cast<char>(c.unicode());
                continue;
            }
            // Names are read in the font's own character set, so Chinese names go as GBK bytes.
            const QByteArray bytes = fallbackBytes(c);
            if (font.chinese && bytes != "?") {
                for (const char b : bytes)
                    out += hexByte(static_cast<unsigned char>(b));
            } else {
                out += "\\u" + number(c.unicode() > 32767 ? c.unicode() - 65536 : c.unicode()) + '?';
            }
        }
        out += ";}";
    }
    out += "}\n";
    return out;
}

QByteArray RtfDocumentWriter::colorTable() const
{
    // The empty first entry is colour 0, the automatic colour, which is why colorIndex counts from
    // 1.
    QByteArray out = "{\\colortbl;";
    for (const QColor& color : m_colors)
        out += "\\red" + number(color.red()) + "\\green" + number(color.green()) + "\\blue" +
               number(color.blue()) + ';';
    out += "}\n";
    return out;
}

// Every list gets nine identical levels and an override whose \ls number equals its list id, so
// the \ls that writeListMarker writes names the list directly.
QByteArray RtfDocumentWriter::listTables()
{
    if (m_lists.isEmpty())
        return {};
    QByteArray lists = "{\\*\\listtable";
    QByteArray overrides = "{\\*\\listoverridetable";
    for (qsizetype i = 0; i < m_lists.size(); ++i) {
        const QTextListFormat format = m_lists[i]->format();
        const int id = static_cast<int>(i) + 1;
        const int nfc = numberFormat(format.style());
        lists += "\n{\\list\\listtemplateid" + number(id);
        for (int level = 0; level < ListLevels; ++level) {
            lists += "{\\listlevel\\levelnfc" + number(nfc) + "\\levelnfcn" + number(nfc) +
                     "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1";
            int skip = 1;
            if (nfc == 23) {
                // For bullets the level text is one character long: the bullet itself.
                lists += "{\\leveltext\\'01";
                writeText(lists, bulletOf(format.style()), skip);
                lists += ";}{\\levelnumbers;}";
            } else {
                const QString prefix = format.numberPrefix();
                // Without a suffix of its own the list shows "1." as Qt draws it.
                const QString suffix = format.hasProperty(QTextFormat::ListNumberSuffix)
                                           ? format.numberSuffix()
                                           : QStringLiteral(".");
                // \leveltext starts with its own length and uses a byte equal to the level as the
                // number's placeholder. With no prefix and the suffix ".", level 0 is \'02\'00.
                // and \levelnumbers \'01 points at the placeholder's position, 1.
                lists += "{\\leveltext" + hexByte(static_cast<int>(prefix.size() + 1 + suffix.size()));
                writeText(lists, prefix, skip);
                lists += hexByte(level);
                writeText(lists, suffix, skip);
                lists += ";}{\\levelnumbers" + hexByte(static_cast<int>(prefix.size()) + 1) + ";}";
            }
            // Each level is indented one indentWidth further: with an indentWidth of 40, level 0
            // gets \li600 and level 1 \li1200, and the marker hangs 360 twips to the left.
            const int indent = twips((level + 1) * m_document.indentWidth());
            lists += "\\fi-360\\li" + number(indent) + "}";
        }
        lists += "{\\listname ;}\\listid" + number(id) + "}";
        overrides += "\n{\\listoverride\\listid" + number(id) + "\\listoverridecount0\\ls" + number(id) + "}";
    }
    return lists + "}\n" + overrides + "}\n";
}

// A linear search by family name. New families are appended, so indices stay fixed and font 0
// stays the default font registered first.
int RtfDocumentWriter::fontIndex(const QString& family)
{
    for (qsizetype i = 0; i < m_fonts.size(); ++i) {
        if (m_fonts[i].family == family)
            return static_cast<int>(i);
    }
    m_fonts.append(Font{family, isChineseFamily(family)});
    return static_cast<int>(m_fonts.size() - 1);
}

int RtfDocumentWriter::colorIndex(const QColor& color)
{
    // Colours are compared by their opaque RGB value after conversion, so colours that differ only
    // in alpha or colour spec share one entry.
    const QColor rgb = color.toRgb();
    for (qsizetype i = 0; i < m_colors.size(); ++i) {
        if (m_colors[i].rgb() == rgb.rgb())
            return static_cast<int>(i) + 1;
    }
    m_colors.append(rgb);
    return static_cast<int>(m_colors.size());
}

// Returns the 1-based \ls number of a QTextList, appending the list the first time it is seen.
int RtfDocumentWriter::listNumber(const QTextList* list)
{
    const qsizetype found = m_lists.indexOf(list);
    if (found >= 0)
        return static_cast<int>(found) + 1;
    m_lists.append(list);
    return static_cast<int>(m_lists.size());
}
