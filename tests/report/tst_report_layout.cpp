/*
 * Loads templates written into a temporary folder, binds ReportTable datasets, calls prepare() and
 * inspects the prepared sheets. Each test follows the same order: load, then setDataset and
 * setText, then prepare, then read preparedReport(); a change only shows after the next prepare.
 * Items are found by their template name or by the sheet's list of texts, and positions are in
 * millimetres on A4 paper. The worked numbers in the tests follow from the band heights and
 * margins in each template.
 */
#include "SampleTemplates.h"
#include "TemplateDir.h"
#include "data/report/Report.h"
#include "data/report/ReportTable.h"

#include <QTest>

// Laying templates out over sheets: pages, repeated headers, groups and their sums, page numbers.
class ReportLayoutTest : public QObject
{
    Q_OBJECT
private:
    // The monthly summary: rows grouped by account book, with a dotted footer of sums.
    static QString summaryTemplate(const QString& groupHeaderAttributes = QString())
    {
        // QString::arg replaces only the lowest-numbered marker, %1, so the "%2.2m" formats in the
        // template survive the substitution.
        return QStringLiteral(R"(<report>
<page name="page1" margins="20 15 20 15">
  <pageHeader height="20"><text name="memo13" left="0" top="2" width="170" height="12"/></pageHeader>
  <data dataset="frxDBDataset3">
    <groupHeader height="10" condition='frxDBDataset3."str1"' %1>
      <text left="0" top="1" width="62" height="9">[frxDBDataset3."str1"]</text>
      <text left="62" top="1" width="36" height="9" frame="bottom">支出</text>
      <text left="98" top="1" width="36" height="9" frame="bottom">收入</text>
      <text left="134" top="1" width="36" height="9" frame="bottom">合计</text>
    </groupHeader>
    <masterData height="7">
      <text left="0" top="0" width="62" height="7">[Line#]. [frxDBDataset3."str2"]</text>
      <text left="62" top="0" width="36" height="7" format="%2.2m">[frxDBDataset3."str3"]</text>
      <text left="98" top="0" width="36" height="7" format="%2.2m">[frxDBDataset3."str4"]</text>
      <text left="134" top="0" width="36" height="7" format="%2.2m">[frxDBDataset3."str5"]</text>
    </masterData>
    <groupFooter height="10">
      <line x1="0" y1="0.5" x2="170" y2="0.5" style="dotted"/>
      <text left="0" top="1" width="62" height="8">合计：</text>
      <text left="62" top="1" width="36" height="8" format="%2.2m">[SUM(&lt;frxDBDataset3."str3"&gt;)]</text>
      <text left="98" top="1" width="36" height="8" format="%2.2m">[SUM(&lt;frxDBDataset3."str4"&gt;)]</text>
      <text left="134" top="1" width="36" height="8" format="%2.2m">[SUM(&lt;frxDBDataset3."str5"&gt;)]</text>
    </groupFooter>
  </data>
</page>
</report>)")
            .arg(groupHeaderAttributes);
    }

    static ReportTable* summaryRows(const QList<QVariantList>& values, QObject* parent)
    {
        auto* rows = new ReportTable({QStringLiteral("str1"), QStringLiteral("str2"), QStringLiteral("str3"),
                                      QStringLiteral("str4"), QStringLiteral("str5")},
                                     parent);
        for (const QVariantList& row : values)
            rows->appendRow(row);
        return rows;
    }

    // The returned pointers point into page.items, so they stay usable only while that page is
    // neither changed nor destroyed.
    static QList<const PreparedItem*> named(const PreparedPage& page, const QString& name)
    {
        QList<const PreparedItem*> items;
        for (const PreparedItem& item : page.items) {
            if (item.name == name)
                items.append(&item);
        }
        return items;
    }

    static int count(const QStringList& texts, const QString& text) { return int(texts.count(text)); }

private slots:
    void manyRowsRunOverSheets()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.setDataset(QStringLiteral("frxDBDataset4"), SampleTemplates::dailyRows(100, &report));
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2016年2月)日报表"));
        report.prepare();
        const PreparedReport& prepared = report.preparedReport();

