/*
 * Tests the RTF codec by writing a QTextDocument with RtfWriter, reading the bytes back with
 * RtfReader, and comparing DocumentDescription texts, which show each paragraph's and fragment's
 * format as one string. Round trips start from HTML or plain text that Qt parses. Fixed RTF
 * samples, fixture files and hand-damaged input test the reader alone. Some tests check the
 * written bytes directly. Every document is first given the diary's default font and the shared
 * picture resource through prepare, because expected strings name that font and picture. One test
 * hands the written file to LibreOffice, when it is installed, and inspects the HTML it exports.
 */
#include "DocumentDescription.h"
#include "diary/rtf/RtfReader.h"
#include "diary/rtf/RtfWriter.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// Builds a picture with distinct regions so that a shifted, flipped or rescaled read changes the
// pixel hash. For 40x30 the red quarter covers x 0–19 and y 0–14, the blue quarter x 20–39 and y
// 15–29, and the rest stays white.
QImage testPicture(int width, int height)
{
    // ARGB32 is the same format pixelHash converts to, so hashing this image needs no change of
    // pixel layout.
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 30, 30));
    painter.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(20, 120, 220));
    return image;
}

// The pixels' fingerprint as DocumentDescription shows it.
QString pixelHash(const QImage& image)
{
    // Converting first makes pictures decoded from PNG, JPEG or another format hash the same
    // whenever their pixels match.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    // The view over the pixels includes any row padding, which ARGB32 has none of, so equal pixels
    // always give equal bytes.
    const QByteArray pixels(reinterpret_cast<const char*>(argb.constBits()), argb.sizeInBytes());
    // Only the first 8 hex digits of the MD5 are kept, which is the short form expected strings
    // such as "picture 40x30 shown 80x60 40dd8e51" use.
    return QString::fromLatin1(QCryptographicHash::hash(pixels, QCryptographicHash::Md5).toHex().left(8));
}

// A document as the diary editor holds it: its own default font and the pictures as resources.
void prepare(QTextDocument& document)
{
    // Expected descriptions in round-trip rows carry "font=DejaVu Sans pt=12" because of this
    // default.
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    // HTML rows refer to the picture as src="pic.png". Without this resource the image would have
    // no pixels to write, and the reading side needs the same resource to compare descriptions.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")), testPicture(40, 30));
}

// Gives either the description of what was read or "failed: " plus the reader's message, so one
// QCOMPARE shows a failed read in its output instead of a bare false.
QString readBack(const QByteArray& rtf, QTextDocument& document)
{
    QString error;
    if (!RtfReader::read(rtf, document, &error))
        return QStringLiteral("failed: ") + error;
    return DocumentDescription(document).text();
}

bool isAscii(const QByteArray& bytes)
{
    // The cast matters because char may be signed. A byte such as 0xE4 would then be negative and
    // pass a plain "< 0x80" test.
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

// Qt Test class. Each private slot is one test, and a slot named with a _data suffix supplies the
// rows that its partner runs once per row through QFETCH.
class TestRtfCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void emptyLineKeepsItsSize();
    void tableInsideCell();
    void gbkFallbackAlone();
    void writtenText_data();
    void writtenText();
    void reading_data();
    void reading();
    void jpegPicture();
    void pictureFromFile();
    void fixtures_data();
    void fixtures();
    void damaged_data();
    void damaged();
    void documentIsReplacedOrEmptied();
    void mutatedFilesNeverBreakTheReader();
    void largeDocument();
    void libreOfficeReadsWrittenFile();
};

