#pragma once

#include <QByteArray>
#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextFrame>

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextImageFormat;
class QTextList;
class QTextTable;

// One run of the writer: walks the document once, writing the body and collecting the fonts,
// colours and lists it uses, then puts the tables in front. The output is plain ASCII.
class RtfDocumentWriter
{
public:
    explicit RtfDocumentWriter(const QTextDocument& document);

    QByteArray write();

private:
    struct Font
    {
        QString family;
        bool chinese = false;
    };

    void writeFrame(const QTextFrame* frame);
    void writeTable(const QTextTable* table);
    void writeBlock(const QTextBlock& block, bool inTable);
    void writeListMarker(const QTextBlock& block, const QTextList* list);
    void writeFragment(const QString& text, const QTextCharFormat& format);
    int writeCharacterFormat(const QTextCharFormat& format);
    void writePicture(const QTextImageFormat& format);
    void writeText(QByteArray& out, QStringView text, int& unicodeSkip);
    QByteArray fallbackBytes(QChar c);
    QByteArray fontTable();
    QByteArray colorTable() const;
    QByteArray listTables();
    int fontIndex(const QString& family);
    int colorIndex(const QColor& color);
    int listNumber(const QTextList* list);

    const QTextDocument& m_document;
    QByteArray m_body;
    QList<Font> m_fonts;
    QList<QColor> m_colors;
    QList<const QTextList*> m_lists;
    QStringEncoder m_gbkEncoder;
    QStringDecoder m_gbkDecoder;
    QHash<char16_t, QByteArray> m_fallbacks;
};
