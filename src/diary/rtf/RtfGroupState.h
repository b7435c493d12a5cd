#pragma once

#include <QString>
#include <Qt>

// What an RTF group carries: where its text goes and the character and paragraph properties in
// force. A group start copies it and the group end restores the copy, as RTF scopes them.
struct RtfGroupState
{
    enum class Destination
    {
        Document,
        Skip,
        FontTable,
        ColorTable,
        ListTable,
        ListOverrideTable,
        LevelText,
        Picture,
        FieldInstruction,
        OldList
    };
    enum class Vertical
    {
        Normal,
        Super,
        Sub
    };
    // The list kinds of the older paragraph numbering (\pn) that WordPad writes.
    enum class OldList
    {
        None,
        Bullet,
        Decimal,
        LowerAlpha,
        UpperAlpha,
        LowerRoman,
        UpperRoman
    };

    struct Character
    {
        int font = -1; // -1: the document's default font
        int halfPoints = 24;
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strike = false;
        int foreground = 0; // colour table index; 0 is the automatic colour
        int background = 0;
        Vertical vertical = Vertical::Normal;
        QString href;
        // LibreOffice gives Chinese text its own ("associated") font, size, bold and italic after
        // \dbch; -1 or 0 where none was given.
        bool doubleByte = false;
        int associatedFont = -1;
        int associatedHalfPoints = 0;
        int associatedBold = -1;
        int associatedItalic = -1;
    };

    struct Paragraph
    {
        Qt::Alignment alignment = Qt::AlignLeft;
        int leftTwips = 0;
        int rightTwips = 0;
        int firstTwips = 0;
        int beforeTwips = 0;
        int afterTwips = 0;
        int lineSpacing = 0; // \sl: 0 single, > 0 at least, < 0 exactly, in twips or 240ths of a line
        bool lineMultiple = false;
        bool inTable = false;
        int listOverride = 0; // \ls; 0 is none
        int listLevel = 0;
        OldList oldList = OldList::None;
        int oldListLevel = 0;
    };

    Destination destination = Destination::Document;
    int unicodeSkip = 1;
    bool starred = false; // opened by \*: skipped unless its first control word is one we know
    Character character;
    Paragraph paragraph;
};