// Each row pairs source HTML, or plain text when it does not start with '<', with a piece of the
// description that the source must already show. Several expected pieces start or end
// mid-description, because roundTrip only checks that the piece is contained.
void TestRtfCodec::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");

    // "shown" gives only the part a row is about. The full description is compared between
    // original and copy later.
    QTest::newRow("plain") << "<p>Hello world</p>"
                           << "{Hello world|font=DejaVu Sans pt=12}";
    QTest::newRow("fonts and sizes")
        << "<p><span style=\"font-family:'Liberation Serif'; font-size:18pt\">Big</span>"
           "<span style=\"font-family:'WenQuanYi Micro Hei'; font-size:9.5pt\">小字</span></p>"
        << "{Big|font=Liberation Serif pt=18}{小字|font=WenQuanYi Micro Hei pt=9.5}";
    QTest::newRow("bold italic underline strike")
        << "<p><b>b</b><i>i</i><u>u</u><s>s</s><b><i><u>all</u></i></b></p>"
        << "{b|font=DejaVu Sans pt=12 b}{i|font=DejaVu Sans pt=12 i}{u|font=DejaVu Sans pt=12 u}"
           "{s|font=DejaVu Sans pt=12 s}{all|font=DejaVu Sans pt=12 b i u}";
    QTest::newRow("colours")
        << "<p><span style=\"color:#ff0000\">red</span><span style=\"background-color:#ffff00\">yellow</span>"
           "<span style=\"color:#123456; background-color:#ff0000\">both</span></p>"
        << "{red|font=DejaVu Sans pt=12 color=#ff0000}{yellow|font=DejaVu Sans pt=12 back=#ffff00}"
           "{both|font=DejaVu Sans pt=12 color=#123456 back=#ff0000}";
    // The "x" and "O" runs are not in the expected piece. Only the three runs from "2" through the
    // subscript "2" must appear, adjacent and in that order.
    QTest::newRow("super and subscript")
        << "<p>x<sup>2</sup>H<sub>2</sub>O</p>"
        << "{2|font=DejaVu Sans pt=12 super}{H|font=DejaVu Sans pt=12}{2|font=DejaVu Sans pt=12 sub}";
    // Qt gives HTML paragraphs 12 px margins above and below, which is why before=12 after=12
    // appear next to the alignment.
    QTest::newRow("alignment") << "<p align=center>c</p><p align=right>r</p><p align=justify>j</p>"
                               << "[center before=12 after=12] {c|font=DejaVu Sans pt=12}\n[right before=12 "
                                  "after=12] {r|font=DejaVu Sans pt=12}\n[justify before=12 after=12] {j|";
    QTest::newRow("indents") << "<p style=\"margin-left:40px; margin-right:20px; text-indent:30px; "
                                "margin-top:6px; margin-bottom:12px\">i</p>"
                             << "[left=40 right=20 first=30 before=6 after=12] {i|";
    QTest::newRow("line spacing") << "<p style=\"line-height:150%\">a</p>"
                                  << "[before=12 after=12 line=150%] {a|";
    // The first item "a" is left out of the expected piece. Matching from "b" checks that the
    // second item is number 2 of the same disc list, shown as list=style/level/index.
    QTest::newRow("bullets")
        << "<ul><li>a</li><li>b</li></ul><ul type=circle><li>c</li></ul>"
           "<ul type=square><li>d</li></ul>"
        << "[after=12 list=disc/1/2] {b|font=DejaVu Sans pt=12}\n[before=12 after=12 "
           "list=circle/1/1] {c|font=DejaVu Sans pt=12}\n[before=12 after=12 list=square/1/1] {d|";
    // "list=lower-alpha/1/1" then ".../1/2" shows that the type=a list starts its own count
    // instead of continuing after "two".
    QTest::newRow("numbered")
        << "<ol><li>one</li><li>two</li></ol><ol type=a><li>x</li><li>y</li></ol>"
           "<ol type=I><li>p</li></ol>"
        << "[after=12 list=decimal/1/2] {two|font=DejaVu Sans pt=12}\n[before=12 "
           "list=lower-alpha/1/1] {x|font=DejaVu Sans pt=12}\n[after=12 list=lower-alpha/1/2] "
           "{y|font=DejaVu Sans pt=12}\n[before=12 after=12 list=upper-roman/1/1] {p|";
    // The inner list is at level 2 ("circle/2/1"), so nesting depth has to survive the write and
    // the read.
    QTest::newRow("nested list") << "<ul><li>a<ul type=circle><li>b</li></ul></li></ul>"
                                 << "list=disc/1/1] {a|font=DejaVu Sans pt=12}\n[list=circle/2/1] {b|";
    // "mark" is how the description shows an empty paragraph. Here it is the empty block Qt puts
    // after a table, between the table and "after".
    QTest::newRow("table")
        << "<p>before</p><table border=1><tr><td>a</td><td><b>b</b></td></tr>"
           "<tr><td>c</td><td>d<br>e</td></tr></table><p>after</p>"
        << "table 2x2\ncell 0,0: [] {a|font=DejaVu Sans pt=12}\ncell 0,1: [] {b|font=DejaVu Sans "
           "pt=12 b}\ncell 1,0: [] {c|font=DejaVu Sans pt=12}\ncell 1,1: [] {d<br>e|font=DejaVu "
           "Sans pt=12}\n[] {mark|font=DejaVu Sans pt=12}\n[before=12 after=12] {after|";
    // width=80 height=60 doubles the 40x30 picture. The description shows natural size, shown size
    // and pixel hash, so all three must come back.
    QTest::newRow("picture scaled") << "<p>before<img src=\"pic.png\" width=80 height=60>after</p>"
                                    << "{before|font=DejaVu Sans pt=12}{picture 40x30 shown 80x60 ";
    // "shown 0x0" means no size was asked for. The writer and reader have to keep it unset rather
    // than store the natural 40x30.
    QTest::newRow("picture natural size") << "<p><img src=\"pic.png\"></p>"
                                          << "{picture 40x30 shown 0x0 ";
    QTest::newRow("chinese") << "<p>中文日记，今天天气很好。€ 😀 ©</p>"
                             << "{中文日记，今天天气很好。€ 😀 ©|font=DejaVu Sans pt=12}";
    // white-space:pre keeps the backslash, braces and tab literal. All three are RTF syntax and
    // must be escaped on writing.
    QTest::newRow("escapes and breaks")
        << "<p style=\"white-space:pre\">a\\b {c} d\te</p><p>f<br>g</p>"
        << "{a\\b {c} d<tab>e|font=DejaVu Sans pt=12}\n[before=12 after=12] {f<br>g|";
    // The href contains &amp;, which Qt decodes to "&" before it reaches the writer, so the
    // expected link holds a plain "&".
    QTest::newRow("link")
        << "<p><a href=\"https://example.com/x?a=1&amp;b=2\">site</a> text</p>"
        << "{site|font=DejaVu Sans pt=12 u color=#0000ff link=https://example.com/x?a=1&b=2}";
    // Plain text with two blank lines gives four paragraphs. The two empty ones show as "mark" and
    // must not merge or vanish.
    QTest::newRow("empty paragraphs") << "a\n\n\nb"
                                      << "[] {a|font=DejaVu Sans pt=12}\n[] {mark|font=DejaVu Sans "
                                         "pt=12}\n[] {mark|font=DejaVu Sans pt=12}\n[] {b|";
}

// Every format survives writing and reading back: the document reads back as it was written.
void TestRtfCodec::roundTrip()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QTextDocument original;
    prepare(original);
    // Plain-text rows go through setPlainText, so HTML paragraph margins are absent and the
    // description starts with "[]".
    if (html.startsWith(QLatin1Char('<')))
        original.setHtml(html);
    else
        original.setPlainText(html);
    // The true argument appears to select the description used for round trips. The same flag is
    // passed for the copy so the two texts are comparable.
    const QString before = DocumentDescription(original, true).text();
    // Checks the source itself first, so a failing row tells whether Qt parsed the HTML
    // differently or the codec lost something.
    QVERIFY2(before.contains(shown), qPrintable(before));

    const QByteArray rtf = RtfWriter::write(original);
    // ASCII output is required of every row, including the CJK and emoji ones.
    QVERIFY(isAscii(rtf));
    QTextDocument copy;
    // The copy also needs the default font. Fragments that read back without an explicit font then
    // show the same default as the original.
    prepare(copy);
    QString error;
    QVERIFY2(RtfReader::read(rtf, copy, &error), qPrintable(error));
    QCOMPARE(DocumentDescription(copy, true).text(), before);
    // Reading must leave the document unmodified, just as after a fresh load.
    QVERIFY(!copy.isModified());
}

