#include "DocumentDescription.h"
#include "diary/rtf/RtfReader.h"
#include "diary/rtf/RtfWriter.h"

#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace {

QImage testPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height / 2, QColor(200, 30, 30));
    painter.fillRect(width / 2, height / 2, width / 2, height / 2, QColor(20, 120, 220));
    return image;
}

// A document as the diary editor holds it: its own default font and the pictures as resources.
void prepare(QTextDocument& document)
{
    document.setDefaultFont(QFont(QStringLiteral("DejaVu Sans"), 12));
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("pic.png")), testPicture(40, 30));
}

QString readBack(const QByteArray& rtf, QTextDocument& document)
{
    QString error;
    if (!RtfReader::read(rtf, document, &error))
        return QStringLiteral("failed: ") + error;
    return DocumentDescription(document).text();
}

bool isAscii(const QByteArray& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

} // namespace

class TestRtfCodec : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void writtenText_data();
    void writtenText();
    void reading_data();
    void reading();
};

void TestRtfCodec::roundTrip_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("shown");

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
    QTest::newRow("super and subscript")
        << "<p>x<sup>2</sup>H<sub>2</sub>O</p>"
        << "{2|font=DejaVu Sans pt=12 super}{H|font=DejaVu Sans pt=12}{2|font=DejaVu Sans pt=12 sub}";
    QTest::newRow("alignment") << "<p align=center>c</p><p align=right>r</p><p align=justify>j</p>"
                               << "[center before=12 after=12] {c|font=DejaVu Sans pt=12}\n[right before=12 "
                                  "after=12] {r|font=DejaVu Sans pt=12}\n[justify before=12 after=12] {j|";
    QTest::newRow("indents") << "<p style=\"margin-left:40px; margin-right:20px; text-indent:30px; "
                                "margin-top:6px; margin-bottom:12px\">i</p>"
                             << "[left=40 right=20 first=30 before=6 after=12] {i|";
    QTest::newRow("bullets")
        << "<ul><li>a</li><li>b</li></ul><ul type=circle><li>c</li></ul>"
           "<ul type=square><li>d</li></ul>"
        << "[after=12 list=disc/1/2] {b|font=DejaVu Sans pt=12}\n[before=12 after=12 "
           "list=circle/1/1] {c|font=DejaVu Sans pt=12}\n[before=12 after=12 list=square/1/1] {d|";
    QTest::newRow("numbered")
        << "<ol><li>one</li><li>two</li></ol><ol type=a><li>x</li><li>y</li></ol>"
           "<ol type=I><li>p</li></ol>"
        << "[after=12 list=decimal/1/2] {two|font=DejaVu Sans pt=12}\n[before=12 "
           "list=lower-alpha/1/1] {x|font=DejaVu Sans pt=12}\n[after=12 list=lower-alpha/1/2] "
           "{y|font=DejaVu Sans pt=12}\n[before=12 after=12 list=upper-roman/1/1] {p|";
    QTest::newRow("nested list") << "<ul><li>a<ul type=circle><li>b</li></ul></li></ul>"
                                 << "list=disc/1/1] {a|font=DejaVu Sans pt=12}\n[list=circle/2/1] {b|";
    QTest::newRow("table")
        << "<p>before</p><table border=1><tr><td>a</td><td><b>b</b></td></tr>"
           "<tr><td>c</td><td>d<br>e</td></tr></table><p>after</p>"
        << "table 2x2\ncell 0,0: [] {a|font=DejaVu Sans pt=12}\ncell 0,1: [] {b|font=DejaVu Sans "
           "pt=12 b}\ncell 1,0: [] {c|font=DejaVu Sans pt=12}\ncell 1,1: [] {d<br>e|font=DejaVu "
           "Sans pt=12}\n[] \n[before=12 after=12] {after|";
    QTest::newRow("picture scaled") << "<p>before<img src=\"pic.png\" width=80 height=60>after</p>"
                                    << "{before|font=DejaVu Sans pt=12}{picture 40x30 shown 80x60 ";
    QTest::newRow("picture natural size") << "<p><img src=\"pic.png\"></p>"
                                          << "{picture 40x30 shown 0x0 ";
    QTest::newRow("chinese") << "<p>中文日记，今天天气很好。€ 😀 ©</p>"
                             << "{中文日记，今天天气很好。€ 😀 ©|font=DejaVu Sans pt=12}";
    QTest::newRow("escapes and breaks")
        << "<p style=\"white-space:pre\">a\\b {c} d\te</p><p>f<br>g</p>"
        << "{a\\b {c} d<tab>e|font=DejaVu Sans pt=12}\n[before=12 after=12] {f<br>g|";
    QTest::newRow("link")
        << "<p><a href=\"https://example.com/x?a=1&amp;b=2\">site</a> text</p>"
        << "{site|font=DejaVu Sans pt=12 u color=#0000ff link=https://example.com/x?a=1&b=2}";
    QTest::newRow("empty paragraphs") << "a\n\n\nb"
                                      << "[] {a|font=DejaVu Sans pt=12}\n[] \n[] \n[] {b|";
}

