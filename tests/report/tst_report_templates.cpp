/*
 * Loads each shipped template from the reports folder and binds in-memory tables to the dataset
 * names the templates read. It then prepares the layout and checks the texts placed on page 0 and,
 * for some templates, the painted image. The constructor fills the shared tables once, and
 * handOver binds them by address to a Report. Each test therefore loads, binds, sets the memo13
 * title text and only then calls prepare(). The expected money strings are computed from the table
 * values, so changing a row changes the totals the tests expect.
 */
#include "data/report/Report.h"
#include "data/report/ReportPainter.h"
#include "data/report/ReportTable.h"

#include <QDir>
#include <QTest>

// The six delivered templates: each loads, lays out small data as intended, and paints.
class ReportTemplatesTest : public QObject
{
    Q_OBJECT
public:
    // The two budget tables share one field list, so both datasets carry the same fields.
    ReportTemplatesTest()
        : m_periods({QStringLiteral("id"), QStringLiteral("str1"), QStringLiteral("str2"),
                     QStringLiteral("str3"), QStringLiteral("str4"), QStringLiteral("str5"),
                     QStringLiteral("str6")}),
          m_spent(budgetFields()), m_earned(budgetFields()),
          m_summary({QStringLiteral("str1"), QStringLiteral("str2"), QStringLiteral("str3"),
                     QStringLiteral("str4"), QStringLiteral("str5")})
    {
        // Each row gives five values for seven fields: id, str1, the period label in str2,
        // spending in str3 and income in str4, matching the order of the captions the period
        // reports print.
        m_periods.appendRow({QVariant(), QString(), QStringLiteral("1月"), 1234.5, 8000.0});
        m_periods.appendRow({QVariant(), QString(), QStringLiteral("2月"), 0.0, 0.0});
        m_periods.appendRow({QVariant(), QString(), QStringLiteral("3月"), 9876.54, 5000.0});
        // The second spending line exceeds its budget (912.3 against 800), so its remainder comes
        // out negative.
        m_spent.appendRow(budgetLine(QStringLiteral("全部"), 3000, 2450.5));
        m_spent.appendRow(budgetLine(
            QStringLiteral("[张三][现金][餐饮][早餐][午餐][晚餐][夜宵][水果零食][饮料]"), 800, 912.3));
        m_earned.appendRow(budgetLine(QStringLiteral("[工资]"), 10000, 10500, true));
        // Three summary rows fall into two groups by str1; the second row has a negative
        // difference in str5.
        m_summary.appendRow({QStringLiteral("家庭"), QStringLiteral("张三"), 1200.0, 5000.0, 3800.0});
        m_summary.appendRow({QStringLiteral("家庭"), QStringLiteral("李四"), 300.5, 0.0, -300.5});
        m_summary.appendRow({QStringLiteral("小店"), QStringLiteral("王五"), 15000.0, 23456.78, 8456.78});
    }

private:
    static QStringList budgetFields()
    {
        // The thirteen field names, in the order budgetLine fills them.
        return {QStringLiteral("id"),      QStringLiteral("zhangtao"), QStringLiteral("people"),
                QStringLiteral("szflag"),  QStringLiteral("leibie"),   QStringLiteral("xiangmu"),
                QStringLiteral("iyear"),   QStringLiteral("imonth"),   QStringLiteral("ysjine"),
                QStringLiteral("fangshi"), QStringLiteral("neirong"),  QStringLiteral("shiji"),
                QStringLiteral("ye")};
    }

    // Builds a row in budgetFields() order: fixed ids, year 2015 and month 3, the budget in
    // ysjine, the label in neirong, the actual amount in shiji, and ye as what is left. ye flips
    // with income: a spending line of 3000 budgeted and 2450.5 spent gives 549.5, while an income
    // line of 10000 budgeted and 10500 received gives 500.
    static QVariantList budgetLine(const QString& what, double budget, double actual, bool income = false)
    {
        return {1,
                1,
                QString(),
                income ? "+" : "-",
                QString(),
                QString(),
                2015,
                3,
                budget,
                QString(),
                what,
                actual,
                income ? actual - budget : budget - actual};
    }

    // The folder of the delivered templates, taken from a compile-time macro.
    static QString folder() { return QStringLiteral(FENWYX_REPORTS_DIR); }