        // Rows end above the page footer at 297 - 15 - 10 = 272 mm: the first sheet starts them
        // at 15 + 20 + 9 = 44 mm and holds 32, later sheets start at 15 + 9 = 24 mm and hold 35.
        QCOMPARE(prepared.pages.size(), 3);
        // 32 + 35 = 67 rows fill the first two sheets, leaving 100 - 67 = 33 for the third, which
        // ends at 24 + 33 * 7 = 255 mm with the 8 mm totals at 263 mm.
        const QList<int> rowsPerSheet{32, 35, 33};
        int day = 0;
        for (int p = 0; p < 3; ++p) {
            const PreparedPage& sheet = prepared.pages.at(p);
            const QStringList texts = prepared.texts(p);
            // The report title appears only on the first sheet, while the reprinted captions
            // appear on every sheet.
            QCOMPARE(count(texts, QStringLiteral("家庭(全部人员 2016年2月)日报表")), p == 0 ? 1 : 0);
            QCOMPARE(count(texts, QStringLiteral("日期")), 1);
            QCOMPARE(count(texts, QStringLiteral("第 %1 页 共 3 页").arg(p + 1)), 1);
            const QList<const PreparedItem*> labels = named(sheet, QStringLiteral("label"));
            QCOMPARE(labels.size(), rowsPerSheet.at(p));
            for (const PreparedItem* label : labels) {
                QCOMPARE(label->text, QStringLiteral("%1日").arg(++day));
                // The 0.01 tolerance absorbs rounding when many 7 mm heights are added.
                QVERIFY(label->rect.bottom() <= 297 - 15 - 10 + 0.01);
            }
            // The page footer sums the expenditure of the rows on its own sheet.
            const int firstDay = day - rowsPerSheet.at(p) + 1;
            // Days run consecutively, so a sheet's sum is an arithmetic series: sheet 1 gives (1 +
            // 32) * 32 / 2 = 528 and sheet 2 gives (33 + 67) * 35 / 2 = 1750.
            const double pageSum = (firstDay + day) * rowsPerSheet.at(p) / 2.0;
            QCOMPARE(named(sheet, QStringLiteral("pageSum")).first()->value.toDouble(), pageSum);
            // The page footer starts at 297 - 15 - 10 = 272 mm and its text lies 3 mm lower, at
            // 275 mm.
            QCOMPARE(named(sheet, QStringLiteral("pageNumber")).first()->rect.top(), 297.0 - 15 - 10 + 3);
        }
        QCOMPARE(day, 100);
        // The totals cover all 100 rows: 1 + ... + 100 = 5050, 100 * 100 = 10000 and 10000 - 5050
        // = 4950.
        QCOMPARE(prepared.texts(2).mid(prepared.texts(2).indexOf(QStringLiteral("合计")), 4),
                 QStringList({QStringLiteral("合计"), QStringLiteral("￥5,050.00"),
                              QStringLiteral("￥10,000.00"), QStringLiteral("￥4,950.00")}));
        // Captions on later sheets are repeats, left out of spreadsheets.
        for (int p = 0; p < 3; ++p) {
            for (const PreparedItem& item : prepared.pages.at(p).items) {
                if (item.text == QStringLiteral("日期"))
                    QCOMPARE(item.repeated, p > 0);
            }
        }
    }

    void rowsFollowEachOtherWithoutOverlap()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.setDataset(QStringLiteral("frxDBDataset4"), SampleTemplates::dailyRows(31, &report));
        report.prepare();
        // 31 rows end at 44 + 31 * 7 = 261 mm and the totals at 269 mm, within the 272 mm limit,
        // so one sheet suffices.
        QCOMPARE(report.pageCount(), 1);
        const QList<const PreparedItem*> labels =
            named(report.preparedReport().pages.first(), QStringLiteral("label"));
        QCOMPARE(labels.size(), 31);
        // The left margin of 20 mm shifts the label, and rows start below the 15 mm top margin,
        // the 20 mm title and the 9 mm captions.
        QCOMPARE(labels.first()->rect, QRectF(20, 15 + 20 + 9, 35, 7));
        for (int i = 1; i < labels.size(); ++i)
            QCOMPARE(labels.at(i)->rect.top(), labels.at(i - 1)->rect.bottom());
    }

    void balanceIsComputedPerRow_data()
    {
        QTest::addColumn<QVariant>("expenditure");
        QTest::addColumn<QVariant>("income");
        QTest::addColumn<QString>("balance");
        QTest::newRow("surplus") << QVariant(10.0) << QVariant(100.0) << "￥90.00";
        QTest::newRow("deficit") << QVariant(50.25) << QVariant(20.0) << "-￥30.25";
        QTest::newRow("nothing") << QVariant(0.0) << QVariant(0.0) << "￥0.00";
        QTest::newRow("thousands") << QVariant(0.0) << QVariant(1234567.891) << "￥1,234,567.89";
        // An empty expenditure reads as 0, so the balance is 8 - 0 = 8.
        QTest::newRow("empty reads zero") << QVariant() << QVariant(8.0) << "￥8.00";
    }

    void balanceIsComputedPerRow()
    {
        QFETCH(QVariant, expenditure);
        QFETCH(QVariant, income);
        QFETCH(QString, balance);
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        ReportTable rows({QStringLiteral("str2"), QStringLiteral("str3"), QStringLiteral("str4")});
        rows.appendRow({QStringLiteral("3月"), expenditure, income});
        report.setDataset(QStringLiteral("frxDBDataset4"), &rows);
        report.prepare();
        const QList<const PreparedItem*> cells =
            named(report.preparedReport().pages.first(), QStringLiteral("balance"));
        QCOMPARE(cells.size(), 1);
        QCOMPARE(cells.first()->text, balance);
        // The balance cell is flagged as money because its format is %2.2m.
        QVERIFY(cells.first()->money);
    }

    void groupsHaveHeadersAndSums()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("summary.fr3"), summaryTemplate())));
        ReportTable* rows = summaryRows({{"家庭", "张三", 10.0, 100.0, 90.0},
                                         {"家庭", "李四", 20.5, 0.0, -20.5},
                                         {"生意", "张三", 1000.0, 2500.0, 1500.0}},
                                        &report);
        report.setDataset(QStringLiteral("frxDBDataset3"), rows);
        report.setText(QStringLiteral("memo13"), QStringLiteral("2015年3月收支汇总报表"));
        report.prepare();
        QCOMPARE(report.pageCount(), 1);
        // Line# restarts at 1 in each group; the first footer sums 10 + 20.5 = 30.5, 100 + 0 = 100
        // and 90 - 20.5 = 69.5.
        QCOMPARE(report.preparedReport().texts(0), QStringList({"2015年3月收支汇总报表",
                                                                "家庭",
                                                                "支出",
                                                                "收入",
                                                                "合计",
                                                                "1. 张三",
                                                                "￥10.00",
                                                                "￥100.00",
                                                                "￥90.00",
                                                                "2. 李四",
                                                                "￥20.50",
                                                                "￥0.00",
                                                                "-￥20.50",
                                                                "合计：",
                                                                "￥30.50",
                                                                "￥100.00",
                                                                "￥69.50",
                                                                "生意",
                                                                "支出",
                                                                "收入",
                                                                "合计",
                                                                "1. 张三",
                                                                "￥1,000.00",
                                                                "￥2,500.00",
                                                                "￥1,500.00",
                                                                "合计：",
                                                                "￥1,000.00",
                                                                "￥2,500.00",
                                                                "￥1,500.00"}));
        // The dotted rule sits on top of each group footer.
        int dotted = 0;
        for (const PreparedItem& item : report.preparedReport().pages.first().items) {
            if (item.kind == PreparedItem::Kind::Line) {
                QCOMPARE(item.line.style, Qt::DotLine);
                ++dotted;
            }
        }
        // One dotted line per group footer gives two for the two groups.
        QCOMPARE(dotted, 2);
    }

    // Rows are grouped as they come: the same book further down starts a group of its own.
    void groupsFollowRowOrder()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("summary.fr3"), summaryTemplate())));
        report.setDataset(
            QStringLiteral("frxDBDataset3"),
            summaryRows({{"A", "x", 1.0, 0.0, -1.0}, {"B", "y", 2.0, 0.0, -2.0}, {"A", "z", 4.0, 0.0, -4.0}},
                        &report));
        report.prepare();
        const QStringList texts = report.preparedReport().texts(0);
        QCOMPARE(count(texts, QStringLiteral("合计：")), 3);
        // "￥4.00" appears twice: once as row z's expenditure and once as the sum of the second A
        // group, while the first A group sums to ￥1.00.
        QCOMPARE(count(texts, QStringLiteral("￥4.00")), 2);
    }

    // A group split over two sheets sums all its rows in its footer, and repeats its caption.
    void groupSumsSpanSheets()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(
            dir.write(QStringLiteral("summary.fr3"), summaryTemplate(QStringLiteral("reprint=\"true\"")))));
        QList<QVariantList> values;
        for (int i = 1; i <= 50; ++i)
            values.append({QStringLiteral("家庭"), QStringLiteral("人%1").arg(i), 1.0, 2.0, 1.0});
        report.setDataset(QStringLiteral("frxDBDataset3"), summaryRows(values, &report));
        report.prepare();
        // The first sheet holds 33 rows, from 45 mm to 276 mm, and the other 17 rows with the
        // footer go to the second sheet.
        QCOMPARE(report.pageCount(), 2);
        const QStringList first = report.preparedReport().texts(0);
        const QStringList second = report.preparedReport().texts(1);
        QCOMPARE(count(first, QStringLiteral("家庭")), 1);
        QCOMPARE(count(second, QStringLiteral("家庭")), 1);
        QCOMPARE(count(first, QStringLiteral("合计：")), 0);
        const qsizetype footer = second.indexOf(QStringLiteral("合计："));
        QVERIFY(footer > 0);
        // The footer sums all 50 rows of the group across both sheets: 50, 100 and 50.
        QCOMPARE(second.mid(footer, 4), QStringList({"合计：", "￥50.00", "￥100.00", "￥50.00"}));
        // Line numbers go on across the sheet break within the group.
        QCOMPARE(count(second, QStringLiteral("50. 人50")), 1);
    }

    // A footer pushed onto a sheet of its own still stands under its group's caption.
    void footerAloneOnASheetKeepsItsCaption()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(
            dir.write(QStringLiteral("summary.fr3"), summaryTemplate(QStringLiteral("reprint=\"true\"")))));
        // 15 + 20 + 10 + 33 rows of 7 mm end at 276 mm: no room for the 10 mm footer above 282 mm.
        QList<QVariantList> values;
        for (int i = 1; i <= 33; ++i)
            values.append({QStringLiteral("家庭"), QStringLiteral("人%1").arg(i), 1.0, 2.0, 1.0});
        report.setDataset(QStringLiteral("frxDBDataset3"), summaryRows(values, &report));
        report.prepare();
        QCOMPARE(report.pageCount(), 2);
        // The second sheet holds only the reprinted caption and the footer, whose sums cover all
        // 33 rows on the first sheet.
        QCOMPARE(report.preparedReport().texts(1),
                 QStringList({"家庭", "支出", "收入", "合计", "合计：", "￥33.00", "￥66.00", "￥33.00"}));
    }

    // A group caption never stands alone at the foot of a sheet.
    void groupHeaderKeepsWithItsFirstRow()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("summary.fr3"), summaryTemplate())));
        // Header 15 + 20, group A 10 + 31 * 7 + 10 ends at 272 mm: room for the next caption
        // (10 mm above 282 mm) but not for its first row as well.
        QList<QVariantList> values;
        for (int i = 0; i < 31; ++i)
            values.append({QStringLiteral("A"), QStringLiteral("p"), 1.0, 1.0, 0.0});
        values.append({QStringLiteral("B"), QStringLiteral("q"), 1.0, 1.0, 0.0});
        report.setDataset(QStringLiteral("frxDBDataset3"), summaryRows(values, &report));
        report.prepare();
        QCOMPARE(report.pageCount(), 2);
        QCOMPARE(count(report.preparedReport().texts(0), QStringLiteral("B")), 0);
        // Group B's caption moves to the second sheet with its first row, and Line# restarts at 1
        // for it.
        QCOMPARE(report.preparedReport().texts(1).mid(0, 5),
                 QStringList({"B", "支出", "收入", "合计", "1. q"}));
    }

    void emptyDatasetLeavesTheSectionOut()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.setText(QStringLiteral("memo13"), QStringLiteral("空"));
        report.prepare();
        QCOMPARE(report.pageCount(), 1);
        // Without a dataset the data section leaves no captions, rows or totals, and the page
        // footer's sum over no rows prints ￥0.00.
        QCOMPARE(report.preparedReport().texts(0), QStringList({"空", "第 1 页 共 1 页", "￥0.00"}));
        ReportTable none({QStringLiteral("str2")});
        report.setDataset(QStringLiteral("frxDBDataset4"), &none);
        report.prepare();
        // A bound table with no rows gives exactly the same sheet as no table at all.
        QCOMPARE(report.preparedReport().texts(0), QStringList({"空", "第 1 页 共 1 页", "￥0.00"}));
    }

    void deletedModelReadsAsEmpty()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        auto* rows = SampleTemplates::dailyRows(5, nullptr);
        report.setDataset(QStringLiteral("frxDBDataset4"), rows);
        report.prepare();
        QCOMPARE(named(report.preparedReport().pages.first(), QStringLiteral("label")).size(), 5);
        // The table had no parent, so the test deletes it; the next prepare must read the dataset
        // as empty rather than use the deleted table.
        delete rows;
        report.prepare();
        QCOMPARE(named(report.preparedReport().pages.first(), QStringLiteral("label")).size(), 0);
    }

    void backgroundFollowsTheProgram()
    {
        TemplateDir dir;
        QImage picture(21, 29, QImage::Format_RGB32);
        picture.fill(QColor(200, 0, 0));
        QVERIFY(picture.save(dir.path(QStringLiteral("bg.png"))));
        Report report;
        QVERIFY(report.load(
            dir.write(QStringLiteral("bg.fr3"),
                      QStringLiteral("<report><page name=\"page1\" background=\"bg.png\"/></report>"))));
        QVERIFY(report.warnings().isEmpty());
        report.prepare();
        // A relative background name resolves against the folder that holds the template.
        QCOMPARE(report.preparedReport().pages.first().background, dir.path(QStringLiteral("bg.png")));

        // Page names match regardless of case, so "PAGE1" finds page1; the change shows only after
        // the next prepare.
        QVERIFY(report.setBackgroundVisible(QStringLiteral("PAGE1"), false));
        report.prepare();
        QVERIFY(report.preparedReport().pages.first().background.isEmpty());
        // An unknown page name returns false.
        QVERIFY(!report.setBackgroundVisible(QStringLiteral("page2"), true));

        QVERIFY(report.setBackgroundVisible(QStringLiteral("page1"), true));
        report.prepare();
        QCOMPARE(report.preparedReport().pages.first().background, dir.path(QStringLiteral("bg.png")));
    }

    void wrappedTextGrowsItsBand()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(
            report.load(dir.write(QStringLiteral("wrap.fr3"), QStringLiteral(R"(<report><page margins="10">
  <data dataset="frxDBDataset1">
    <masterData height="7">
      <text name="what" left="0" top="0" width="30" height="7" frame="all" wordWrap="true">[frxDBDataset1."neirong"]</text>
      <text name="amount" left="30" top="0" width="30" height="7" frame="all" format="%2.2m">[frxDBDataset1."ysjine"]</text>
    </masterData>
  </data>
</page></report>)"))));
        ReportTable rows({QStringLiteral("neirong"), QStringLiteral("ysjine")});
        rows.appendRow({QStringLiteral("[张三][现金][餐饮][早餐][午餐][晚餐][零食][水果]"), 300.0});
        rows.appendRow({QStringLiteral("全部"), 50.0});
        report.setDataset(QStringLiteral("frxDBDataset1"), &rows);
        report.prepare();
        const PreparedPage& sheet = report.preparedReport().pages.first();
        const QList<const PreparedItem*> what = named(sheet, QStringLiteral("what"));
        const QList<const PreparedItem*> amount = named(sheet, QStringLiteral("amount"));
        // The long text wraps inside 30 mm and grows past 10 mm; the height is printed if the
        // check fails.
        QVERIFY2(what.first()->rect.height() > 10, qPrintable(QString::number(what.first()->rect.height())));
        // The neighbour's frame grows with it, and the next row starts below both.
        QCOMPARE(amount.first()->rect.height(), what.first()->rect.height());
        QCOMPARE(what.at(1)->rect.top(), what.first()->rect.bottom());
        // The next row starts at the grown row's bottom and, with a short text, keeps the
        // template's 7 mm.
        QCOMPARE(what.at(1)->rect.height(), 7.0);
    }

    void wideFiguresGetASmallerFont()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("narrow.fr3"), QStringLiteral(R"(<report><page>
  <reportTitle height="7">
    <text name="narrow" left="0" top="0" width="20" height="7" size="10" format="%2.2m">[123456789.5]</text>
    <text name="wide" left="20" top="0" width="80" height="7" size="10" format="%2.2m">[123456789.5]</text>
  </reportTitle>
</page></report>)"))));
        report.prepare();
        const PreparedPage& sheet = report.preparedReport().pages.first();
        // The 80 mm cell fits the figure at its template size of 10 points.
        QCOMPARE(named(sheet, QStringLiteral("wide")).first()->font.pointSize, 10.0);
        const double narrow = named(sheet, QStringLiteral("narrow")).first()->font.pointSize;
        // In the 20 mm cell the font shrinks below 8 points but not under 5, while the text itself
        // stays whole.
        QVERIFY2(narrow < 8 && narrow >= 5, qPrintable(QString::number(narrow)));
        QCOMPARE(named(sheet, QStringLiteral("narrow")).first()->text, QStringLiteral("￥123,456,789.50"));
    }

    void pagesOfATemplateFollowEachOther()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("two.fr3"), QStringLiteral(R"(<report>
<page name="page1"><reportTitle height="10"><text left="0" top="0" width="100" height="10">甲 [Page#]/[TotalPages#]</text></reportTitle></page>
<page name="page2" orientation="landscape"><reportTitle height="10"><text left="0" top="0" width="100" height="10">乙 [Page#]/[TotalPages#]</text></reportTitle></page>
</report>)"))));
        report.prepare();
        QCOMPARE(report.pageCount(), 2);
        // Page numbers run on across template pages, and TotalPages# counts the sheets of both,
        // giving 1/2 and 2/2.
        QCOMPARE(report.preparedReport().texts(0), QStringList{QStringLiteral("甲 1/2")});
        QCOMPARE(report.preparedReport().texts(1), QStringList{QStringLiteral("乙 2/2")});
        QCOMPARE(report.preparedReport().pages.at(0).paperSize, QSizeF(210, 297));
        // A portrait page is 210 by 297 mm; landscape swaps the two sides.
        QCOMPARE(report.preparedReport().pages.at(1).paperSize, QSizeF(297, 210));
        QVERIFY(report.preparedReport().pages.at(1).landscape);
    }

    void reportSummarySumsEveryRow()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("sum.fr3"), QStringLiteral(R"(<report><page>
  <data dataset="frxDBDataset1"><masterData height="7"><text left="0" top="0" width="50" height="7">[frxDBDataset1."ye"]</text></masterData></data>
  <data dataset="frxDBDataset2"><masterData height="7"><text left="0" top="0" width="50" height="7">[frxDBDataset2."ye"]</text></masterData></data>
  <reportSummary height="7"><text name="total" left="0" top="0" width="80" height="7" format="%2.2n">[SUM(&lt;frxDBDataset1."ye"&gt;) - SUM(&lt;frxDBDataset2."ye"&gt;)]</text></reportSummary>
</page></report>)"))));
        ReportTable spent({QStringLiteral("ye")});
        spent.appendRow({1000.0});
        spent.appendRow({234.5});
        ReportTable earned({QStringLiteral("ye")});
        earned.appendRow({-34.5});
        report.setDataset(QStringLiteral("frxDBDataset1"), &spent);
        report.setDataset(QStringLiteral("frxDBDataset2"), &earned);
        report.prepare();
        // Values without a format print plainly; the summary is 1234.5 - (-34.5) = 1269 in the
        // grouped %2.2n form.
        QCOMPARE(report.preparedReport().texts(0), QStringList({"1000", "234.5", "-34.5", "1,269.00"}));
    }
};

QTEST_MAIN(ReportLayoutTest)
#include "tst_report_layout.moc"