// Every format survives writing and reading back: the document reads back as it was written.
void TestRtfCodec::roundTrip()
{
    QFETCH(QString, html);
    QFETCH(QString, shown);
    QTextDocument original;
    prepare(original);
    if (html.startsWith(QLatin1Char('<')))
        original.setHtml(html);
    else
        original.setPlainText(html);
    const QString before = DocumentDescription(original, true).text();
    QVERIFY2(before.contains(shown), qPrintable(before));

    const QByteArray rtf = RtfWriter::write(original);
    QVERIFY(isAscii(rtf));
    QTextDocument copy;
    prepare(copy);
    QString error;
    QVERIFY2(RtfReader::read(rtf, copy, &error), qPrintable(error));
    QCOMPARE(DocumentDescription(copy, true).text(), before);
    QVERIFY(!copy.isModified());
}

void TestRtfCodec::writtenText_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("expected");

    QTest::newRow("GBK fallback after \\u") << "<p>中a</p>"
                                            << "\\uc2\\u20013\\'d6\\'d0a}";
    QTest::newRow("no GBK form: question mark") << "<p>😀中</p>"
                                                << " \\u-10179?\\u-8704?\\uc2\\u20013\\'d6\\'d0}";
    QTest::newRow("escaped characters") << "<p>\\{}</p>"
                                        << " \\\\\\{\\}}";
    QTest::newRow("Chinese font name in GBK") << "<p><span style=\"font-family:'宋体'\">x</span></p>"
                                              << "{\\f1\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}";
    QTest::newRow("Latin font") << "<p><span style=\"font-family:'Liberation Serif'\">x</span></p>"
                                << "{\\f1\\fnil\\fcharset0 Liberation Serif;}";
    QTest::newRow("colour table") << "<p><span style=\"color:#ff8000\">x</span></p>"
                                  << "{\\colortbl;\\red255\\green128\\blue0;}";
    QTest::newRow("bullet list text") << "<ul><li>a</li></ul>"
                                      << "\\ls1\\ilvl0{\\listtext \\u8226?\\tab}";
    QTest::newRow("numbered list text") << "<ol><li>a</li><li>b</li></ol>"
                                        << "\\ls1\\ilvl0{\\listtext 2.\\tab}";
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
    QVERIFY2(rtf.contains(expected.toLatin1()), rtf.constData());
    QVERIFY(rtf.startsWith(
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\uc1\n{\\fonttbl{\\f0\\fnil\\fcharset0 DejaVu Sans;}"));
}

void TestRtfCodec::reading_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("expected");

    QTest::newRow("GBK bytes") << QByteArray(
                                      "{\\rtf1\\ansi\\ansicpg936\\deff0{\\fonttbl{\\f0\\fnil\\fcharset134 "
                                      "\\'cb\\'ce\\'cc\\'e5;}}\\f0\\fs20 \\'d6\\'d0\\'ce\\'c4abc\\par}")
                               << "[] {中文abc|font=宋体 pt=10}";
    QTest::newRow("GBK from the code page alone")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936 \\'c8\\'d5\\'bc\\'c7}") << "[] {日记}";
    QTest::newRow("western font keeps its code page")
        << QByteArray("{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 A;}{\\f1\\fcharset0 B;}}"
                      "\\f1 caf\\'e9}")
        << "[] {café|font=B}";
    QTest::newRow("uc2 skips two bytes") << QByteArray("{\\rtf1\\uc2\\u20013\\'d6\\'d0x}") << "[] {中x}";
    QTest::newRow("uc0 skips nothing") << QByteArray("{\\rtf1\\uc0\\u20013 x}") << "[] {中x}";
    QTest::newRow("skip ends with the group") << QByteArray("{\\rtf1{\\uc3\\u20013}ab}") << "[] {中ab}";
    QTest::newRow("a control word counts as one")
        << QByteArray("{\\rtf1\\u20013\\'3f\\u25991\\tab x}") << "[] {中文x}";
    QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << "[] {😀}";
    QTest::newRow("escapes and symbols")
        << QByteArray("{\\rtf1 a\\\\b\\{c\\}\\tab d\\line e\\~f\\emdash g\\lquote h\\rquote}")
        << "[] {a\\b{c}<tab>d<br>e\u00a0f\u2014g\u2018h\u2019}";
    QTest::newRow("skipped destinations")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator Writer;}{\\info{\\title T}{\\author A}}"
                      "{\\stylesheet{\\s0 Normal;}}{\\*\\unknownthing hidden}{\\header head}visible}")
        << "[] {visible|font=Arial}";
    QTest::newRow("trailing par adds no paragraph")
        << QByteArray("{\\rtf1 a\\par b\\par}") << "[] {a}\n[] {b}";
    QTest::newRow("empty paragraph kept") << QByteArray("{\\rtf1 a\\par\\par b}") << "[] {a}\n[] \n[] {b}";
    QTest::newRow("paragraph properties")
        << QByteArray("{\\rtf1\\pard\\qc\\li600\\ri300\\fi-150\\sb120\\sa240 x\\par\\pard\\qr y\\par}")
        << "[center left=40 right=20 first=-10 before=8 after=16] {x}\n[right] {y}";
    QTest::newRow("character properties")
        << QByteArray(
               "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
               "\\b\\i\\ul\\strike\\cf1\\highlight2\\fs36 a\\b0\\i0\\ulnone\\strike0\\cf0\\highlight0 b"
               "\\plain\\super c\\nosupersub\\sub d\\sub0 e{\\cb1 f}{\\chcbpat2 g}}")
        << "[] {a|pt=18 b i u s color=#ff0000 back=#0000ff}{b|pt=18}{c|super}{d|sub}{e}{f|back=#ff0000}"
           "{g|back=#0000ff}";
    QTest::newRow("hyperlink field")
        << QByteArray("{\\rtf1 go {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/\"}}{\\fldrslt{\\ul "
                      "here}}} now}")
        << "[] {go }{here|u link=https://example.org/}{ now}";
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
    QTest::newRow("list table")
        << QByteArray(
               "{\\rtf1{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc4{\\leveltext\\'02\\'00.;"
               "}"
               "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\u9642 ?;}{\\levelnumbers;}}"
               "\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
               "{\\listtext a.\\tab}\\pard\\ls1\\ilvl0\\li720\\fi-360 x\\par{\\listtext\\u9642 ?\\tab}\\pard"
               "\\ls1\\ilvl1\\li1200\\fi-360 y\\par{\\listtext b.\\tab}\\pard\\ls1\\li720\\fi-360 z\\par}")
        << "[left=8 list=lower-alpha/1/1] {x}\n[list=square/2/1] {y}\n[left=8 list=lower-alpha/1/2] {z}";
    QTest::newRow("table rows")
        << QByteArray(
               "{\\rtf1 top\\par\\trowd\\clbrdrt\\brdrs\\cellx1500\\cellx3000\\pard\\intbl a\\cell b\\par "
               "c\\cell\\row\\trowd\\cellx1500\\cellx3000\\pard\\intbl\\cell d\\cell\\row\\pard end}")
        << "[] {top}\ntable 2x2\ncell 0,0: [] {a}\ncell 0,1: [] {b} / [] {c}\ncell 1,0: [] \ncell 1,1: [] "
           "{d}\n"
           "[] {end}";
}

// Files as other editors write them: the words they use read as the same text and look.
void TestRtfCodec::reading()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, expected);
    QTextDocument document;
    QCOMPARE(readBack(rtf, document), expected);
}

QTEST_MAIN(TestRtfCodec)
#include "tst_rtf_codec.moc"