// An empty line the user typed in a large size stays that high.
void TestRtfCodec::emptyLineKeepsItsSize()
{
    QTextDocument original;
    prepare(original);
    QTextCursor cursor(&original);
    // Only the size is set. The font family stays the document default, so the expected text shows
    // pt=20 without another family.
    QTextCharFormat large;
    large.setFontPointSize(20);
    cursor.insertText(QStringLiteral("a"));
    // The empty middle paragraph takes the 20 pt format through insertBlock's char format. With no
    // text in it, only the block's own char format records the size, and the writer must carry
    // that over.
    cursor.insertBlock(QTextBlockFormat(), large);
    // Resets to a default char format, so "b" and the paragraph after the large line carry no
    // explicit size.
    cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    cursor.insertText(QStringLiteral("b"));

    QTextDocument copy;
    prepare(copy);
    QVERIFY(RtfReader::read(RtfWriter::write(original), copy, nullptr));
    // The descriptions here are made without the round-trip flag and show "font=DejaVu Sans"
    // without pt=12. Only the empty line's pt=20 shows that the size survived.
    QCOMPARE(
        DocumentDescription(copy).text(),
        QStringLiteral("[] {a|font=DejaVu Sans}\n[] {mark|font=DejaVu Sans pt=20}\n[] {b|font=DejaVu Sans}"));
}

// RTF tables here are one level deep: a table inside a cell keeps its text, as paragraphs of the cell.
void TestRtfCodec::tableInsideCell()
{
    QTextDocument original;
    prepare(original);
    QTextCursor cursor(&original);
    // A fresh document's cursor is in its single empty block, so inserting the table leaves that
    // block before it. This is the first "mark" in the expected text.
    QTextTable* outer = cursor.insertTable(1, 2);
    cursor = outer->cellAt(0, 0).firstCursorPosition();
    cursor.insertText(QStringLiteral("before"));
    // Inserted after "before" inside cell 0,0, so the inner table sits in that cell's text flow.
    QTextTable* inner = cursor.insertTable(1, 2);
    inner->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("x"));
    inner->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("y"));
    outer->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("z"));

    QTextDocument copy;
    prepare(copy);
    // The inner cells come back as paragraphs x and y in cell 0,0, joined by " / ", followed by
    // the empty block Qt left after the inner table. The outer table also gains border=1 on
    // reading.
    QCOMPARE(readBack(RtfWriter::write(original), copy),
             QStringLiteral(
                 "[] {mark|font=DejaVu Sans}\ntable 1x2 border=1\ncell 0,0: [] {before|font=DejaVu Sans} / "
                 "[] {x|font=DejaVu Sans} / [] {y|font=DejaVu Sans} / [] {mark|font=DejaVu Sans}\n"
                 "cell 0,1: [] {z|font=DejaVu Sans}\n[] {mark|font=DejaVu Sans}"));
}

// A reader that knows no Unicode takes the GBK bytes after each \\u: they read as the same text.
void TestRtfCodec::gbkFallbackAlone()
{
    QTextDocument original;
    prepare(original);
    // The Liberation Serif span carries Chinese text, which makes the writer give that font a GBK
    // charset in the font table.
    original.setHtml(
        QStringLiteral("<p>中文日记 café，<span style=\"font-family:'Liberation Serif'\">宋体</span></p>"));
    QString rtf = QString::fromLatin1(RtfWriter::write(original));
    rtf.remove(QRegularExpression(QStringLiteral("\\\\u-?[0-9]+")));
    QVERIFY(!rtf.contains(QStringLiteral("\\u2")));
    QTextDocument copy;
    prepare(copy);
    // "café" still reads right, so the é fallback must be a byte that reads as é under the western
    // charset the writer chose for that font.
    QCOMPARE(readBack(rtf.toLatin1(), copy),
             QStringLiteral(
                 "[before=12 after=12] {中文日记 café，|font=DejaVu Sans}{宋体|font=Liberation Serif}"));
}

// Each row gives HTML and a byte sequence that must appear in the written RTF.
void TestRtfCodec::writtenText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("GBK fallback after \\u") << "<p>中a</p>"
                                            << "\\uc2\\u20013\\'d6\\'d0a}";
    QTest::newRow("no GBK form: question mark") << "<p>😀中</p>"
                                                << " \\u-10179?\\u-8704?\\uc2\\u20013\\'d6\\'d0}";
    // Backslash and braces are each written as a backslash escape. The leading space ends the
    // preceding control word.
    QTest::newRow("escaped characters") << "<p>\\{}</p>"
                                        << " \\\\\\{\\}}";
    QTest::newRow("Chinese font name in GBK") << "<p><span style=\"font-family:'宋体'\">x</span></p>"
                                              << "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}";
    // The font used for Chinese text gets charset 134, while the default font f0, used only for
    // "a", keeps charset 0.
    QTest::newRow("font carrying Chinese text")
        << "<p>a<span style=\"font-family:'Liberation Serif'\">中</span></p>"
        << "{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}{\\f1\\fnil\\fcharset134 "
           "Liberation Serif;}}";
    QTest::newRow("Latin font") << "<p><span style=\"font-family:'Liberation Serif'\">x</span></p>"
                                << "{\\f1\\fnil\\fcharset0 Liberation Serif;}";
    QTest::newRow("colour table") << "<p><span style=\"color:#ff8000\">x</span></p>"
                                  << "{\\colortbl;\\red255\\green128\\blue0;}";
    QTest::newRow("bullet list text") << "<ul><li>a</li></ul>"
                                      << "\\ls1\\ilvl0{\\listtext \\u8226?\\tab}";
    // The double quotes inside the URL are written as %22. A raw quote would end the HYPERLINK
    // argument early.
    QTest::newRow("quote in a link")
        << "<p><a href='https://example.org/?q=\"x\"'>q</a></p>"
        << "{\\field{\\*\\fldinst{HYPERLINK \"https://example.org/?q=%22x%22\"}}{\\fldrslt{";
    // The list text is computed per item: the second item of the ordered list is written with
    // "2.".
    QTest::newRow("numbered list text") << "<ol><li>a</li><li>b</li></ol>"
                                        << "\\ls1\\ilvl0{\\listtext 2.\\tab}";
    // \levelnfc0 means decimal numbering. The level's indent is written inside \listlevel.
    QTest::newRow("number after its level")
        << "<ol><li>a</li></ol>"
        << "{\\listlevel\\levelnfc0\\levelnfcn0\\leveljc0\\leveljcn0\\levelfollow0"
           "\\levelstartat1{\\leveltext\\'02\\'01.;}{\\levelnumbers\\'01;}\\fi-360\\li1200}";
    // picw/pich hold the natural 40x30 pixels. picwgoal/pichgoal hold the shown 80x60 in twips: 80
    // px at 96 dpi is 80/96 inch, times 1440 twips, giving 1200, and 60 px gives 900. The hex data
    // starts on a new line.
    QTest::newRow("picture size in twips")
        << "<p><img src=\"pic.png\" width=80 height=60></p>"
        << "{\\*\\shppict{\\pict\\pngblip\\picw40\\pich30\\picwgoal1200\\pichgoal900\n"
           "89504e47";
}

