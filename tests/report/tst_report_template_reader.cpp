/*
 * Checks the template reader and the Report loader against template files in a scratch folder. A
 * full fixture is read, and its pages, bands, sections, texts and expressions are inspected.
 * Broken or oversized files must fail with a message that names the file in native separators and,
 * for content faults, the line and column. Each test writes or copies a file through TemplateDir,
 * calls ReportTemplateReader::read or Report::load, and then compares the error string or the
 * loaded model. The data-driven pair builds each faulty body in the _data slot and runs one shared
 * read-and-compare in faultsNameTheLine.
 */
#include "TemplateDir.h"
#include "data/report/Report.h"
#include "data/report/ReportTable.h"
#include "data/report/ReportTemplateReader.h"

#include <QDir>
#include <QTest>

// Loading templates: what a good one holds, and what a bad one tells the user.
class ReportTemplateReaderTest : public QObject
{
    Q_OBJECT
private:
    static QString wrapPage(const QString& inner)
    {
        return QStringLiteral("<report>\n<page>\n") + inner + QStringLiteral("\n</page>\n</report>\n");
    }

private slots:
    void readsAFullTemplate()
    {
        TemplateDir dir;
        const QString path = dir.path(QStringLiteral("full.fr3"));
        // The fixture is copied into the scratch folder rather than read in place, so its relative
        // background path resolves next to the copy; the background check below expects that
        // folder plus pictures/bg.svg.
        QVERIFY(QFile::copy(QStringLiteral(FENWYX_REPORT_FIXTURES "/full.fr3"), path));
        ReportTemplate report;
        QString error;
        QVERIFY2(ReportTemplateReader::read(path, &report, &error), qPrintable(error));
        QCOMPARE(report.pages().size(), 2);
        // path() holds the absolute form of the path that was read, not the string passed in.
        QCOMPARE(report.path(), QFileInfo(path).absoluteFilePath());

        const ReportPage& first = report.pages().at(0);
        QCOMPARE(first.name, QStringLiteral("page1"));
        QCOMPARE(first.paperSize(), QSizeF(210, 297));
        // QMarginsF takes left, top, right and bottom, so the template's four margins come back in
        // that order.
        QCOMPARE(first.margins, QMarginsF(20, 15, 25, 10));
        QCOMPARE(first.background, QDir::cleanPath(QFileInfo(path).absolutePath() + "/pictures/bg.svg"));
        QVERIFY(!first.backgroundVisible);
        // Only the report title and page footer bands exist on this page; absent bands are null,
        // which is why they are tested as pointers.
        QVERIFY(first.reportTitle && first.pageFooter && !first.pageHeader && !first.reportSummary);
        QCOMPARE(first.reportTitle->height, 20.0);
        QCOMPARE(first.reportTitle->lines.size(), 1);
        QCOMPARE(first.reportTitle->lines.first().line, QLineF(0, 16, 170, 16));
        QCOMPARE(first.reportTitle->lines.first().style, Qt::DotLine);
        QCOMPARE(first.reportTitle->lines.first().width, 0.6);

        QCOMPARE(first.sections.size(), 1);
        const ReportSection& section = first.sections.first();
        QCOMPARE(section.dataset, QStringLiteral("frxDBDataset3"));
        QVERIFY(section.header && section.header->reprint);
        QVERIFY(section.groupHeader && section.groupFooter && section.footer);
        // The group condition is an expression over dataset fields; evaluating it with a one-row
        // table bound under the section's dataset name shows that it yields str1 of the current
        // row.
        ReportTable rows({QStringLiteral("str1")});
        rows.appendRow({QStringLiteral("家庭")});
        const ReportDatasets datasets{{QStringLiteral("frxDBDataset3"), &rows}};
        ReportContext context;
        context.datasets = &datasets;
        QCOMPARE(section.groupCondition.evaluate(context), QVariant(QStringLiteral("家庭")));
        const ReportText& caption = section.header->texts.first();
        // Frame sides are bit flags combined with |; the group footer's All is compared as an int.
        QCOMPARE(caption.frame.sides, ReportFrame::Left | ReportFrame::Bottom);
        QCOMPARE(caption.frame.style, Qt::DotLine);
        QCOMPARE(caption.fill, QColor(0xee, 0xf2, 0xf5));
        QCOMPARE(caption.text(), QStringLiteral("人员"));
        QCOMPARE(caption.font.families,
                 QStringList({QStringLiteral("Noto Sans CJK SC"), QStringLiteral("WenQuanYi Micro Hei")}));
        QCOMPARE(caption.font.pointSize, 10.5);
        QVERIFY(!caption.font.bold);
        QCOMPARE(section.groupFooter->texts.first().frame.sides, int(ReportFrame::All));

        // findText returns a pointer, null when no text has that name, as the memo14 check shows.
        ReportText* amount = report.findText(QStringLiteral("MEMOAMOUNT"));
        QVERIFY(amount);
        QCOMPARE(amount->rect, QRectF(62, 0, 36, 7));
        QCOMPARE(amount->alignment, Qt::AlignRight | Qt::AlignBottom);
        QCOMPARE(amount->format.kind(), ReportFormat::Kind::Money);
        QVERIFY(amount->wordWrap);

        ReportText* title = report.findText(QStringLiteral("memo13"));
        QVERIFY(title);
        QCOMPARE(title->font.pointSize, 16.0);
        QVERIFY(title->font.bold);
        QCOMPARE(title->alignment, Qt::AlignHCenter | Qt::AlignVCenter);
        QVERIFY(!report.findText(QStringLiteral("memo14")));
        QVERIFY(report.usesTotalPages());

        const ReportPage& second = report.pages().at(1);
        QCOMPARE(second.name, QStringLiteral("page2"));
        // Width and height are swapped relative to the first page, so page2 is landscape.
        QCOMPARE(second.paperSize(), QSizeF(297, 210));
        QCOMPARE(second.margins, QMarginsF(5, 5, 5, 5));
        QVERIFY(second.background.isEmpty());
        // The lookup uses Page2 for a page named page2, so page names match without regard to
        // case, and the pointer returned points into pages() itself.
        QCOMPARE(report.findPage(QStringLiteral("Page2")), &report.pages()[1]);
    }

