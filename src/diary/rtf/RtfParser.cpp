/*
 * Reads RTF bytes into a QTextDocument through a text cursor, returning an error text or an empty
 * string. parse() pulls tokens from RtfTokenizer and keeps a copy of RtfGroupState per open group
 * on m_stack. Control words are looked up in m_words and routed by the current destination to the
 * font, colour or list tables, a picture, a field instruction or the text. Text bytes wait in
 * m_pendingBytes until they are decoded in the current font's code page, then gather in m_run,
 * which flushRun inserts with the current format before anything that may change it. Paragraphs,
 * cells and rows are created only when content arrives, and each bound breached stops parsing
 * through fail().
 */
#include "RtfParser.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <algorithm>
#include <cmath>

namespace {

// Bounds that keep a damaged or hostile file from exhausting memory or time.
constexpr int MaxDepth = 200;
// Counted by spend(): runs, paragraphs, pictures, and entries of the font, colour and list tables.
constexpr int MaxItems = 1000000;
// Counts every cell made, including those that appended rows and columns add.
constexpr int MaxCells = 10000;
constexpr int MaxColumns = 64;
// Measured after hex decoding.
constexpr int MaxPictureBytes = 32 * 1024 * 1024;
// Checked from the image header, before any pixels are decoded.
constexpr int MaxPictureSide = 16384;
// Instruction text that would go past this length is dropped.
constexpr int MaxFieldInstruction = 4096;
constexpr int MaxTwips = 31680;  // 22 inches, wider than any page
// Twips become units by dividing by 15: 720 twips is 48 units.
constexpr int TwipsPerUnit = 15; // document units are pixels at 96 dpi

int clampTwips(int value)
{
    return std::clamp(value, -MaxTwips, MaxTwips);
}

// Windows character sets of \fcharset and the code pages their bytes are in.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 0:
    case 2: // symbol fonts: their bullets read best as the western characters of the same byte
        return 1252;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    // 0 means the font has no code page of its own; codePage() then uses \ansicpg.
    default:
        return 0;
    }
}

// Gives QStringDecoder a name for a Windows code page; the others are tried as windows-N, so 1252
// gives windows-1252. A name the decoder does not know gives an invalid decoder, and flushBytes
// then reads the bytes as Latin-1.
QByteArray encodingName(int codePage)
{
    switch (codePage) {
    case 936:
        return "GBK";
    case 950:
        return "Big5";
    case 932:
        return "Shift_JIS";
    case 949:
        return "windows-949";
    case 874:
        return "windows-874";
    default:
        return "windows-" + QByteArray::number(codePage);
    }
}