// The bytes written are what other readers rely on: Unicode with a GBK fallback, GBK font names,
// the colour table, list texts and picture sizes.
void TestRtfCodec::writtenText()
{
    QFETCH(QString, html);
    QFETCH(QString, expected);
    QTextDocument document;
    prepare(document);
    document.setHtml(html);
    const QByteArray rtf = RtfWriter::write(document);
    // Puts the whole RTF into the failure message, so a mismatch shows what was written instead.
    QVERIFY2(rtf.contains(expected.toLatin1()), rtf.constData());
    QVERIFY(rtf.startsWith("{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset"));
}

// RTF written by hand in the ways other editors write it, each with the exact description the
// reader must produce. Lengths are in twips, and the description shows them in pixels at 96 dpi:
// 1440 twips to the inch, 15 twips to the pixel.
void TestRtfCodec::reading_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    // \fs counts half-points, so \fs20 reads as pt=10. The font name and the text are both GBK
    // bytes under charset 134.
    QTest::newRow("GBK bytes") << QByteArray(
                                      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                                      "\\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs20 \\'d6\\'d0\\'ce\\'c4abc\\par}")
                               << "[] {中文abc|font=宋体 pt=10}";
    // Without a font table, \ansicpg936 alone decides that \' bytes are GBK.
    QTest::newRow("GBK from the code page alone")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c8\\'d5\\'bc\\'c7}") << "[] {日记}";
    // Font f1 has charset 0, so \'e9 reads as é even though the document code page is 936.
    QTest::newRow("western font keeps its code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 A;}{\\f1\\fcharset0 B;}}"
                      "\\f1 caf\\'e9}")
        << "[] {café|font=B}";
    QTest::newRow("uc2 skips two bytes") << QByteArray("{\\rtf1\\uc2\\u20013\\'d6\\'d0x}") << "[] {中x}";
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0\\u20013 x}") << "[] {中x}";
    QTest::newRow("skip ends with the group") << QByteArray("{\\rtf1{\\uc3\\u20013}ab}") << "[] {中ab}";
    QTest::newRow("a control word counts as one")
        << QByteArray("{\\rtf1\\u20013\\'3f\\u25991\\tab x}") << "[] {中文x}";
    // The two negative values are the high and low surrogate halves as signed 16-bit numbers. The
    // reader has to join them into one character.
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << "[] {😀}";
    // \~ reads as a no-break space. \emdash, \lquote and \rquote read as their typographic
    // characters, \line as a line break and \tab as a tab.
    QTest::newRow("escapes and symbols")
        << QByteArray("{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\emdash g\\lquote h\\rquote}")
        << "[] {a\\b{c}<tab>d<br>e\u00a0f\u2014g\u2018h\u2019}";
    // Header destinations, destinations marked \* and \header must all produce no text. The font
    // table still makes Arial the font of "visible".
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator Writer;}{\\info{\\title T}{\\author A}}"
                      "{\\stylesheet{\\s0 Normal;}}{\\*\\unknownthing hidden}{\\header head}visible}")
        << "[] {visible|font=Arial}";
    // A \pict nested in the font table is not body text and must not be inserted as a picture.
    QTest::newRow("picture outside the text")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial{\\pict\\pngblip 0011};}}x}") << "[] {x|font=Arial}";
    QTest::newRow("trailing par adds no paragraph")
        << QByteArray("{\\rtf1 a\\par b\\par}") << "[] {a}\n[] {b}";
    // Two \par in a row leave a real empty paragraph, unlike a \par at the very end.
    QTest::newRow("empty paragraph kept") << QByteArray("{\\rtf1 a\\par\\par b}") << "[] {a}\n[] \n[] {b}";
    // Traces the twip conversion: \li600 becomes 40 px, \ri300 20, \fi-150 -10, \sb120 8 and
    // \sa240 16. \pard before "y" resets everything but the new \qr.
    QTest::newRow("paragraph properties")
        << QByteArray("{\\rtf1\\pard\\qc\\li600\\ri300\\fi-150\\sb120\\sa240 x\\par\\pard\\qr y\\par}")
        << "[center left=40 right=20 first=-10 before=8 after=16] {x}\n[right] {y}";
    // \sl276 with \slmult1 is 276/240 = 115 %. A negative \sl is an exact height, so 300 twips
    // gives 20 px. A positive \sl without multiple is a minimum, so 360 twips gives 24 px. \sl0
    // sets nothing.
    QTest::newRow("line spacing")
        << QByteArray("{\\rtf1\\pard\\sl276\\slmult1 a\\par\\pard\\sl-300\\slmult0 b\\par\\pard\\sl360 c\\par"
                      "\\pard\\sl0 d\\par}")
        << "[line=115%] {a}\n[line=exactly 20] {b}\n[line=at least 24] {c}\n[] {d}";
    // Colour indexes point into the colour table, where index 0 is the empty "auto" entry. \plain
    // clears the size and every flag, \nosupersub and \sub0 end sub/superscript, and both \cb and
    // \chcbpat set the background.
    QTest::newRow("character properties")
        << QByteArray(
               "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
               "\\b\\i\\ul\\strike\\cf1\\highlight2\\fs36 a\\b0\\i0\\ulnone\\strike0\\cf0\\highlight0 b"
               "\\plain\\super c\\nosupersub\\sub d\\sub0 e{\\cb1 f}{\\chcbpat2 g}}")
        << "[] {a|pt=18 b i u s color=#ff0000 back=#0000ff}{b|pt=18}{c|super}{d|sub}{e}{f|back=#ff0000}"
           "{g|back=#0000ff}";
    // Only the \fldrslt text is shown, taking the URL from the quoted HYPERLINK argument. The text
    // before and after the field stays outside the link.
    QTest::newRow("hyperlink field")
        << QByteArray("{\\rtf1 go {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\"}}{\\fldrslt{\\ul "
                      "here}}} now}")
        << "[] {go }{here|u link=https://example.org/}{ now}";
    // Bullets in the older \pn paragraph-numbering form. The \pntext groups are display text the
    // reader must not copy into the paragraph, and the final \pard ends the list.
    QTest::newRow("WordPad bullets")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil\\fcharset2 Symbol;}}\n"
                      "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
                      "\\fi-720\\li720\\f0 one\\par{\\pntext\\f1\\'B7\\tab}two\\par\\pard plain\\par}")
        << "[left=8 list=disc/1/1] {one|font=Arial}\n[left=8 list=disc/1/2] {two|font=Arial}\n[] "
           "{plain|font=Arial}";
    QTest::newRow("WordPad numbers")
        << QByteArray("{\\rtf1\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnindent0\\pnstart1\\pndec"
                      "{\\pntxta.}}\\fi-360\\li720 a\\par{\\pntext 2.\\tab}b\\par}")
        << "[left=8 list=decimal/1/1] {a}\n[left=8 list=decimal/1/2] {b}";
    // Lists defined in \listtable and linked through \listoverride \ls1. Level 0 is lower-alpha
    // and level 1 square. "z" continues the level 0 count as item 2 after the level 1 item.
    QTest::newRow("list table")
        << QByteArray(
               "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00.;"
               "}"
               "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9642 ?;}{\\levelnumbers;}}"
               "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
               "{\\listtext a.\\tab}\\pard\\ls1\\ilvl0\\li720\\fi-360 x\\par{\\listtext\\u9642 ?\\tab}\\pard"
               "\\ls1\\ilvl1\\li1200\\fi-360 y\\par{\\listtext b.\\tab}\\pard\\ls1\\li720\\fi-360 z\\par}")
        << "[left=8 list=lower-alpha/1/1] {x}\n[list=square/2/1] {y}\n[left=8 list=lower-alpha/1/2] {z}";
    // Charset 2 is the symbol charset. Its bytes are read without the document's 936 code page, so
    // \'b7 becomes the middle dot.
    QTest::newRow("symbol font bytes")
        << QByteArray("{\\rtf1\\ansicpg936{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\f1 \\'b7}x}")
        << "[] {\u00b7|font=Symbol}{x}";
    // The first row's \clbrdrt\brdrs border belongs to the first table only. The second table,
    // separated by paragraph "b", reads as border=0. The leading "[] " is the document's empty
    // first block before the table.
    QTest::newRow("borders belong to their table")
        << QByteArray("{\\rtf1\\trowd\\clbrdrt\\brdrs\\cellx1500\\pard\\intbl a\\cell\\row\\pard b\\par"
                      "\\trowd\\cellx1500\\pard\\intbl c\\cell\\row\\pard d}")
        << "[] \ntable 1x1 border=1\ncell 0,0: [] {a}\n[] {b}\ntable 1x1 border=0\ncell 0,0: [] {c}\n[] {d}";
    // A \par inside a cell makes two paragraphs in that cell ("b / c"). The \intbl row with no
    // text before the first \cell gives an empty cell 1,0.
    QTest::newRow("table rows")
        << QByteArray(
               "{\\rtf1 top\\par\\trowd\\clbrdrt\\brdrs\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\par "
               "c\\cell\\row\\trowd\\cellx1500\\cellx3000\\pard\\intbl\\cell d\\cell\\row\\pard end}")
        << "[] {top}\ntable 2x2 border=1\ncell 0,0: [] {a}\ncell 0,1: [] {b} / [] {c}\ncell 1,0: [] \ncell "
           "1,1: [] "
           "{d}\n"
           "[] {end}";
}