    // Only addresses are handed over, so the tables stay members of the test object and outlive
    // each local Report that reads them.
    void handOver(Report* report)
    {
        report->setDataset(QStringLiteral("frxDBDataset1"), &m_spent);
        report->setDataset(QStringLiteral("frxDBDataset2"), &m_earned);
        report->setDataset(QStringLiteral("frxDBDataset3"), &m_summary);
        report->setDataset(QStringLiteral("frxDBDataset4"), &m_periods);
    }

    // Dark pixels inside a box of the sheet: its text was painted.
    static int inkIn(const QImage& image, const QRectF& millimetres, double dotsPerInch)
    {
        // Pixels per millimetre: at 100 dpi this is about 3.94, so a box 10 mm tall spans
        // int(39.4) = 39 pixel rows.
        const double scale = dotsPerInch / 25.4;
        const QRect box(int(millimetres.left() * scale), int(millimetres.top() * scale),
                        int(millimetres.width() * scale), int(millimetres.height() * scale));
        int ink = 0;
        // QRect's bottom() and right() are the last row and column inside the box, hence the
        // inclusive loops. A pixel counts as ink when its gray level is below 128 out of 255.
        for (int y = box.top(); y <= box.bottom(); ++y) {
            for (int x = box.left(); x <= box.right(); ++x)
                ink += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
        }
        return ink;
    }

    // Returns the prepared item named memo13, or null when the page has none; callers use it only
    // for templates that carry a title.
    static const PreparedItem* titleOf(const PreparedPage& page)
    {
        for (const PreparedItem& item : page.items) {
            if (item.name == QLatin1String("memo13"))
                return &item;
        }
        return nullptr;
    }

