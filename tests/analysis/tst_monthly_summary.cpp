/*
 * Opens MonthlySummaryWindow as user u and checks the report's title text, the rows of the books u
 * may use and the page background. The cases cover a month of 2016 with rows, a month with no
 * rows, a current year without records and a removed template.
 */
#include "ReportText.h"
#include "ReportsFixture.h"
#include "analysis/MonthlySummaryWindow.h"

#include <QTest>

class tst_MonthlySummary : public QObject
{
    Q_OBJECT

private slots:
    void permittedBooksOfTheMonth();
    void monthWithoutRowsShowsBackground();
    void currentYearWithoutRecords();
    void missingTemplateIsNamed();
};

void tst_MonthlySummary::permittedBooksOfTheMonth()
{
    ReportsFixture f;
    MonthlySummaryWindow window(f.context);
    window.showMonth(2);
    QCOMPARE(f.prompt.texts(), QStringList());
    QCOMPARE(preparedText(window.report(), QStringLiteral("memo13")),
             QStringLiteral("2016年2月收支汇总报表"));
    QCOMPARE(window.rows().rowCount(), 2);
    // Each row reads book, person, spent, earned and balance, where balance is earned minus spent:
    // 0 - 2.25 = -2.25, and 1000 - 17.5 = 982.5, where 17.5 includes the 7 that has a time of day.
    QCOMPARE(rowValues(window.rows(), 0, 5),
             (QVariantList{QStringLiteral("家庭"), QStringLiteral("O'Brien"), 2.25, 0.0, -2.25}));
    QCOMPARE(rowValues(window.rows(), 1, 5),
             (QVariantList{QStringLiteral("家庭"), QStringLiteral("张三"), 17.5, 1000.0, 982.5}));
    // With rows on the page no background picture is set, and the temp table is left empty.
    QVERIFY(window.report().preparedReport().pages.first().background.isEmpty());
    QCOMPARE(f.t.column(QStringLiteral("SELECT count(*) FROM temp")), QStringList{QStringLiteral("0")});
}

void tst_MonthlySummary::monthWithoutRowsShowsBackground()
{
    ReportsFixture f;
    MonthlySummaryWindow window(f.context);
    window.showMonth(2);
    // The other book's month: u may not see it, so there is nothing to list.
    choose(window.findChild<QComboBox*>(QStringLiteral("yearBox")), QStringLiteral("2014年"));
    choose(window.findChild<QComboBox*>(QStringLiteral("monthBox")), QStringLiteral("6月"));
    QCOMPARE(preparedText(window.report(), QStringLiteral("memo13")),
             QStringLiteral("2014年6月收支汇总报表"));
    QCOMPARE(window.rows().rowCount(), 0);
    // With no rows, the page shows yuehuiz.svg as its background instead.
    QVERIFY(
        window.report().preparedReport().pages.first().background.endsWith(QStringLiteral("yuehuiz.svg")));
}

void tst_MonthlySummary::currentYearWithoutRecords()
{
    ReportsFixture f;
    f.clock.set(QDateTime(QDate(2024, 3, 15), QTime(9, 0)));
    MonthlySummaryWindow window(f.context);
    window.showMonth(3);
    // The records' years run from 2014 to 2016, so with the clock in 2024 no year is selected, and
    // the title carries only the month.
    QCOMPARE(window.findChild<QComboBox*>(QStringLiteral("yearBox"))->currentIndex(), -1);
    QCOMPARE(preparedText(window.report(), QStringLiteral("memo13")), QStringLiteral("3月收支汇总报表"));
    QCOMPARE(window.rows().rowCount(), 0);
}

void tst_MonthlySummary::missingTemplateIsNamed()
{
    ReportsFixture f;
    QFile::remove(f.reportPath(QStringLiteral("yuehuiz.fr3")));
    MonthlySummaryWindow window(f.context);
    window.showMonth(2);
    // Exactly one message is shown, and it names the missing template by its native path.
    QCOMPARE(f.prompt.shown().size(), 1);
    QVERIFY(f.prompt.lastText().startsWith(
        QStringLiteral("无法打开报表模板：") +
        QDir::toNativeSeparators(f.reportPath(QStringLiteral("yuehuiz.fr3")))));
}

QTEST_MAIN(tst_MonthlySummary)
#include "tst_monthly_summary.moc"