// Files as other editors write them: the words they use read as the same text and look.
void TestRtfCodec::reading()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    // These rows read into a bare document with no prepare, so no default font shows and only
    // fonts the RTF names appear.
    QCOMPARE(readBack(rtf, document), expected);
}

// A JPEG picture is read as the picture it holds, at the size the file asks for.
void TestRtfCodec::jpegPicture()
{
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    // JPEG is lossy, so the expected hash comes from decoding these same bytes, not from
    // testPicture's pixels.
    QVERIFY(testPicture(40, 30).save(&buffer, "JPEG"));
    // \picwgoal1500 and \pichgoal750 are twips: 1500/15 = 100 px and 750/15 = 50 px. The natural
    // 40x30 therefore shows at 100x50, a ratio different from the picture's own.
    const QByteArray rtf =
        "{\\rtf1 a{\\pict\\jpegblip\\picw40\\pich30\\picwgoal1500\\pichgoal750\n" + jpeg.toHex() + "\n}b}";

    QTextDocument document;
    QCOMPARE(
        readBack(rtf, document),
        QStringLiteral("[] {a}{picture 40x30 shown 100x50 %1}{b}").arg(pixelHash(QImage::fromData(jpeg))));
}

// A picture the document names by its file, as an editor may insert it, is written with its data;
// given only a width, its height keeps the proportions.
void TestRtfCodec::pictureFromFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("photo.png"));
    // The picture exists only as a file. The document has no resource under that name, so the
    // writer must load it from the path.
    QVERIFY(testPicture(40, 30).save(path));
    QTextDocument original;
    QTextCursor cursor(&original);
    QTextImageFormat picture;
    picture.setName(path);
    // Only the width is set. The expected shown size is 100 by 30*100/40 = 75, so the height
    // follows the picture's proportions.
    picture.setWidth(100);
    cursor.insertImage(picture);

    QTextDocument copy;
    QCOMPARE(readBack(RtfWriter::write(original), copy),
             QStringLiteral("[] {picture 40x30 shown 100x75 %1}").arg(pixelHash(testPicture(40, 30))));
}