    void missingFileIsNamed()
    {
        TemplateDir dir;
        // The file is never written, so read() must fail and name the path with native separators.
        const QString path = dir.path(QStringLiteral("reportRi.fr3"));
        ReportTemplate report;
        QString error;
        QVERIFY(!ReportTemplateReader::read(path, &report, &error));
        QCOMPARE(error, QStringLiteral("报表模板 %1 不存在").arg(QDir::toNativeSeparators(path)));
    }

    void malformedXmlNamesFileLineAndColumn()
    {
        TemplateDir dir;
        const QString path = dir.write(
            QStringLiteral("broken.fr3"),
            QStringLiteral("<report>\n  <page>\n    <reportTitle height=\"5\">\n  </page>\n</report>\n"));
        ReportTemplate report;
        QString error;
        QVERIFY(!ReportTemplateReader::read(path, &report, &error));
        // Only the prefix is compared, because the wording after the colon comes from the XML
        // parser.
        QVERIFY2(error.startsWith(QStringLiteral("报表模板 %1 格式错误（第 4 行，第 9 列）：")
                                      .arg(QDir::toNativeSeparators(path))),
                 qPrintable(error));
    }

    // Each row holds a template body and the message expected after the file-name prefix. Columns
    // point at the end of the start tag being read, not at the attribute at fault: <pageFooter/>
    // is 13 characters, so its missing height is reported at column 13, and <reportTitle
    // height="abc"/> at column 27.
    void faultsNameTheLine_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<QString>("expected");
        QTest::newRow("root") << "<page/>"
                              << "第 1 行第 7 列有错误：根元素应为 <report>，而不是 <page>";
        QTest::newRow("no page") << "<report>\n</report>"
                                 << "第 2 行第 9 列有错误：模板没有页面";
        QTest::newRow("unknown element")
            << wrapPage("<foo/>") << "第 3 行第 6 列有错误：<page> 中不能有 <foo>";
        QTest::newRow("unknown attribute")
            << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" width=\"9\" height=\"9\" "
                        "colour=\"red\"/>\n</reportTitle>")
            << "第 4 行第 58 列有错误：<text> 没有属性 colour";
        QTest::newRow("bad number") << wrapPage("<reportTitle height=\"abc\"/>")
                                    << "第 3 行第 27 列有错误：属性 height 的值“abc”不是非负的数字";
        QTest::newRow("missing height")
            << wrapPage("<pageFooter/>") << "第 3 行第 13 列有错误：<pageFooter> 缺少属性 height";
        QTest::newRow("band twice") << wrapPage("<pageFooter height=\"5\"/>\n<pageFooter height=\"5\"/>")
                                    << "第 4 行第 24 列有错误：<pageFooter> 只能出现一次";
        // The expression fault is reported at column 44, the end of the <text> start tag, where
        // the text's content begins.
        QTest::newRow("bad expression")
            << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" width=\"9\" "
                        "height=\"9\">合计 [SUM(1]</text>\n</reportTitle>")
            << "第 4 行第 44 列有错误：表达式 [SUM(1] 有错误：SUM 缺少“)”（位置 6）";
        QTest::newRow("bad format") << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" "
                                                "width=\"9\" height=\"9\" format=\"%q\"/>\n</reportTitle>")
                                    << "第 4 行第 57 列有错误：显示格式“%q”无效";
        QTest::newRow("bad colour") << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" "
                                                "width=\"9\" height=\"9\" fill=\"greyish\"/>\n</reportTitle>")
                                    << "第 4 行第 60 列有错误：属性 fill 的值“greyish”不是颜色";
        QTest::newRow("no master data")
            << wrapPage("<data dataset=\"frxDBDataset4\">\n<header height=\"5\"/>\n</data>")
            << "第 3 行第 30 列有错误：<data> 缺少 <masterData>";
        QTest::newRow("group footer alone")
            << wrapPage("<data dataset=\"frxDBDataset4\">\n<masterData height=\"5\"/>\n<groupFooter "
                        "height=\"5\"/>\n</data>")
            << "第 3 行第 30 列有错误：<groupFooter> 需要与 <groupHeader> 一起使用";
        QTest::newRow("group without condition")
            << wrapPage("<data dataset=\"frxDBDataset4\">\n<groupHeader height=\"5\"/>\n<masterData "
                        "height=\"5\"/>\n</data>")
            << "第 4 行第 25 列有错误：分组条件 condition 有错误：表达式不完整（位置 1）";
        // memo13 and Memo13 collide, so text names are compared without regard to case; the second
        // text is the one at fault.
        QTest::newRow("duplicate name")
            << wrapPage(
                   "<reportTitle height=\"9\">\n<text name=\"memo13\" left=\"0\" top=\"0\" width=\"9\" "
                   "height=\"9\"/>\n"
                   "<text name=\"Memo13\" left=\"0\" top=\"0\" width=\"9\" height=\"9\"/>\n</reportTitle>")
            << "第 5 行第 59 列有错误：名称 Memo13 重复";
        QTest::newRow("bad align")
            << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" width=\"9\" height=\"9\" "
                        "align=\"middle\"/>\n</reportTitle>")
            << "第 4 行第 60 列有错误：属性 align 的值“middle”应为 left、center 或 right";
        const auto text = [](const QString& attributes) {
            return wrapPage(
                QStringLiteral("<reportTitle height=\"9\">\n<text %1/>\n</reportTitle>").arg(attributes));
        };
        // Non-finite values split by sign: nan, NaN and -inf fail the non-negative check, while
        // inf and 1e300 pass it and hit the upper limit of 10000 instead.
        QTest::newRow("nan height") << wrapPage("<reportTitle height=\"nan\"/>")
                                    << "第 3 行第 27 列有错误：属性 height 的值“nan”不是非负的数字";
        QTest::newRow("infinite width") << text("left=\"0\" top=\"0\" width=\"inf\" height=\"9\"")
                                        << "第 4 行第 47 列有错误：属性 width 的值“inf”超过上限 10000";
        QTest::newRow("nan position") << text("left=\"NaN\" top=\"0\" width=\"9\" height=\"9\"")
                                      << "第 4 行第 47 列有错误：属性 left 的值“NaN”不是非负的数字";
        QTest::newRow("nan font size") << text("left=\"0\" top=\"0\" width=\"9\" height=\"9\" size=\"nan\"")
                                       << "第 4 行第 56 列有错误：属性 size 的值“nan”不是非负的数字";
        QTest::newRow("huge font size")
            << text("left=\"0\" top=\"0\" width=\"9\" height=\"9\" size=\"1e300\"")
            << "第 4 行第 58 列有错误：属性 size 的值“1e300”超过上限 10000";
        QTest::newRow("infinite default font size")
            << "<report size=\"-inf\">\n<page/>\n</report>"
            << "第 1 行第 20 列有错误：属性 size 的值“-inf”不是非负的数字";
        QTest::newRow("infinite line width")
            << wrapPage("<reportTitle height=\"9\">\n<line x1=\"0\" y1=\"0\" x2=\"9\" y2=\"0\" "
                        "width=\"inf\"/>\n</reportTitle>")
            << "第 4 行第 47 列有错误：属性 width 的值“inf”超过上限 10000";
        // margins holds four numbers in one attribute; a single nan makes the whole value fail as
        // millimetres.
        QTest::newRow("nan margins") << "<report>\n<page margins=\"10 nan 10 10\"/>\n</report>"
                                     << "第 2 行第 30 列有错误：属性 margins 的值“10 nan 10 10”不是毫米数";
        // 100000 nested elements inside a text, and 100000 nested pages, both fail at the first
        // nested tag (column 47 is the end of the first <b>), so the error comes before the reader
        // reaches the deeper nesting.
        QTest::newRow("deep elements in a text")
            << wrapPage("<reportTitle height=\"9\">\n<text left=\"0\" top=\"0\" width=\"9\" height=\"9\">" +
                        QStringLiteral("<b>").repeated(100000) + QStringLiteral("</b>").repeated(100000) +
                        "</text>\n</reportTitle>")
            << "第 4 行第 47 列有错误：<text> 中不能有元素";
        QTest::newRow("deep elements in a page") << wrapPage(QStringLiteral("<page>").repeated(100000) +
                                                             QStringLiteral("</page>").repeated(100000))
                                                 << "第 3 行第 6 列有错误：<page> 中不能有 <page>";
    }

    void faultsNameTheLine()
    {
        QFETCH(QString, xml);
        QFETCH(QString, expected);
        TemplateDir dir;
        // Every row writes the same file name into a fresh TemplateDir, so the expected prefix
        // differs only by folder.
        const QString path = dir.write(QStringLiteral("bad.fr3"), xml);
        ReportTemplate report;
        QString error;
        QVERIFY(!ReportTemplateReader::read(path, &report, &error));
        // The whole message is compared: the prefix with the native path and a trailing space,
        // then the row's text.
        QCOMPARE(error, QStringLiteral("报表模板 %1 ").arg(QDir::toNativeSeparators(path)) + expected);
    }

    // A well-formed template padded far beyond any real one is not read at all.
    void refusesAnOversizedFile()
    {
        TemplateDir dir;
        // 4 × 1024 × 1024 = 4,194,304 spaces follow a valid template, so only the file's size can
        // cause the failure.
        const QString path =
            dir.write(QStringLiteral("big.fr3"), wrapPage(QString()) + QString(4 * 1024 * 1024, ' '));
        ReportTemplate report;
        QString error;
        QVERIFY(!ReportTemplateReader::read(path, &report, &error));
        QCOMPARE(error,
                 QStringLiteral("报表模板 %1 过大，不是有效的模板").arg(QDir::toNativeSeparators(path)));
    }

    // The program shows the text it gets; a failed load leaves nothing of an earlier template.
    void reportLoadFailureLeavesItEmpty()
    {
        TemplateDir dir;
        const QString good =
            dir.write(QStringLiteral("good.fr3"),
                      wrapPage(QStringLiteral("<reportTitle height=\"9\"><text name=\"memo13\" left=\"0\" "
                                              "top=\"0\" width=\"90\" height=\"9\"/></reportTitle>")));
        Report report;
        QVERIFY(report.load(good));
        QVERIFY(report.isLoaded());
        // Filling and preparing the good template first gives the later failed load some earlier
        // state that it must discard.
        QVERIFY(report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(2015年3月)预算报表")));
        report.prepare();
        QCOMPARE(report.pageCount(), 1);

        // A missing file is loaded after a good one, and every query below must then behave as if
        // nothing had been loaded.
        QVERIFY(!report.load(dir.path(QStringLiteral("none.fr3"))));
        QCOMPARE(report.errorString(),
                 QStringLiteral("报表模板 %1 不存在")
                     .arg(QDir::toNativeSeparators(dir.path(QStringLiteral("none.fr3")))));
        QVERIFY(!report.isLoaded());
        QCOMPARE(report.pageCount(), 0);
        QVERIFY(!report.findText(QStringLiteral("memo13")));
        QVERIFY(!report.setText(QStringLiteral("memo13"), QStringLiteral("x")));
        QVERIFY(!report.setBackgroundVisible(QStringLiteral("page1"), false));
        // prepare() on the unloaded report yields no pages rather than reusing the earlier layout.
        report.prepare();
        QCOMPARE(report.pageCount(), 0);

        // A later good load clears the earlier error string.
        QVERIFY(report.load(good));
        QVERIFY(report.errorString().isEmpty());
    }

    void missingBackgroundIsAWarning()
    {
        TemplateDir dir;
        // The background is a relative name that does not exist; the warning shows it resolved
        // against the template's own folder.
        const QString path =
            dir.write(QStringLiteral("bg.fr3"),
                      QStringLiteral("<report><page name=\"page1\" background=\"gone.png\"/></report>"));
        Report report;
        // A missing background does not fail the load; it lands in warnings(), and the page still
        // prepares.
        QVERIFY(report.load(path));
        QCOMPARE(report.warnings(),
                 QStringList{QStringLiteral("报表模板 %1 的背景图片 %2 不存在")
                                 .arg(QDir::toNativeSeparators(path),
                                      QDir::toNativeSeparators(dir.path(QStringLiteral("gone.png"))))});
        report.prepare();
        QCOMPARE(report.pageCount(), 1);
    }
};

// The test class is declared with Q_OBJECT in this .cpp, so its moc output is included below.
QTEST_MAIN(ReportTemplateReaderTest)
#include "tst_report_template_reader.moc"
