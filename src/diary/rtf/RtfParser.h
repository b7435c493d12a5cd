/*
 * Declares the RTF parser: a constructor that binds the input bytes and the target document, one
 * public parse(), and private handlers split by the kind of control word. Control word names
 * arrive from the tokenizer as bytes and are mapped through m_words to the Word enum. The members
 * group the state those handlers share: code pages and decoders, the font and colour tables, list
 * definitions and the QTextList objects built from them, the table being filled, the picture being
 * collected and field text.
 */
#pragma once

#include "RtfGroupState.h"
#include "RtfTokenizer.h"

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QString>
#include <QStringDecoder>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextListFormat>
#include <map>
#include <vector>

class QTextDocument;
class QTextList;
class QTextTable;

// Reads RTF into a QTextDocument: one pass over the tokens, a stack of group states, and the text
// written at the end of the document as it comes. Bounded in depth, table size and picture size.
class RtfParser
{
public:
    // Only references to rtf and document are stored, so both must outlive the parser; RtfReader
    // builds it as a temporary inside one expression, which meets that.
    RtfParser(const QByteArray& rtf, QTextDocument& document);

    // Returns an empty text when the document was read, otherwise what is wrong, for the user.
    QString parse();

private:
    // One value per control word the parser recognises; m_words maps the name bytes of a token, as
    // RtfTokenizer cuts them to at most 32 letters, to these values.
    enum class Word
    {
        AnsiCodePage,
        DefaultFont,
        UnicodeSkip,
        Unicode,
        SkipDestination,
        FontTable,
        ColorTable,
        ListTable,
        ListOverrideTable,
        Picture,
        ShapePicture,
        Field,
        FieldInstruction,
        FieldResult,
        OldList,
        LevelText,
        Font,
        Charset,
        Red,
        Green,
        Blue,
        Plain,
        Bold,
        Italic,
        Underline,
        UnderlineNone,
        Strike,
        FontSize,
        Foreground,
        Background,
        SuperScript,
        SubScript,
        NoSuperSub,
        Up,
        Down,
        DoubleByte,
        SingleByte,
        AssociatedFont,
        AssociatedSize,
        AssociatedBold,
        AssociatedItalic,
        ParagraphDefault,
        AlignLeft,
        AlignCenter,
        AlignRight,
        AlignJustify,
        LeftIndent,
        RightIndent,
        FirstIndent,
        SpaceBefore,
        SpaceAfter,
        LineSpacing,
        LineMultiple,
        InTable,
        ListOverride,
        ListLevel,
        RowDefaults,
        CellEdge,
        CellBorder,
        Cell,
        Row,
        PngBlip,
        JpegBlip,
        OtherBlip,
        PictureGoalWidth,
        PictureGoalHeight,
        PictureScaleX,
        PictureScaleY,
        List,
        ListLevelDefinition,
        LevelNumberFormat,
        ListId,
        ListOverrideDefinition,
        OldListBullet,
        OldListLevel,
        OldListDecimal,
        OldListUpperAlpha,
        OldListLowerAlpha,
        OldListUpperRoman,
        OldListLowerRoman,
        Par,
        Line,
        Tab,
        EmDash,
        EnDash,
        Bullet,
        LeftQuote,
        RightQuote,
        LeftDoubleQuote,
        RightDoubleQuote,
        EmSpace,
        EnSpace
    };

    struct FontEntry
    {
        QString name;
        int codePage = 0; // 0: the document's code page
    };
    struct ListLevelEntry
    {
        int numberFormat = 0;
        QString text;
    };
    struct ListEntry
    {
        int id = 0;
        std::vector<ListLevelEntry> levels;
    };
    // State of one picture being read: scaleX and scaleY start at 100, the RTF percentage that
    // leaves the goal size unchanged, and highNibble starts at -1, outside the 0..15 range of one
    // hex digit.
    struct PictureData
    {
        enum class Kind
        {
            Unknown,
            Png,
            Jpeg
        } kind = Kind::Unknown;
        int goalWidth = 0;
        int goalHeight = 0;
        int scaleX = 100;
        int scaleY = 100;
        QByteArray data;
        int highNibble = -1;
    };

    void buildWordTable();
    void startGroup();
    void endGroup();
    void controlWord(const RtfTokenizer::Token& token);
    bool destinationWord(Word word, const RtfTokenizer::Token& token);
    void characterWord(Word word, int value, bool hasValue);
    void paragraphWord(Word word, int value);
    void tableWord(Word word, int value);
    void listWord(Word word, int value);
    void controlSymbol(char symbol);
    void bytes(QByteArrayView data);
    void pictureBytes(QByteArrayView data);
    void pictureBinary(QByteArrayView data);
    void flushBytes();
    void deliver(const QString& text);
    void deliverFontName(const QString& text);
    void deliverColors(const QString& text);
    void flushRun();
    void ensureContentPosition();
    void ensureCell();
    void leaveTable();
    void finishParagraph();
    void applyParagraphFormat();
    QTextList* listFor(const RtfGroupState::Paragraph& paragraph, int indent);
    QTextListFormat::Style listStyle(const RtfGroupState::Paragraph& paragraph) const;
    void finishPicture();
    QTextCharFormat characterFormat() const;
    int codePage() const;
    int currentFont() const;
    // Returns a reference into m_decoders; std::map never moves its elements on insertion, so a
    // reference taken for one code page stays valid after decoders for other code pages are added.
    QStringDecoder& decoder(int codePage);
    bool spend();
    void fail(const QString& problem);

    const QByteArray& m_rtf;
    QTextDocument& m_document;
    QTextCursor m_cursor;
    QHash<QByteArray, Word> m_words;
    // m_stack holds RtfGroupState values by copy and m_state is a separate value, so the current
    // group's state is not itself an element of the stack.
    std::vector<RtfGroupState> m_stack;
    RtfGroupState m_state;
    QString m_error;
    int m_items = 0;

    int m_ansiCodePage = 1252;
    int m_defaultFont = 0;
    std::map<int, QStringDecoder> m_decoders;
    QByteArray m_pendingBytes;
    int m_skipRemaining = 0;
    QString m_run;
    bool m_paragraphPending = false;

    QMap<int, FontEntry> m_fonts;
    int m_fontEntry = 0;
    QString m_fontName;
    std::vector<QColor> m_colors;
    // The three components start at -1, outside the 0..255 range of a colour component.
    int m_red = -1;
    int m_green = -1;
    int m_blue = -1;

    std::vector<ListEntry> m_listEntries;
    QHash<int, int> m_overrides; // \ls number -> list id
    int m_overrideListId = 0;
    // QTextList and QTextTable objects belong to the QTextDocument; the parser keeps them only as
    // plain pointers and does not own them.
    QHash<QPair<int, int>, QTextList*> m_lists;
    QTextList* m_oldList = nullptr;
    QPair<RtfGroupState::OldList, int> m_oldListKey;

    QTextTable* m_table = nullptr;
    std::vector<int> m_cellEdges;
    bool m_cellBorders = false;
    int m_row = 0;
    int m_column = 0;
    bool m_rowPending = false;
    bool m_cellPending = false;
    int m_cellCount = 0;

    PictureData m_picture;
    int m_pictureCount = 0;
    QString m_fieldInstruction;
    QString m_fieldHref;
};