// Fixture files with the full description each must read as.
void TestRtfCodec::fixtures_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("expected");

    // Lengths here such as after=9.3 and left=7.3 are fractional pixels from the twip values in
    // the file. The picture's hash is compared literally.
    QTest::newRow("LibreOffice")
        << "libreoffice-diary.rtf"
        << "[center after=9.3 line=115%] {今天的日记|font=Liberation Serif pt=18 b}\n"
           "[after=9.3 line=115%] {Plain, |font=Liberation Sans}{bold|font=Liberation Sans b}{, "
           "|font=Liberation Sans}{italic|font=Liberation Sans i}{, |font=Liberation "
           "Sans}{underlined|font=Liberation Sans u}{, |font=Liberation Sans}{struck|font=Liberation Sans "
           "s}{, |font=Liberation Sans}{red|font=Liberation Sans color=#ff0000}{, |font=Liberation "
           "Sans}{marked|font=Liberation Sans back=#ffff00}{, x|font=Liberation Sans}{2|font=Liberation Sans "
           "super}{, H|font=Liberation Sans}{2|font=Liberation Sans sub}{O.|font=Liberation Sans}\n"
           "[left=96 after=9.3 line=115%] {缩进的段落，中文文字。|font=DejaVu Serif}\n"
           "[left=7.3 line=115% list=disc/1/1] {第一项|font=DejaVu Serif}\n"
           "[left=7.3 after=9.3 line=115% list=disc/1/2] {second item|font=DejaVu Serif}\n"
           "[left=7.3 line=115% list=decimal/1/1] {one|font=DejaVu Serif}\n"
           "[left=7.3 after=9.3 line=115% list=decimal/1/2] {two|font=DejaVu Serif}\n"
           "table 2x2 border=1\n"
           "cell 0,0: [] {甲|font=DejaVu Serif}\n"
           "cell 0,1: [] {乙|font=DejaVu Serif}\n"
           "cell 1,0: [] {1|font=DejaVu Serif}\n"
           "cell 1,1: [] {2|font=DejaVu Serif}\n"
           "[after=9.3 line=115%] {picture: |font=DejaVu Serif}{picture 40x30 shown 80x60 40dd8e51}\n"
           "[after=9.3 line=115%] {link|font=DejaVu Serif u color=#000080 link=https://example.org/}";
    QTest::newRow("WordPad style")
        << "wordpad-style.rtf"
        << "[center] {今天的日记|font=宋体 pt=16 b}\n"
           "[] {Red text|font=Arial pt=10 color=#ff0000}{ and |font=Arial pt=10}{blue italic|font=Arial "
           "pt=10 i color=#0000ff}{, |font=Arial pt=10}{underlined|font=Arial pt=10 u}{, |font=Arial "
           "pt=10}{struck|font=Arial pt=10 s}{.|font=Arial pt=10}\n"
           "[] {中文|font=宋体 pt=10}{ mixed 中文 unicode|font=Arial pt=10}\n"
           "[left=8 list=disc/1/1] {first|font=Arial pt=10}\n"
           "[left=8 list=disc/1/2] {second|font=Arial pt=10}\n"
           "[left=8 list=decimal/1/1] {one|font=Arial pt=10}\n"
           "[left=8 list=decimal/1/2] {two|font=Arial pt=10}\n"
           "[left=48 right=48 first=24] {indented paragraph|font=Arial pt=10}\n"
           "[right] {H|font=Arial pt=10}{2|font=Arial pt=10 sub}{O x|font=Arial pt=10}{2|font=Arial pt=10 "
           "super}";
}

// Files written by LibreOffice and in WordPad's way read with their look.
void TestRtfCodec::fixtures()
{
    QFETCH(QString, file);
    QFETCH(QString, expected);
    // The directory comes from the FENWYX_RTF_FIXTURES macro joined with "/".
    QFile input(QStringLiteral(FENWYX_RTF_FIXTURES "/") + file);
    QVERIFY(input.open(QIODevice::ReadOnly));
    QTextDocument document;
    QCOMPARE(readBack(input.readAll(), document), expected);
}

// Each row says whether the input must be read or refused. For refused input, "expected" holds the
// exact user message; for read input, the description of what was read.
void TestRtfCodec::damaged_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("expected"); // the message, or what was read

    const QString notRtf = QStringLiteral("文件不是RTF格式");
    QTest::newRow("empty") << QByteArray() << false << notRtf;
    QTest::newRow("plain text") << QByteArray("hello") << false << notRtf;
    QTest::newRow("HTML") << QByteArray("<html><body>x</body></html>") << false << notRtf;
    QTest::newRow("brace without rtf") << QByteArray("{\\b x}") << false << notRtf;
    // Unclosed groups at the end of input count as closed. The bold of the open group still
    // applies to "def".
    QTest::newRow("missing closing braces") << QByteArray("{\\rtf1 abc{\\b def") << true << "[] {abc}{def|b}";
    // Text after the brace that closes the outer group is ignored, not appended.
    QTest::newRow("extra closing brace") << QByteArray("{\\rtf1 abc}}def") << true << "[] {abc}";
    // 100 000 opening braces go far past the 200-level bound and must be refused, not followed by
    // recursion or a growing stack.
    QTest::newRow("deep nesting") << QByteArray("{\\rtf1 ") + QByteArray(100000, '{') << false
                                  << "文件已损坏：括号嵌套超过200层";
    // The outer group plus 198 nested ones is 199 levels, still within the bound, so a limit that
    // is off by one would show here.
    QTest::newRow("nesting within the bound")
        << QByteArray("{\\rtf1") + QByteArray(198, '{') + "x" + QByteArray(198, '}') + "}" << true
        << "[] {x}";
    // Truncated or undecodable picture data is dropped without an error, and the surrounding text
    // is kept.
    QTest::newRow("truncated picture")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 89504e470d0a1a0a0000") << true << "[] {a}";
    QTest::newRow("picture with damaged data")
        << QByteArray("{\\rtf1 a{\\pict\\pngblip 0011223344}b}") << true << "[] {ab}";
    QTest::newRow("picture of unknown kind")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0100090000}b}") << true << "[] {ab}";
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs999999999 a\\fs-5 b\\li99999999999\\fi-99999999999\\cf99999\\f77777 "
                      "c\\u99999999999?d\\uc999999999\\u20013 123456789\\par}")
        << true << "[left=2112 first=-2112] {a|pt=1638}{bcd中9|pt=1}";
    // A \bin length beyond the end of input consumes what is left, so only "a" is read.
    QTest::newRow("binary longer than the file")
        << QByteArray("{\\rtf1 a\\bin999999999 xyz}") << true << "[] {a}";
    // \bin3 takes the next three bytes " {}" as data. Those braces must not open or close groups,
    // and "b" is read after the \b control word.
    QTest::newRow("braces inside binary") << QByteArray("{\\rtf1 a\\bin3 {}\\b}") << true << "[] {ab}";
    // An escape cut short or holding non-hex characters must not throw. In the invalid case the
    // "zz" is kept as text.
    QTest::newRow("cut inside a hex escape") << QByteArray("{\\rtf1 ab\\'c") << true << "[] {ab}";
    QTest::newRow("invalid hex escape") << QByteArray("{\\rtf1 a\\'zzb}") << true << "[] {azzb}";
    QTest::newRow("backslash at the end") << QByteArray("{\\rtf1 a\\") << true << "[] {a}";
    // An unknown code page keeps reading, and \'e9 still comes out as é.
    QTest::newRow("unknown code page")
        << QByteArray("{\\rtf1\\ansicpg99999 caf\\'e9}") << true << "[] {café}";

    // 201 rows of 50 cells is 10 050 cells, just over the 10 000-cell bound.
    QByteArray cells = "{\\rtf1";
    for (int row = 0; row < 201; ++row) {
        cells += "\\trowd";
        for (int c = 1; c <= 50; ++c)
            cells += "\\cellx" + QByteArray::number(c * 100);
        cells += "\\pard\\intbl";
        for (int c = 1; c <= 50; ++c)
            cells += " x\\cell";
        cells += "\\row\n";
    }
    QTest::newRow("too many table cells") << cells + "}" << false << "文件已损坏：表格超过10000个单元格";
    // 1 000 001 colour-table entries, one more than the million-entry bound.
    QTest::newRow("too many entries") << QByteArray("{\\rtf1{\\colortbl") + QByteArray(1000001, ';') + "}x}"
                                      << false << "文件过大（内容超过100万项），不能读取";
    // 64 MiB of text plus the header makes the input just larger than the 64 MB bound.
    QTest::newRow("too big") << QByteArray("{\\rtf1 ") + QByteArray(64 * 1024 * 1024, 'x') + "}" << false
                             << "文件过大（超过64 MB），不能读取";
    // \bin33554433 is 32 MiB plus one byte of picture data, one byte over the picture bound.
    QTest::newRow("picture data over the bound")
        << QByteArray("{\\rtf1{\\pict\\pngblip\\bin33554433 ") + QByteArray(33554433, 'x') + "}}" << false
        << "文件已损坏：图片数据超过32 MB";
}