// The first argument after HYPERLINK, quoted or bare, is the target: HYPERLINK "a b" gives "a b"
// and HYPERLINK x gives x. Any other instruction gives an empty text, so the field result is no
// link.
QString hyperlinkTarget(const QString& instruction)
{
    const auto pattern = QRegularExpression(QStringLiteral("^\\s*HYPERLINK\\s+(?:\"([^\"]*)\"|(\\S+))"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(instruction);
    if (!match.hasMatch())
        return {};
    return match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
}

} // namespace

// The cursor starts at the document's first position; everything is inserted through it.
RtfParser::RtfParser(const QByteArray& rtf, QTextDocument& document)
    : m_rtf(rtf), m_document(document), m_cursor(&document)
{
    buildWordTable();
}

// Several names map to one Word where the parser treats them alike: every underline style is plain
// underline, and \sect and \page end a paragraph like \par.
void RtfParser::buildWordTable()
{
    const std::pair<const char*, Word> words[] = {
        {"ansicpg", Word::AnsiCodePage},
        {"deff", Word::DefaultFont},
        {"uc", Word::UnicodeSkip},
        {"u", Word::Unicode},
        {"fonttbl", Word::FontTable},
        {"colortbl", Word::ColorTable},
        {"listtable", Word::ListTable},
        {"listoverridetable", Word::ListOverrideTable},
        {"pict", Word::Picture},
        {"shppict", Word::ShapePicture},
        {"field", Word::Field},
        {"fldinst", Word::FieldInstruction},
        {"fldrslt", Word::FieldResult},
        {"pn", Word::OldList},
        {"leveltext", Word::LevelText},
        {"f", Word::Font},
        {"fcharset", Word::Charset},
        {"red", Word::Red},
        {"green", Word::Green},
        {"blue", Word::Blue},
        {"plain", Word::Plain},
        {"b", Word::Bold},
        {"i", Word::Italic},
        {"ul", Word::Underline},
        {"uld", Word::Underline},
        {"uldb", Word::Underline},
        {"ulw", Word::Underline},
        {"ulth", Word::Underline},
        {"uldash", Word::Underline},
        {"ulwave", Word::Underline},
        {"ulnone", Word::UnderlineNone},
        {"strike", Word::Strike},
        {"striked", Word::Strike},
        {"fs", Word::FontSize},
        {"cf", Word::Foreground},
        {"cb", Word::Background},
        {"highlight", Word::Background},
        {"chcbpat", Word::Background},
        {"super", Word::SuperScript},
        {"sub", Word::SubScript},
        {"nosupersub", Word::NoSuperSub},
        {"up", Word::Up},
        {"dn", Word::Down},
        {"dbch", Word::DoubleByte},
        {"loch", Word::SingleByte},
        {"hich", Word::SingleByte},
        {"af", Word::AssociatedFont},
        {"afs", Word::AssociatedSize},
        {"ab", Word::AssociatedBold},
        {"ai", Word::AssociatedItalic},
        {"pard", Word::ParagraphDefault},
        {"ql", Word::AlignLeft},
        {"qc", Word::AlignCenter},
        {"qr", Word::AlignRight},
        {"qj", Word::AlignJustify},
        {"qd", Word::AlignJustify},
        {"li", Word::LeftIndent},
        {"lin", Word::LeftIndent},
        {"ri", Word::RightIndent},
        {"rin", Word::RightIndent},
        {"fi", Word::FirstIndent},
        {"sb", Word::SpaceBefore},
        {"sa", Word::SpaceAfter},
        {"sl", Word::LineSpacing},
        {"slmult", Word::LineMultiple},
        {"intbl", Word::InTable},
        {"ls", Word::ListOverride},
        {"ilvl", Word::ListLevel},
        {"trowd", Word::RowDefaults},
        {"cellx", Word::CellEdge},
        {"clbrdrt", Word::CellBorder},
        {"clbrdrl", Word::CellBorder},
        {"clbrdrb", Word::CellBorder},
        {"clbrdrr", Word::CellBorder},
        {"trbrdrt", Word::CellBorder},
        {"trbrdrl", Word::CellBorder},
        {"trbrdrb", Word::CellBorder},
        {"trbrdrr", Word::CellBorder},
        {"cell", Word::Cell},
        {"row", Word::Row},
        {"pngblip", Word::PngBlip},
        {"jpegblip", Word::JpegBlip},
        {"wmetafile", Word::OtherBlip},
        {"emfblip", Word::OtherBlip},
        {"macpict", Word::OtherBlip},
        {"dibitmap", Word::OtherBlip},
        {"wbitmap", Word::OtherBlip},
        {"picwgoal", Word::PictureGoalWidth},
        {"pichgoal", Word::PictureGoalHeight},
        {"picscalex", Word::PictureScaleX},
        {"picscaley", Word::PictureScaleY},
        {"list", Word::List},
        {"listlevel", Word::ListLevelDefinition},
        {"levelnfc", Word::LevelNumberFormat},
        {"levelnfcn", Word::LevelNumberFormat},
        {"listid", Word::ListId},
        {"listoverride", Word::ListOverrideDefinition},
        {"pnlvlblt", Word::OldListBullet},
        {"pnlvl", Word::OldListLevel},
        {"pndec", Word::OldListDecimal},
        {"pnucltr", Word::OldListUpperAlpha},
        {"pnlcltr", Word::OldListLowerAlpha},
        {"pnucrm", Word::OldListUpperRoman},
        {"pnlcrm", Word::OldListLowerRoman},
        {"par", Word::Par},
        {"sect", Word::Par},
        {"page", Word::Par},
        {"line", Word::Line},
        {"tab", Word::Tab},
        {"emdash", Word::EmDash},
        {"endash", Word::EnDash},
        {"bullet", Word::Bullet},
        {"lquote", Word::LeftQuote},
        {"rquote", Word::RightQuote},
        {"ldblquote", Word::LeftDoubleQuote},
        {"rdblquote", Word::RightDoubleQuote},
        {"emspace", Word::EmSpace},
        {"enspace", Word::EnSpace},
    };
    for (const auto& [name, word] : words)
        m_words.insert(QByteArray(name), word);
    // Destinations whose contents are not part of the text.
    const char* skipped[] = {"stylesheet", "info",         "header",   "headerl",    "headerr",
                             "headerf",    "footer",       "footerl",  "footerr",    "footerf",
                             "footnote",   "annotation",   "pntext",   "listtext",   "pntxta",
                             "pntxtb",     "levelnumbers", "listname", "nonshppict", "filetbl",
                             "revtbl",     "rsidtbl",      "xmlnstbl", "author",     "operator",
                             "title",      "subject",      "keywords", "comment",    "doccomm",
                             "company",    "generator",    "template", "themedata",  "colorschememapping",
                             "datastore",  "latentstyles", "mmathPr",  "pgdsctbl",   "objdata",
                             "txe",        "xe",           "tc",       "userprops",  "docvar",
                             "ftnsep",     "ftnsepc",      "aftnsep",  "aftnsepc",   "picprop",
                             "shpinst",    "falt",         "panose",   "objclass",   "objname",
                             "bkmkstart",  "bkmkend"};
    // Each listed destination is skipped as a whole, whatever it contains.
    for (const char* name : skipped)
        m_words.insert(QByteArray(name), Word::SkipDestination);
}

QString RtfParser::parse()
{
    RtfTokenizer tokenizer(m_rtf);
    const RtfTokenizer::Token first = tokenizer.next();
    const RtfTokenizer::Token second = tokenizer.next();
    // A file must start with {\rtf; anything else is refused before the document is touched.
    if (first.kind != RtfTokenizer::Kind::GroupStart || second.kind != RtfTokenizer::Kind::ControlWord ||
        second.word != QByteArrayView("rtf"))
        return QStringLiteral("文件不是RTF格式");

    // The whole import becomes a single undo step.
    m_cursor.beginEditBlock();
    bool rootOpen = true;
    // Parsing stops at the first error, and the document keeps what was inserted before it.
    while (rootOpen && m_error.isEmpty()) {
        const RtfTokenizer::Token token = tokenizer.next();
        switch (token.kind) {
        case RtfTokenizer::Kind::End:
            rootOpen = false;
            break;
        case RtfTokenizer::Kind::GroupStart:
            startGroup();
            break;
        case RtfTokenizer::Kind::GroupEnd:
            // The brace that closes the root group ends parsing; anything after it is ignored.
            if (m_stack.empty())
                rootOpen = false;
            else
                endGroup();
            break;
        case RtfTokenizer::Kind::ControlWord:
            controlWord(token);
            break;
        case RtfTokenizer::Kind::ControlSymbol:
            controlSymbol(token.word.at(0));
            break;
        case RtfTokenizer::Kind::Text:
            bytes(token.data);
            break;
        case RtfTokenizer::Kind::HexByte:
            bytes(QByteArrayView(&token.byte, 1));
            break;
        case RtfTokenizer::Kind::Binary:
            if (m_state.destination == RtfGroupState::Destination::Picture)
                pictureBinary(token.data);
            else if (m_skipRemaining > 0)
                --m_skipRemaining;
            break;
        }
    }
    if (m_error.isEmpty()) {
        // A file cut short keeps what was read before the cut; an open picture is dropped.
        flushRun();
        // A text not ending in \par still gets its paragraph properties on its last block. After
        // \par they were already applied, and a table cell's are applied by \cell.
        if (m_error.isEmpty() && !m_paragraphPending && !m_table)
            applyParagraphFormat();
    }
    m_cursor.endEditBlock();
    return m_error;
}

void RtfParser::fail(const QString& problem)
{
    // Only the first problem is kept; later failures during the unwinding do not replace it.
    if (m_error.isEmpty())
        m_error = problem;
}

// Counts one more paragraph, run of text, picture or table entry against the bound on them.
bool RtfParser::spend()
{
    // The 1,000,001st item fails, and the message shows MaxItems / 10000, which is 100.
    if (++m_items <= MaxItems)
        return true;
    fail(QStringLiteral("文件过大（内容超过%1万项），不能读取").arg(MaxItems / 10000));
    return false;
}

void RtfParser::startGroup()
{
    // Text read so far belongs to the outer group's format, so it is inserted before the group can
    // change that format.
    flushRun();
    // Past 200 open groups the file is refused, and the group is not pushed.
    if (m_stack.size() >= MaxDepth) {
        fail(QStringLiteral("文件已损坏：括号嵌套超过%1层").arg(MaxDepth));
        return;
    }
    // The new group starts as a copy of the outer one; endGroup restores that copy.
    m_stack.push_back(m_state);
    m_state.starred = false;
    m_skipRemaining = 0;
}

void RtfParser::endGroup()
{
    flushRun();
    // The closed state is kept so the ending destination can be acted on. Only a group whose
    // destination differs from the outer group's finishes anything, so a nested group inside a
    // picture does not finish the picture early.
    const RtfGroupState closed = m_state;
    m_state = m_stack.back();
    m_stack.pop_back();
    m_skipRemaining = 0;
    if (closed.destination == m_state.destination)
        return;
    switch (closed.destination) {
    case RtfGroupState::Destination::Picture:
        finishPicture();
        break;
    case RtfGroupState::Destination::FieldInstruction:
        // The instruction is read as a whole once its group closes; the \fldrslt that follows
        // picks up the target.
        m_fieldHref = hyperlinkTarget(m_fieldInstruction);
        break;
    case RtfGroupState::Destination::OldList:
        // \pn sits in a group of its own inside the paragraph. Its numbering kind and level are
        // carried out to the paragraph's state so that applyParagraphFormat sees them.
        m_state.paragraph.oldList = closed.paragraph.oldList;
        m_state.paragraph.oldListLevel = closed.paragraph.oldListLevel;
        break;
    default:
        break;
    }
}

void RtfParser::controlWord(const RtfTokenizer::Token& token)
{
    // \* applies only to the word right after it, so it is cleared whatever this word is.
    const bool starred = m_state.starred;
    m_state.starred = false;
    if (m_state.destination == RtfGroupState::Destination::Skip)
        return;
    if (m_skipRemaining > 0) {
        --m_skipRemaining;
        return;
    }
    // fromRawData looks the word up without copying its bytes.
    const auto found = m_words.constFind(QByteArray::fromRawData(token.word.data(), token.word.size()));
    if (found == m_words.constEnd()) {
        // Unknown words are ignored, except after \*, where they make the whole group skipped.
        if (starred)
            m_state.destination = RtfGroupState::Destination::Skip;
        return;
    }
    const Word word = found.value();
    // Words that only add characters keep the run going; the others may change its format.
    if (word == Word::Unicode || (word >= Word::Line && word <= Word::EnSpace))
        flushBytes();
    else
        flushRun();
    const int value = token.parameter;
    if (destinationWord(word, token))
        return;
    if (starred) {
        // \* before a word that is not a destination: the group is one we do not know.
        m_state.destination = RtfGroupState::Destination::Skip;
        return;
    }
    switch (m_state.destination) {
    case RtfGroupState::Destination::FontTable:
        // \f in the font table chooses the entry that the following \fcharset and name fill in.
        if (word == Word::Font)
            m_fontEntry = value;
        else if (word == Word::Charset && spend())
            m_fonts[m_fontEntry].codePage = codePageOfCharset(value);
        return;
    case RtfGroupState::Destination::ColorTable:
        // Each component is kept in 0–255 until the ';' that ends the entry.
        if (word == Word::Red)
            m_red = std::clamp(value, 0, 255);
        else if (word == Word::Green)
            m_green = std::clamp(value, 0, 255);
        else if (word == Word::Blue)
            m_blue = std::clamp(value, 0, 255);
        return;
    case RtfGroupState::Destination::ListTable:
    case RtfGroupState::Destination::ListOverrideTable:
    case RtfGroupState::Destination::OldList:
        listWord(word, value);
        return;
    case RtfGroupState::Destination::Picture:
        switch (word) {
        case Word::PngBlip:
            m_picture.kind = PictureData::Kind::Png;
            break;
        case Word::JpegBlip:
            m_picture.kind = PictureData::Kind::Jpeg;
            break;
        case Word::OtherBlip:
            m_picture.kind = PictureData::Kind::Unknown;
            break;
        case Word::PictureGoalWidth:
            m_picture.goalWidth = std::clamp(value, 0, MaxTwips);
            break;
        case Word::PictureGoalHeight:
            m_picture.goalHeight = std::clamp(value, 0, MaxTwips);
            break;
        case Word::PictureScaleX:
            // Scales are percentages kept in 1–1000, so a zero or huge value cannot make the
            // picture vanish or explode in size.
            m_picture.scaleX = std::clamp(value, 1, 1000);
            break;
        case Word::PictureScaleY:
            m_picture.scaleY = std::clamp(value, 1, 1000);
            break;
        default:
            break;
        }
        return;
    case RtfGroupState::Destination::Document:
        break;
    // Other destinations, such as level text or a field instruction, ignore formatting words.
    default:
        return;
    }

    switch (word) {
    case Word::AnsiCodePage:
        // A code page is taken only when a decoder for it exists; otherwise text keeps decoding
        // with the previous one.
        if (decoder(value).isValid())
            m_ansiCodePage = value;
        break;
    case Word::DefaultFont:
        m_defaultFont = value;
        break;
    case Word::UnicodeSkip:
        m_state.unicodeSkip = std::clamp(value, 0, 8);
        break;
    case Word::Par:
        finishParagraph();
        break;
    case Word::Line:
        deliver(QString(QChar::LineSeparator));
        break;
    case Word::Tab:
        deliver(QStringLiteral("\t"));
        break;
    case Word::EmDash:
        deliver(QString(QChar(0x2014)));
        break;
    case Word::EnDash:
        deliver(QString(QChar(0x2013)));
        break;
    case Word::Bullet:
        deliver(QString(QChar(0x2022)));
        break;
    case Word::LeftQuote:
        deliver(QString(QChar(0x2018)));
        break;
    case Word::RightQuote:
        deliver(QString(QChar(0x2019)));
        break;
    case Word::LeftDoubleQuote:
        deliver(QString(QChar(0x201c)));
        break;
    case Word::RightDoubleQuote:
        deliver(QString(QChar(0x201d)));
        break;
    case Word::EmSpace:
        deliver(QString(QChar(0x2003)));
        break;
    case Word::EnSpace:
        deliver(QString(QChar(0x2002)));
        break;
    case Word::RowDefaults:
    case Word::CellEdge:
    case Word::CellBorder:
    case Word::Cell:
    case Word::Row:
        tableWord(word, value);
        break;
    case Word::ParagraphDefault:
    case Word::AlignLeft:
    case Word::AlignCenter:
    case Word::AlignRight:
    case Word::AlignJustify:
    case Word::LeftIndent:
    case Word::RightIndent:
    case Word::FirstIndent:
    case Word::SpaceBefore:
    case Word::SpaceAfter:
    case Word::LineSpacing:
    case Word::LineMultiple:
    case Word::InTable:
    case Word::ListOverride:
    case Word::ListLevel:
        paragraphWord(word, value);
        break;
    default:
        characterWord(word, value, token.hasParameter);
        break;
    }
}

// Words that open a destination; true when the word was one.
bool RtfParser::destinationWord(Word word, const RtfTokenizer::Token& token)
{
    using Destination = RtfGroupState::Destination;
    switch (word) {
    case Word::Unicode: {
        // The fallback characters that follow are skipped, as many as \uc says.
        flushBytes();
        // UTF-16 units are written signed; anything outside 16 bits is no character.
        if (token.parameter >= -32768 && token.parameter <= 65535) {
            // Negative units wrap: -244 becomes 65292, U+FF0C.
            const int unit = token.parameter < 0 ? token.parameter + 65536 : token.parameter;
            deliver(QString(QChar(static_cast<char16_t>(unit))));
        }
        // Set even when the number is out of range, so the fallback characters are still skipped.
        m_skipRemaining = m_state.unicodeSkip;
        return true;
    }
    case Word::SkipDestination:
        m_state.destination = Destination::Skip;
        return true;
    case Word::FontTable:
        m_state.destination = Destination::FontTable;
        return true;
    case Word::ColorTable:
        m_state.destination = Destination::ColorTable;
        return true;
    case Word::ListTable:
        m_state.destination = Destination::ListTable;
        return true;
    case Word::ListOverrideTable:
        m_state.destination = Destination::ListOverrideTable;
        return true;
    case Word::LevelText:
        if (m_state.destination == Destination::ListTable) {
            m_state.destination = Destination::LevelText;
            return true;
        }
        return false;
    case Word::Picture:
        // A picture only belongs to the text; elsewhere (a list's bullet picture) it is left out.
        if (m_state.destination == Destination::Document) {
            m_state.destination = Destination::Picture;
            // Each picture starts from empty data, kind and scales.
            m_picture = PictureData{};
        } else {
            m_state.destination = Destination::Skip;
        }
        return true;
    case Word::ShapePicture:
        return true; // the group holds a picture for readers that know pictures: read it as text
    case Word::FieldResult:
        // The result group's characters carry the link target, which ends with that group.
        m_state.character.href = m_fieldHref;
        return true;
    case Word::Field:
        // Cleared so that a field without a HYPERLINK instruction does not reuse the previous
        // field's target.
        m_fieldHref.clear();
        return true;
    case Word::FieldInstruction:
        m_state.destination = Destination::FieldInstruction;
        m_fieldInstruction.clear();
        return true;
    case Word::OldList:
        if (m_state.destination == Destination::Document) {
            m_state.destination = Destination::OldList;
            // A \pn group counts as decimal at level 0 until words inside it say otherwise.
            m_state.paragraph.oldList = RtfGroupState::OldList::Decimal;
            m_state.paragraph.oldListLevel = 0;
        } else {
            // \pn anywhere but in the text is skipped.
            m_state.destination = Destination::Skip;
        }
        return true;
    default:
        return false;
    }
}

void RtfParser::characterWord(Word word, int value, bool hasValue)
{
    RtfGroupState::Character& c = m_state.character;
    // A word with no number, or with a nonzero one, turns its property on: \b and \b1 set bold,
    // and \b0 clears it.
    const bool on = !hasValue || value != 0;
    switch (word) {
    case Word::Plain:
        // \plain resets every character property, the link target among them.
        c = RtfGroupState::Character{};
        break;
    case Word::Font:
        c.font = value;
        break;
    case Word::FontSize:
        // A bare \fs means 12 pt; values are kept in 2–3276 half points, that is 1 to 1638 points.
        c.halfPoints = std::clamp(hasValue ? value : 24, 2, 3276);
        break;
    case Word::Bold:
        c.bold = on;
        break;
    case Word::Italic:
        c.italic = on;
        break;
    case Word::Underline:
        c.underline = on;
        break;
    case Word::UnderlineNone:
        c.underline = false;
        break;
    case Word::Strike:
        c.strike = on;
        break;
    case Word::Foreground:
        // Colour indices are checked only when the format is built, so an index beyond the table
        // is kept here and ignored there.
        c.foreground = value;
        break;
    case Word::Background:
        c.background = value;
        break;
    case Word::SuperScript:
        c.vertical = on ? RtfGroupState::Vertical::Super : RtfGroupState::Vertical::Normal;
        break;
    case Word::SubScript:
        c.vertical = on ? RtfGroupState::Vertical::Sub : RtfGroupState::Vertical::Normal;
        break;
    case Word::NoSuperSub:
        c.vertical = RtfGroupState::Vertical::Normal;
        break;
    case Word::Up:
        c.vertical =
            hasValue && value == 0 ? RtfGroupState::Vertical::Normal : RtfGroupState::Vertical::Super;
        break;
    case Word::Down:
        c.vertical = hasValue && value == 0 ? RtfGroupState::Vertical::Normal : RtfGroupState::Vertical::Sub;
        break;
    case Word::DoubleByte:
        // After \dbch the associated font, size, bold and italic apply where given; \loch and
        // \hich switch back to the plain ones.
        c.doubleByte = true;
        break;
    case Word::SingleByte:
        c.doubleByte = false;
        break;
    case Word::AssociatedFont:
        c.associatedFont = value;
        break;
    case Word::AssociatedSize:
        c.associatedHalfPoints = std::clamp(hasValue ? value : 24, 2, 3276);
        break;
    case Word::AssociatedBold:
        // 1 or 0 once given; -1 stays the mark for none.
        c.associatedBold = on ? 1 : 0;
        break;
    case Word::AssociatedItalic:
        c.associatedItalic = on ? 1 : 0;
        break;
    default:
        break;
    }
}

void RtfParser::paragraphWord(Word word, int value)
{
    RtfGroupState::Paragraph& p = m_state.paragraph;
    switch (word) {
    case Word::ParagraphDefault:
        // \pard resets every paragraph property, table membership and list included, so each
        // paragraph in a cell must repeat \intbl.
        p = RtfGroupState::Paragraph{};
        break;
    case Word::AlignLeft:
        p.alignment = Qt::AlignLeft;
        break;
    case Word::AlignCenter:
        p.alignment = Qt::AlignHCenter;
        break;
    case Word::AlignRight:
        p.alignment = Qt::AlignRight;
        break;
    case Word::AlignJustify:
        p.alignment = Qt::AlignJustify;
        break;
    case Word::LeftIndent:
        p.leftTwips = clampTwips(value);
        break;
    case Word::RightIndent:
        p.rightTwips = clampTwips(value);
        break;
    case Word::FirstIndent:
        p.firstTwips = clampTwips(value);
        break;
    case Word::SpaceBefore:
        // Space before and after cannot be negative.
        p.beforeTwips = std::clamp(value, 0, MaxTwips);
        break;
    case Word::SpaceAfter:
        p.afterTwips = std::clamp(value, 0, MaxTwips);
        break;
    case Word::LineSpacing:
        p.lineSpacing = clampTwips(value);
        break;
    case Word::LineMultiple:
        p.lineMultiple = value != 0;
        break;
    case Word::InTable:
        p.inTable = true;
        break;
    case Word::ListOverride:
        // A negative \ls becomes 0, which means no list.
        p.listOverride = std::max(value, 0);
        break;
    case Word::ListLevel:
        // \ilvl is kept in the nine levels 0–8.
        p.listLevel = std::clamp(value, 0, 8);
        break;
    default:
        break;
    }
}

void RtfParser::tableWord(Word word, int value)
{
    switch (word) {
    case Word::RowDefaults:
        // \trowd starts a new row definition: the edges and borders that follow describe this row.
        m_cellEdges.clear();
        m_cellBorders = false;
        break;
    case Word::CellEdge:
        // At most 64 edges are kept; further \cellx words are ignored.
        if (m_cellEdges.size() < MaxColumns)
            m_cellEdges.push_back(clampTwips(value));
        break;
    case Word::CellBorder:
        m_cellBorders = true;
        break;
    case Word::Cell:
        // The cell is made even when it had no text, so empty cells still move the column on.
        ensureCell();
        if (!m_error.isEmpty())
            return;
        // The cell's last paragraph gets its format here, because \cell ends it instead of \par.
        applyParagraphFormat();
        ++m_column;
        m_cellPending = true;
        // \cell itself ends the cell's paragraph, so no new block is owed.
        m_paragraphPending = false;
        break;
    case Word::Row:
        // \row only marks the next row as owed; ensureCell appends it when content for it arrives,
        // so a table ends without an empty row. Without a table, \row does nothing.
        if (m_table) {
            m_rowPending = true;
            m_cellPending = true;
        }
        break;
    default:
        break;
    }
}

void RtfParser::listWord(Word word, int value)
{
    using Destination = RtfGroupState::Destination;
    using OldList = RtfGroupState::OldList;
    if (m_state.destination == Destination::ListTable) {
        if (word == Word::List) {
            // \list opens a new entry; the words after it fill in the newest one.
            if (spend())
                m_listEntries.emplace_back();
        } else if (!m_listEntries.empty()) {
            ListEntry& list = m_listEntries.back();
            if (word == Word::ListId)
                list.id = value;
            else if (word == Word::ListLevelDefinition && list.levels.size() < 9 && spend())
                list.levels.emplace_back();
            else if (word == Word::LevelNumberFormat && !list.levels.empty())
                list.levels.back().numberFormat = value;
        }
    } else if (m_state.destination == Destination::ListOverrideTable) {
        if (word == Word::ListOverrideDefinition)
            m_overrideListId = 0;
        else if (word == Word::ListId)
            m_overrideListId = value;
        else if (word == Word::ListOverride && spend())
            m_overrides.insert(value, m_overrideListId);
    } else {
        RtfGroupState::Paragraph& p = m_state.paragraph;
        switch (word) {
        case Word::OldListBullet:
            p.oldList = OldList::Bullet;
            break;
        case Word::OldListLevel:
            // \pnlvl counts from 1: \pnlvl1 is level 0, and levels beyond 9 clamp to 8.
            p.oldListLevel = std::clamp(value - 1, 0, 8);
            break;
        case Word::OldListDecimal:
            p.oldList = OldList::Decimal;
            break;
        case Word::OldListUpperAlpha:
            p.oldList = OldList::UpperAlpha;
            break;
        case Word::OldListLowerAlpha:
            p.oldList = OldList::LowerAlpha;
            break;
        case Word::OldListUpperRoman:
            p.oldList = OldList::UpperRoman;
            break;
        case Word::OldListLowerRoman:
            p.oldList = OldList::LowerRoman;
            break;
        default:
            break;
        }
    }
}

void RtfParser::controlSymbol(char symbol)
{
    if (m_state.destination == RtfGroupState::Destination::Skip)
        return;
    // \* is noted even while fallback characters are being skipped.
    if (symbol == '*') {
        m_state.starred = true;
        return;
    }
    // Any other symbol counts as one fallback character.
    if (m_skipRemaining > 0) {
        --m_skipRemaining;
        return;
    }
    // Text before the symbol is decoded first, so the order of characters is kept.
    flushBytes();
    switch (symbol) {
    case '~':
        deliver(QString(QChar::Nbsp));
        break;
    case '_':
        // \_ is a non-breaking hyphen.
        deliver(QString(QChar(0x2011)));
        break;
    default:
        break;
    }
}

void RtfParser::bytes(QByteArrayView data)
{
    if (m_state.destination == RtfGroupState::Destination::Skip)
        return;
    if (m_skipRemaining > 0) {
        const qsizetype skipped = std::min<qsizetype>(m_skipRemaining, data.size());
        m_skipRemaining -= static_cast<int>(skipped);
        data = data.sliced(skipped);
    }
    if (data.isEmpty())
        return;
    if (m_state.destination == RtfGroupState::Destination::Picture)
        pictureBytes(data);
    else
        m_pendingBytes.append(data);
}

void RtfParser::pictureBinary(QByteArrayView data)
{
    // Raw \bin data counts byte for byte against the 32 MB bound.
    if (m_picture.data.size() + data.size() > MaxPictureBytes) {
        fail(QStringLiteral("文件已损坏：图片数据超过%1 MB").arg(MaxPictureBytes / (1024 * 1024)));
        return;
    }
    m_picture.data.append(data);
}

void RtfParser::pictureBytes(QByteArrayView data)
{
    // Two hex digits make one byte, so half of the incoming text is what can be added.
    if (m_picture.data.size() + data.size() / 2 > MaxPictureBytes) {
        fail(QStringLiteral("文件已损坏：图片数据超过%1 MB").arg(MaxPictureBytes / (1024 * 1024)));
        return;
    }
    for (const char c : data) {
        int nibble = -1;
        // Characters that are not hex digits, such as the line breaks between hex lines, are
        // skipped.
        if (c >= '0' && c <= '9')
            nibble = c - '0';
        else if (c >= 'a' && c <= 'f')
            nibble = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            nibble = c - 'A' + 10;
        if (nibble < 0)
            continue;
        // An unpaired digit waits in highNibble, across calls too, until its partner arrives: "8"
        // and then "9" make 0x89.
        if (m_picture.highNibble < 0) {
            m_picture.highNibble = nibble;
        } else {
            m_picture.data.append(static_cast<char>(m_picture.highNibble * 16 + nibble));
            m_picture.highNibble = -1;
        }
    }
}

void RtfParser::flushBytes()
{
    if (m_pendingBytes.isEmpty())
        return;
    // Bytes are decoded in the code page of the font in force now: a font declared with
    // \fcharset134 decodes as GBK.
    QStringDecoder& d = decoder(codePage());
    // Without a valid decoder the bytes are read as Latin-1, so no text is lost.
    QString text = d.isValid() ? d.decode(m_pendingBytes) : QString::fromLatin1(m_pendingBytes);
    if (d.isValid())
        d.resetState();
    m_pendingBytes.clear();
    deliver(text);
}

void RtfParser::deliver(const QString& text)
{
    using Destination = RtfGroupState::Destination;
    // Text goes to the current destination; in the remaining destinations it is dropped.
    switch (m_state.destination) {
    case Destination::Document:
        m_run += text;
        break;
    case Destination::FontTable:
        deliverFontName(text);
        break;
    case Destination::ColorTable:
        deliverColors(text);
        break;
    case Destination::LevelText:
        // Level text goes to the newest level of the newest list.
        if (!m_listEntries.empty() && !m_listEntries.back().levels.empty())
            m_listEntries.back().levels.back().text += text;
        break;
    case Destination::FieldInstruction:
        // Text that would take the instruction past 4096 characters is dropped.
        if (m_fieldInstruction.size() + text.size() <= MaxFieldInstruction)
            m_fieldInstruction += text;
        break;
    default:
        break;
    }
}

void RtfParser::deliverFontName(const QString& text)
{
    for (const QChar c : text) {
        // ';' ends an entry: the name read so far, trimmed, goes to the entry chosen by \f.
        if (c == QLatin1Char(';')) {
            if (spend())
                m_fonts[m_fontEntry].name = m_fontName.trimmed();
            m_fontName.clear();
        } else if (m_fontName.size() < 256) {
            m_fontName += c;
        }
    }
}

void RtfParser::deliverColors(const QString& text)
{
    for (const QChar c : text) {
        if (c != QLatin1Char(';'))
            continue;
        if (!spend())
            return;
        // An entry with no components, like the leading ';', is the automatic colour, an invalid
        // QColor, which characterFormat skips.
        if (m_red < 0 && m_green < 0 && m_blue < 0)
            m_colors.emplace_back(); // the automatic colour
        else
            m_colors.emplace_back(std::max(m_red, 0), std::max(m_green, 0), std::max(m_blue, 0));
        // Components go back to "not given" for the next entry.
        m_red = m_green = m_blue = -1;
    }
}

int RtfParser::codePage() const
{
    // Inside the font table, names decode in the character set of the entry being defined.
    if (m_state.destination == RtfGroupState::Destination::FontTable) {
        const auto entry = m_fonts.constFind(m_fontEntry);
        // A font without \fcharset, or with one not listed, falls back to \ansicpg.
        return entry != m_fonts.constEnd() && entry->codePage != 0 ? entry->codePage : m_ansiCodePage;
    }
    const auto entry = m_fonts.constFind(currentFont());
    return entry != m_fonts.constEnd() && entry->codePage != 0 ? entry->codePage : m_ansiCodePage;
}

int RtfParser::currentFont() const
{
    const RtfGroupState::Character& c = m_state.character;
    // After \dbch the associated font is used when one was given; -1 means the \deff font.
    const int font = c.doubleByte && c.associatedFont >= 0 ? c.associatedFont : c.font;
    return font < 0 ? m_defaultFont : font;
}

QStringDecoder& RtfParser::decoder(int codePage)
{
    // One decoder per code page, made on first use and kept, invalid ones too, so each name is
    // built only once.
    auto found = m_decoders.find(codePage);
    if (found == m_decoders.end())
        found = m_decoders.emplace(codePage, QStringDecoder(encodingName(codePage).constData())).first;
    return found->second;
}

void RtfParser::flushRun()
{
    // Pending bytes are decoded first so they become part of the run.
    flushBytes();
    if (m_run.isEmpty())
        return;
    // The run may be the first content after \par, \cell, \row or a table, so the cursor is placed
    // first.
    ensureContentPosition();
    if (!m_error.isEmpty() || !spend())
        return;
    // The whole run takes the current format; callers flush before any word that may change it.
    m_cursor.insertText(m_run, characterFormat());
    m_run.clear();
}

// Puts the cursor where the next content belongs: into the table cell, after a table, or into a
// new paragraph when the last one was ended.
void RtfParser::ensureContentPosition()
{
    // Text in a paragraph marked \intbl goes into a table cell.
    if (m_state.paragraph.inTable) {
        ensureCell();
        return;
    }
    // A paragraph without \intbl after a table closes the table.
    if (m_table)
        leaveTable();
    // The new paragraph is made only now, so a \par at the end of the file leaves no empty last
    // paragraph.
    if (m_paragraphPending) {
        if (!spend())
            return;
        m_cursor.insertBlock();
        m_paragraphPending = false;
    }
}

void RtfParser::ensureCell()
{
    if (!m_table) {
        // The first cell creates the table with one column per \cellx of the current row
        // definition, or a single column without any. \cellx3000\cellx6000 gives two fixed columns
        // of 200 units each.
        const int columns = std::max<int>(1, static_cast<int>(m_cellEdges.size()));
        if (m_cellCount + columns > MaxCells) {
            fail(QStringLiteral("文件已损坏：表格超过%1个单元格").arg(MaxCells));
            return;
        }
        QTextTableFormat format;
        format.setBorder(m_cellBorders ? 1 : 0);
        format.setCellPadding(2);
        format.setCellSpacing(0);
        QList<QTextLength> widths;
        int left = 0;
        for (const int edge : m_cellEdges) {
            // Edges are cumulative; an edge that does not rise gives a zero width.
            widths << QTextLength(QTextLength::FixedLength, std::max(edge - left, 0) / double(TwipsPerUnit));
            left = edge;
        }
        if (!widths.isEmpty())
            format.setColumnWidthConstraints(widths);
        // The table starts with one row; later rows are appended as \row asks for them.
        m_table = m_cursor.insertTable(1, columns, format);
        m_cellCount += columns;
        m_row = 0;
        m_column = 0;
        m_rowPending = false;
        m_cellPending = true;
    }
    if (m_rowPending) {
        // Each appended row counts all of its cells against MaxCells.
        if (m_cellCount + m_table->columns() > MaxCells) {
            fail(QStringLiteral("文件已损坏：表格超过%1个单元格").arg(MaxCells));
            return;
        }
        m_table->appendRows(1);
        m_cellCount += m_table->columns();
        ++m_row;
        m_column = 0;
        m_rowPending = false;
        m_cellPending = true;
    }
    // A row with more \cell words than the table has columns adds a column to every row, up to 64
    // columns.
    if (m_column >= m_table->columns()) {
        if (m_table->columns() >= MaxColumns || m_cellCount + m_table->rows() > MaxCells) {
            fail(QStringLiteral("文件已损坏：表格超过%1个单元格").arg(MaxCells));
            return;
        }
        m_table->appendColumns(1);
        m_cellCount += m_table->rows();
        m_cellPending = true;
    }
    if (m_cellPending) {
        // A new cell moves the cursor to its start. Its first paragraph already exists, so none is
        // owed.
        m_cursor = m_table->cellAt(m_row, m_column).firstCursorPosition();
        m_cellPending = false;
        m_paragraphPending = false;
    } else if (m_paragraphPending) {
        if (!spend())
            return;
        m_cursor.insertBlock();
        m_paragraphPending = false;
    }
}

void RtfParser::leaveTable()
{
    // The end of the document is the block after the table when the table was inserted last. That
    // block takes the next content, so no new paragraph is owed.
    m_cursor.movePosition(QTextCursor::End);
    m_table = nullptr;
    m_paragraphPending = false;
}

void RtfParser::finishParagraph()
{
    // \par on an empty paragraph still makes sure the paragraph exists, so blank lines are kept.
    ensureContentPosition();
    if (!m_error.isEmpty())
        return;
    applyParagraphFormat();
    // An empty line is as high as the format of its paragraph mark.
    if (m_cursor.block().length() == 1)
        m_cursor.setBlockCharFormat(characterFormat());
    // The next paragraph is only owed; it is made when content for it arrives.
    m_paragraphPending = true;
}

void RtfParser::applyParagraphFormat()
{
    const RtfGroupState::Paragraph& p = m_state.paragraph;
    QTextBlockFormat format;
    format.setAlignment(p.alignment);
    // Twips become units at 96 dpi: \sa240 gives a 16-unit bottom margin.
    format.setRightMargin(p.rightTwips / double(TwipsPerUnit));
    format.setTopMargin(p.beforeTwips / double(TwipsPerUnit));
    format.setBottomMargin(p.afterTwips / double(TwipsPerUnit));
    // \sl360\slmult1 is 150 % proportional, \sl240 is at least 16 units, \sl-240 is exactly 16
    // units, and 0 leaves single spacing.
    if (p.lineSpacing > 0 && p.lineMultiple)
        format.setLineHeight(p.lineSpacing * 100.0 / 240, QTextBlockFormat::ProportionalHeight);
    else if (p.lineSpacing > 0)
        format.setLineHeight(p.lineSpacing / double(TwipsPerUnit), QTextBlockFormat::MinimumHeight);
    else if (p.lineSpacing < 0)
        format.setLineHeight(-p.lineSpacing / double(TwipsPerUnit), QTextBlockFormat::FixedHeight);
    const bool listed = p.listOverride > 0 || p.oldList != RtfGroupState::OldList::None;
    // Qt list indents count from 1, so level 0 is indent 1.
    const int indent = 1 + (p.listOverride > 0 ? p.listLevel : p.oldListLevel);
    if (listed) {
        // The list draws its own marker and indent; the paragraph keeps only what goes beyond it.
        const double listIndent = indent * m_document.indentWidth();
        // \li720 at level 0 with an indentWidth of 40 gives 48 - 40 = 8 units of margin. The
        // first-line indent is left out, because the list marker takes its place.
        format.setLeftMargin(std::max(0.0, p.leftTwips / double(TwipsPerUnit) - listIndent));
    } else {
        format.setLeftMargin(p.leftTwips / double(TwipsPerUnit));
        format.setTextIndent(p.firstTwips / double(TwipsPerUnit));
    }
    m_cursor.setBlockFormat(format);
    if (listed) {
        // No list is made when the style comes out undefined.
        QTextList* list = listFor(p, indent);
        if (list)
            list->add(m_cursor.block());
    } else if (!p.inTable) {
        // An unlisted paragraph outside a table ends the run of \pn paragraphs, so the next one
        // starts a new list.
        m_oldList = nullptr;
    }
}

QTextList* RtfParser::listFor(const RtfGroupState::Paragraph& p, int indent)
{
    QTextListFormat format;
    format.setStyle(listStyle(p));
    format.setIndent(indent);
    // A style that listStyle returns as undefined gives no list.
    if (format.style() == QTextListFormat::ListStyleUndefined)
        return nullptr;
    if (p.listOverride > 0) {
        const QPair<int, int> key(p.listOverride, p.listLevel);
        // Lists of the list table are kept per \ls and level for the whole document, so items of
        // one list keep counting even with other paragraphs between them.
        QTextList*& list = m_lists[key];
        if (!list && spend())
            list = m_cursor.createList(format);
        return list;
    }
    // WordPad repeats the numbering on each paragraph; neighbours of one kind form one list.
    const QPair<RtfGroupState::OldList, int> key(p.oldList, p.oldListLevel);
    // \pn paragraphs join the current list only while kind and level stay the same; a change
    // starts a new list.
    if ((!m_oldList || m_oldListKey != key) && spend()) {
        m_oldList = m_cursor.createList(format);
        m_oldListKey = key;
    }
    return m_oldList;
}

QTextListFormat::Style RtfParser::listStyle(const RtfGroupState::Paragraph& p) const
{
    using OldList = RtfGroupState::OldList;
    if (p.listOverride == 0) {
        switch (p.oldList) {
        case OldList::Bullet:
            return QTextListFormat::ListDisc;
        case OldList::Decimal:
            return QTextListFormat::ListDecimal;
        case OldList::LowerAlpha:
            return QTextListFormat::ListLowerAlpha;
        case OldList::UpperAlpha:
            return QTextListFormat::ListUpperAlpha;
        case OldList::LowerRoman:
            return QTextListFormat::ListLowerRoman;
        case OldList::UpperRoman:
            return QTextListFormat::ListUpperRoman;
        case OldList::None:
            break;
        }
        return QTextListFormat::ListStyleUndefined;
    }
    // \ls leads through the override table to a list id and its entry; an unknown override or a
    // list without levels gives a disc.
    const int listId = m_overrides.value(p.listOverride, -1);
    const auto entry = std::find_if(m_listEntries.begin(), m_listEntries.end(),
                                    [listId](const ListEntry& e) { return e.id == listId; });
    if (entry == m_listEntries.end() || entry->levels.empty())
        return QTextListFormat::ListDisc;
    // A level beyond those defined uses the last one defined.
    const ListLevelEntry& level = entry->levels[std::min<std::size_t>(p.listLevel, entry->levels.size() - 1)];
    // Numbers map as the writer writes them: 0 decimal, 1 and 2 upper and lower Roman, 3 and 4
    // upper and lower letters; 22 is read as decimal too.
    switch (level.numberFormat) {
    case 0:
    case 22:
        return QTextListFormat::ListDecimal;
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 255:
        return QTextListFormat::ListStyleUndefined;
    default:
        break;
    }
    // Bullets: the marker character tells the shape.
    const QString marker = level.text.right(2);
    if (marker.contains(QChar(0x25e6)) || marker.contains(QLatin1Char('o')))
        return QTextListFormat::ListCircle;
    if (marker.contains(QChar(0x25aa)) || marker.contains(QChar(0x25a0)) || marker.contains(QChar(0xa7)))
        return QTextListFormat::ListSquare;
    return QTextListFormat::ListDisc;
}

void RtfParser::finishPicture()
{
    // The picture is taken out before any early return, so the next picture starts from empty
    // data.
    const PictureData picture = std::move(m_picture);
    m_picture = PictureData{};
    // Kinds other than PNG and JPEG are dropped, and so are pictures whose enclosing group is not
    // the text.
    if (picture.kind == PictureData::Kind::Unknown || picture.data.isEmpty() ||
        m_state.destination != RtfGroupState::Destination::Document)
        return;
    QBuffer buffer;
    buffer.setData(picture.data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.kind == PictureData::Kind::Png ? "png" : "jpeg");
    // The size comes from the image header, so an oversized picture is refused before its pixels
    // are decoded.
    const QSize size = reader.size();
    if (!size.isValid() || size.width() > MaxPictureSide || size.height() > MaxPictureSide)
        return;
    const QImage image = reader.read();
    if (image.isNull())
        return;
    // The counter keeps names unique within the document; the first 12 hex digits of the data's
    // SHA-1 are added to the name.
    const QString name =
        QStringLiteral("rtf-picture-%1-%2")
            .arg(++m_pictureCount)
            .arg(QString::fromLatin1(
                QCryptographicHash::hash(picture.data, QCryptographicHash::Sha1).toHex().left(12)));
    m_document.addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat format;
    format.setName(name);
    // The shown size is the goal converted from twips, or else the pixel size, times the scale: a
    // goal of 1500 twips at \picscalex50 gives 100 × 0.5 = 50 units.
    const double width = (picture.goalWidth > 0 ? picture.goalWidth / double(TwipsPerUnit) : image.width()) *
                         picture.scaleX / 100.0;
    const double height =
        (picture.goalHeight > 0 ? picture.goalHeight / double(TwipsPerUnit) : image.height()) *
        picture.scaleY / 100.0;
    // A picture shown at its own size keeps following it, as one inserted without a size does.
    if (std::lround(width) != image.width() || std::lround(height) != image.height()) {
        format.setWidth(width);
        format.setHeight(height);
    }
    // A picture is placed like text, in the current cell or paragraph.
    ensureContentPosition();
    if (m_error.isEmpty() && spend())
        m_cursor.insertImage(format);
}

QTextCharFormat RtfParser::characterFormat() const
{
    const RtfGroupState::Character& c = m_state.character;
    QTextCharFormat format;
    const bool associated = c.doubleByte;
    // The name of the current font, associated or plain, sets the family; an unknown font number
    // leaves it unset.
    const auto font = m_fonts.constFind(currentFont());
    if (font != m_fonts.constEnd() && !font->name.isEmpty())
        format.setFontFamilies({font->name});
    // \fs24 is 12 pt; after \dbch an associated size, if one was given, wins.
    format.setFontPointSize(
        (associated && c.associatedHalfPoints > 0 ? c.associatedHalfPoints : c.halfPoints) / 2.0);
    // Associated bold and italic win only when given, that is when they are not -1.
    if (associated && c.associatedBold >= 0 ? c.associatedBold == 1 : c.bold)
        format.setFontWeight(QFont::Bold);
    if (associated && c.associatedItalic >= 0 ? c.associatedItalic == 1 : c.italic)
        format.setFontItalic(true);
    if (c.underline)
        format.setFontUnderline(true);
    if (c.strike)
        format.setFontStrikeOut(true);
    // Index 0, indices outside the colour table and automatic entries leave the colour unset.
    if (c.foreground > 0 && c.foreground < static_cast<int>(m_colors.size()) &&
        m_colors[c.foreground].isValid())
        format.setForeground(m_colors[c.foreground]);
    if (c.background > 0 && c.background < static_cast<int>(m_colors.size()) &&
        m_colors[c.background].isValid())
        format.setBackground(m_colors[c.background]);
    if (c.vertical == RtfGroupState::Vertical::Super)
        format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    else if (c.vertical == RtfGroupState::Vertical::Sub)
        format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (!c.href.isEmpty()) {
        format.setAnchor(true);
        format.setAnchorHref(c.href);
    }
    return format;
}