    ReportTable m_periods;
    ReportTable m_spent;
    ReportTable m_earned;
    ReportTable m_summary;

private slots:
    // hasTitle is false only for temp.fr3, which has no memo13 text, so setText returns false
    // there and no title is laid out; background is the expected file name of page1's picture,
    // empty when there is none.
    void loadsAndPrepares_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasTitle");
        QTest::addColumn<QString>("background");
        QTest::newRow("empty") << "temp.fr3" << false << "";
        QTest::newRow("daily") << "reportRi.fr3" << true << "";
        QTest::newRow("monthly") << "reportyue.fr3" << true << "";
        QTest::newRow("yearly") << "reportnian.fr3" << true << "";
        QTest::newRow("budget") << "ysbaobiao.fr3" << true << "ysbaobiao.svg";
        QTest::newRow("summary") << "yuehuiz.fr3" << true << "yuehuiz.svg";
    }

    void loadsAndPrepares()
    {
        QFETCH(QString, file);
        QFETCH(bool, hasTitle);
        QFETCH(QString, background);
        Report report;
        QVERIFY2(report.load(QDir(folder()).filePath(file)), qPrintable(report.errorString()));
        // The delivered templates must load without warnings, for example with no missing
        // background picture.
        QVERIFY(report.warnings().isEmpty());
        QVERIFY(report.findPage(QStringLiteral("page1")));
        QCOMPARE(QFileInfo(report.findPage(QStringLiteral("page1"))->background).fileName(), background);
        QCOMPARE(report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2015年3月)报表")),
                 hasTitle);
        handOver(&report);
        report.prepare();
        // The small shared tables fit on a single page in every template.
        QCOMPARE(report.pageCount(), 1);
        QCOMPARE(report.preparedReport().texts(0).contains(QStringLiteral("家庭(全部人员 2015年3月)报表")),
                 hasTitle);

        const double dpi = 100;
        const QImage image = ReportPainter::render(report.preparedReport().pages.first(), dpi);
        // 210 × 297 mm at 100 dpi is 826.8 × 1169.3 pixels, and the rendered page is 827 × 1170.
        QCOMPARE(image.size(), QSize(827, 1170));
        if (hasTitle)
            QVERIFY(inkIn(image, titleOf(report.preparedReport().pages.first())->rect, dpi) > 200);
        // When FENWYX_REPORT_SNAPSHOTS names a folder, each rendered page is saved there as a PNG
        // named after the template; when it is unset, nothing is written.
        const QString snapshots = qEnvironmentVariable("FENWYX_REPORT_SNAPSHOTS");
        if (!snapshots.isEmpty())
            QVERIFY(
                image.save(QDir(snapshots).filePath(QFileInfo(file).baseName() + QStringLiteral(".png"))));
    }

    void periodReportsComputeBalanceAndTotals_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("caption");
        QTest::newRow("daily") << "reportRi.fr3"
                               << "日期";
        QTest::newRow("monthly") << "reportyue.fr3"
                                 << "月份";
        QTest::newRow("yearly") << "reportnian.fr3"
                                << "年份";
    }

    // The three period templates print the same layout apart from the first caption. Balance is
    // income minus spending: 8000 − 1234.5 = 6765.50, and 5000 − 9876.54 = −4876.54, shown with
    // the minus before the currency sign. The totals are 11111.04 spent, 13000.00 earned and 13000
    // − 11111.04 = 1888.96.
    void periodReportsComputeBalanceAndTotals()
    {
        QFETCH(QString, file);
        QFETCH(QString, caption);
        Report report;
        QVERIFY(report.load(QDir(folder()).filePath(file)));
        handOver(&report);
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2015年)月报表"));
        report.prepare();
        QCOMPARE(report.preparedReport().texts(0), QStringList({"家庭(全部人员 2015年)月报表",
                                                                caption,
                                                                "支出（元）",
                                                                "收入（元）",
                                                                "结余（元）",
                                                                "1月",
                                                                "￥1,234.50",
                                                                "￥8,000.00",
                                                                "￥6,765.50",
                                                                "2月",
                                                                "￥0.00",
                                                                "￥0.00",
                                                                "￥0.00",
                                                                "3月",
                                                                "￥9,876.54",
                                                                "￥5,000.00",
                                                                "-￥4,876.54",
                                                                "合计",
                                                                "￥11,111.04",
                                                                "￥13,000.00",
                                                                "￥1,888.96",
                                                                "第 1 页 共 1 页"}));
    }

    // A daily report of a long month, with large amounts, stays on one sheet and in its columns.
    void aMonthOfDaysFitsOneSheet()
    {
        Report report;
        QVERIFY(report.load(QDir(folder()).filePath(QStringLiteral("reportRi.fr3"))));
        // Only the three fields the daily template reads are given: the day label, spending and
        // income.
        ReportTable days({QStringLiteral("str2"), QStringLiteral("str3"), QStringLiteral("str4")});
        for (int day = 1; day <= 31; ++day)
            days.appendRow({QStringLiteral("%1日").arg(day), 1234567.89, 9876543.21});
        report.setDataset(QStringLiteral("frxDBDataset4"), &days);
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2015年1月)日报表"));
        report.prepare();
        QCOMPARE(report.pageCount(), 1);
        const QStringList texts = report.preparedReport().texts(0);
        // Each day's balance is 9876543.21 − 1234567.89 = 8641975.32, so it appears 31 times; over
        // 31 days, spending totals 38271604.59 and the balance totals 267901234.92.
        QCOMPARE(texts.count(QStringLiteral("￥8,641,975.32")), 31);
        QVERIFY(texts.contains(QStringLiteral("￥38,271,604.59")));
        QVERIFY(texts.contains(QStringLiteral("￥267,901,234.92")));
        // No item may be shrunk below 8 points to make the large amounts fit their columns.
        for (const PreparedItem& item : report.preparedReport().pages.first().items)
            QVERIFY2(item.font.pointSize >= 8, qPrintable(item.text));
    }

    void budgetReportShowsBothKindsOfLines()
    {
        Report report;
        QVERIFY(report.load(QDir(folder()).filePath(QStringLiteral("ysbaobiao.fr3"))));
        handOver(&report);
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(2015年3月)预算报表"));
        // Hiding the background picture makes the prepared page carry no background, as the last
        // check confirms.
        QVERIFY(report.setBackgroundVisible(QStringLiteral("page1"), false));
        report.prepare();
        const QStringList texts = report.preparedReport().texts(0);
        // The texts are checked in two runs. The first covers the spending section's header and
        // rows; the second covers the spending total (549.50 − 112.30 = 437.20), then the income
        // section, whose remainder is actual minus budget, and finally the page footer.
        QCOMPARE(texts.mid(0, 13),
                 QStringList({"家庭(2015年3月)预算报表", "支出预算", "预算内容", "预算支出（元）",
                              "实际支出（元）", "剩余/超额（元）", "全部", "￥3,000.00", "￥2,450.50",
                              "￥549.50", "[张三][现金][餐饮][早餐][午餐][晚餐][夜宵][水果零食][饮料]",
                              "￥800.00", "￥912.30"}));
        QCOMPARE(texts.mid(13, 20),
                 QStringList({"-￥112.30", "合计", "￥3,800.00", "￥3,362.80", "￥437.20", "收入预算",
                              "预算内容", "预算收入（元）", "实际收入（元）", "还差/超额（元）", "[工资]",
                              "￥10,000.00", "￥10,500.00", "￥500.00", "合计", "￥10,000.00", "￥10,500.00",
                              "￥500.00", "第 1 页 共 1 页"}));
        QVERIFY(report.preparedReport().pages.first().background.isEmpty());
    }

    // A month without lines shows the title on the background picture.
    void emptyBudgetShowsThePicture()
    {
        Report report;
        QVERIFY(report.load(QDir(folder()).filePath(QStringLiteral("ysbaobiao.fr3"))));
        // One empty table serves both budget datasets; with no rows, the sections print nothing,
        // and only the title and the page footer remain.
        ReportTable none(budgetFields());
        report.setDataset(QStringLiteral("frxDBDataset1"), &none);
        report.setDataset(QStringLiteral("frxDBDataset2"), &none);
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(2015年4月)预算报表"));
        report.prepare();
        QCOMPARE(report.preparedReport().texts(0),
                 QStringList({"家庭(2015年4月)预算报表", "第 1 页 共 1 页"}));
        // The page is rendered at 50 dpi twice, with and without the picture, so the same pixel
        // can be compared.
        const QImage withPicture = ReportPainter::render(report.preparedReport().pages.first(), 50);
        report.setBackgroundVisible(QStringLiteral("page1"), false);
        report.prepare();
        const QImage without = ReportPainter::render(report.preparedReport().pages.first(), 50);
        // The picture's border runs 8 mm inside the sheet's edge.
        const int border = int(8 * 50 / 25.4);
        QVERIFY(withPicture.pixel(border, withPicture.height() / 2) != qRgb(255, 255, 255));
        QCOMPARE(without.pixel(border, without.height() / 2), qRgb(255, 255, 255));
    }

    // Rows are grouped by str1. Each group gets a header with its name and the column captions,
    // its rows with the name indented by two full-width spaces that the data values do not hold,
    // and a group total: 1200 + 300.5 = 1500.50 spent and 3800 − 300.5 = 3499.50 in the difference
    // column.
    void summaryGroupsByBook()
    {
        Report report;
        QVERIFY(report.load(QDir(folder()).filePath(QStringLiteral("yuehuiz.fr3"))));
        handOver(&report);
        report.setText(QStringLiteral("memo13"), QStringLiteral("2015年3月收支汇总报表"));
        report.setBackgroundVisible(QStringLiteral("page1"), false);
        report.prepare();
        QCOMPARE(report.preparedReport().texts(0), QStringList({"2015年3月收支汇总报表",
                                                                "家庭",
                                                                "支出",
                                                                "收入",
                                                                "合计",
                                                                "　　张三",
                                                                "￥1,200.00",
                                                                "￥5,000.00",
                                                                "￥3,800.00",
                                                                "　　李四",
                                                                "￥300.50",
                                                                "￥0.00",
                                                                "-￥300.50",
                                                                "合计：",
                                                                "￥1,500.50",
                                                                "￥5,000.00",
                                                                "￥3,499.50",
                                                                "小店",
                                                                "支出",
                                                                "收入",
                                                                "合计",
                                                                "　　王五",
                                                                "￥15,000.00",
                                                                "￥23,456.78",
                                                                "￥8,456.78",
                                                                "合计：",
                                                                "￥15,000.00",
                                                                "￥23,456.78",
                                                                "￥8,456.78",
                                                                "第 1 页 共 1 页"}));
    }
};

// The test class is declared with Q_OBJECT in this .cpp, so its moc output is included below.
QTEST_MAIN(ReportTemplatesTest)
#include "tst_report_templates.moc"