// Damaged files never break the reader: it reads what it can, or says in words what is wrong.
void TestRtfCodec::damaged()
{
    QFETCH(QByteArray, rtf);
    QFETCH(bool, readable);
    QFETCH(QString, expected);
    QTextDocument document;
    QString error;
    // The return value, the message and the document must agree: an error is set only when reading
    // fails.
    QCOMPARE(RtfReader::read(rtf, document, &error), readable);
    if (readable) {
        QCOMPARE(DocumentDescription(document).text(), expected);
        QVERIFY(error.isEmpty());
    } else {
        QCOMPARE(error, expected);
        // A refused file must leave nothing behind, not the part read before the problem was
        // found.
        QVERIFY(document.isEmpty());
    }
}

// Reading replaces what the document held; a failed read leaves it empty, never half read.
void TestRtfCodec::documentIsReplacedOrEmptied()
{
    QTextDocument replaced;
    replaced.setPlainText(QStringLiteral("old text\nsecond line"));
    // Reading replaces the earlier two paragraphs completely and leaves the document unmodified.
    QCOMPARE(readBack("{\\rtf1 new}", replaced), QStringLiteral("[] {new}"));
    QVERIFY(!replaced.isModified());

    QTextDocument document;
    prepare(document);
    // The document starts with text and a picture, so the check below shows that failing input
    // clears even content that was there before the read.
    document.setHtml(QStringLiteral("<p>kept <img src=\"pic.png\"></p>"));
    QString error;
    // 1000 braces exceed the 200-level bound, so the read fails partway.
    QVERIFY(!RtfReader::read(QByteArray("{\\rtf1 ") + QByteArray(1000, '{'), document, &error));
    QCOMPARE(error, QStringLiteral("文件已损坏：括号嵌套超过200层"));
    QVERIFY(document.isEmpty());
    // isEmpty alone could pass on a document that still held an empty structure. Comparing the
    // plain text also rules out leftover characters.
    QCOMPARE(document.toPlainText(), QString());
}

// Cut, shuffled and spliced copies of a rich document: each one is read or refused, never more.
void TestRtfCodec::mutatedFilesNeverBreakTheReader()
{
    QTextDocument original;
    prepare(original);
    // The source covers every feature the writer emits (alignment, CJK, colour, superscript, both
    // list kinds, a table, a scaled picture and a link), so mutations hit every kind of construct.
    original.setHtml(QStringLiteral(
        "<p align=center><b>标题</b> <span style=\"color:#ff0000\">red</span> x<sup>2</sup></p>"
        "<ul><li>a</li><li>b</li></ul><ol><li>c</li></ol>"
        "<table border=1><tr><td>1</td><td>2</td></tr></table><p><img src=\"pic.png\" width=80 height=60></p>"
        "<p><a href=\"https://example.org/\">link</a></p>"));
    const QByteArray rtf = RtfWriter::write(original);
    const QByteArray alphabet = "{}\\'*;0123456789abcdef-uclsbinpictrowd ";
    // A fixed seed makes all 400 damaged inputs the same on every run, so a failure can be
    // reproduced.
    QRandomGenerator random(17);
    for (int round = 0; round < 400; ++round) {
        QByteArray damaged = rtf;
        // Round r applies 1 + r % 5 edits, from one to five.
        for (int edit = 0; edit < 1 + round % 5; ++edit) {
            const qsizetype at = random.bounded(damaged.size());
            switch (random.bounded(3)) {
            case 0:
                // Removes 1 to 39 bytes, since the upper bound is exclusive.
                damaged.remove(at, random.bounded(1, 40));
                break;
            case 1:
                damaged.insert(at, alphabet.at(random.bounded(alphabet.size())));
                break;
            default:
                // Keeps at most 8 bytes past the chosen position, which often cuts through a
                // control word or a hex escape.
                damaged.truncate(at + 8);
                break;
            }
        }
        QTextDocument document;
        QString error;
        const bool read = RtfReader::read(damaged, document, &error);
        // Either the read succeeds with no message, or it fails with a message and an empty
        // document. The damaged bytes are printed on failure.
        QVERIFY2(read ? error.isEmpty() : !error.isEmpty() && document.isEmpty(), damaged.constData());
    }
}

// A document of more than a megabyte, Chinese and formatted, comes back whole.
void TestRtfCodec::largeDocument()
{
    QTextDocument original;
    prepare(original);
    QTextCursor cursor(&original);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Each loop writes a Chinese run with digits, a bold run and a plain run, then a new block.
    // This alternates formats and Unicode escapes 6000 times.
    for (int i = 0; i < 6000; ++i) {
        cursor.insertText(QStringLiteral("第%1段：今天记账，买菜花了12.50元。").arg(i));
        cursor.insertText(QStringLiteral("Bold words %1").arg(i), bold);
        // The empty format resets bold. Without it the trailing words would stay bold and the
        // alternation would be lost.
        cursor.insertText(QStringLiteral(" and plain words to the end of the line."), QTextCharFormat());
        cursor.insertBlock();
    }
    const QByteArray rtf = RtfWriter::write(original);
    // Checks that the output really exceeds 1 MiB, so the test exercises reading at that size.
    QVERIFY(rtf.size() > 1024 * 1024);
    QTextDocument copy;
    prepare(copy);
    QString error;
    QVERIFY2(RtfReader::read(rtf, copy, &error), qPrintable(error));
    // 6000 paragraphs plus the empty block left by the last insertBlock make 6001.
    QCOMPARE(copy.blockCount(), 6001);
    QCOMPARE(copy.toPlainText(), original.toPlainText());
    // Text equality alone would miss lost formatting, so the formatted descriptions are compared
    // as well.
    QCOMPARE(DocumentDescription(copy, true).text(), DocumentDescription(original, true).text());
}

// LibreOffice opens what we write with its look: fonts, bold, colours, lists, the table and the
// picture at its size. Needs LibreOffice, which only developers' machines have.
void TestRtfCodec::libreOfficeReadsWrittenFile()
{
    // The test is skipped rather than failed when no soffice executable is on the search path.
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (soffice.isEmpty())
        QSKIP("LibreOffice is not installed");
    QTemporaryDir dir;
    QTextDocument document;
    prepare(document);
    document.setHtml(QStringLiteral(
        "<p align=center><span style=\"font-family:'Liberation Serif'; "
        "font-size:18pt\"><b>今天的日记</b></span></p>"
        "<p><i>italic</i> <u>under</u> <s>struck</s> <span style=\"color:#ff0000\">red</span> "
        "<span style=\"background-color:#ffff00\">marked</span> x<sup>2</sup> H<sub>2</sub>O</p>"
        "<ul><li>第一项</li></ul><ol><li>one</li><li>two</li></ol>"
        "<table border=1><tr><td>甲</td><td>乙</td></tr></table>"
        "<p><img src=\"pic.png\" width=80 height=60></p><p><a href=\"https://example.org/\">link</a></p>"));
    QFile file(dir.filePath(QStringLiteral("entry.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(RtfWriter::write(document));
    file.close();

    QProcess process;
    // A profile inside the temporary directory keeps the conversion away from any existing user
    // profile. --convert-to html writes entry.html, plus picture files, next to the input.
    process.start(soffice, {QStringLiteral("-env:UserInstallation=") +
                                QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(),
                            QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                            QStringLiteral("html"), QStringLiteral("--outdir"), dir.path(), file.fileName()});
    // Allows up to five minutes, since a first headless start with a new profile can be slow.
    QVERIFY(process.waitForFinished(300000));
    QFile html(dir.filePath(QStringLiteral("entry.html")));
    QVERIFY(html.open(QIODevice::ReadOnly));
    const QString page = QString::fromUtf8(html.readAll());
    // Patterns for the exported HTML. Optional runs of tags and whitespace, such as "(<[^>]+>)*",
    // allow extra wrapping markup between the checked tags.
    const char* const looks[] = {
        "<p align=\"center\"[^>]*>\\s*(<[^>]+>)*<font face=\"Liberation Serif\"><font size=\"5\" "
        "style=\"font-size: 18pt\"><b>今天的日记</b>",
        "<i>italic</i>",
        "<u>under</u>",
        "<strike>(<[^>]+>)*struck<",
        "<font color=\"#ff0000\">(<[^>]+>)*red<",
        "<span style=\"background: #ffff00\">marked</span>",
        "<sup>(<[^>]+>)*2<",
        "<sub>(<[^>]+>)*2<",
        "<ul>\\s*<li>(<[^>]+>|\\s)*第一项",
        "<ol>\\s*<li>(<[^>]+>|\\s)*one(<[^>]+>|\\s)*<li>(<[^>]+>|\\s)*two<",
        "<td[^>]*border: 1px solid #000000[^>]*>(<[^>]+>|\\s)*甲<",
        "<img src=\"entry_html_\\w+\\.png\"[^>]* width=\"80\" height=\"60\"",
        "<a href=\"https://example.org/\">(<[^>]+>)*<u>link</u>",
    };
    for (const char* look : looks)
        QVERIFY2(page.contains(QRegularExpression(QString::fromUtf8(look))), look);
    // Exactly one picture must be exported, named after the HTML file.
    const QStringList pictures = QDir(dir.path()).entryList({QStringLiteral("entry_html_*.png")});
    QCOMPARE(pictures.size(), 1);
    const QImage picture(dir.filePath(pictures.first()));
    // The exported file keeps the natural 40x30 pixels, while the HTML asks for 80x60.
    QCOMPARE(picture.size(), QSize(40, 30));
    // (5,5) lies in testPicture's red top-left quarter and (35,25) in its blue bottom-right
    // quarter, so a flipped or scaled picture fails here.
    QCOMPARE(picture.pixelColor(5, 5), QColor(200, 30, 30));
    QCOMPARE(picture.pixelColor(35, 25), QColor(20, 120, 220));
}

QTEST_MAIN(TestRtfCodec)
#include "tst_rtf_codec.moc"
