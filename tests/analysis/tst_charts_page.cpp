/*
 * Drives ChartsPage as a user would over the analysis records, with 家庭 chosen: a person is picked,
 * a redraw is run, and the bar panels, their captions and totals, and the pie slices are read
 * back. Further cases check that a redraw is marked pending only after a choice that changes what
 * is shown. A last case checks what an empty record table shows.
 */
#include "ReportsFixture.h"
#include "analysis/BarChartPanel.h"
#include "analysis/ChartsPage.h"
#include "ledger/ListComboBox.h"

#include <QChart>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

class tst_ChartsPage : public QObject
{
    Q_OBJECT

private slots:
    void bars_data();
    void bars();
    void pies_data();
    void pies();
    void redrawOnlyAfterAChoice();
    void emptyDatabaseSaysWhatToDo();

private:
    struct Page : ShownPage<ChartsPage>
    {
        using ShownPage::ShownPage;
        void choosePerson(const QString& person)
        {
            auto* box = page.findChild<ListComboBox*>(QStringLiteral("personBox"));
            // The choice is made while the list is open, and the list is closed afterwards, as
            // with a user's click.
            box->showPopup();
            choose(box, person);
            box->hidePopup();
        }
        QString text(const QString& name) { return page.findChild<QLabel*>(name)->text(); }
    };
};

using Values = QList<double>;

void tst_ChartsPage::bars_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<int>("outChart");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QStringList>("someLabels");
    QTest::addColumn<Values>("someValues");
    QTest::addColumn<QString>("outTotal");
    QTest::addColumn<QString>("inTotal");
    QTest::addColumn<QString>("balance");

    const QString all = QStringLiteral("全部人员");
    // In February 2016 of all persons, day 15 shows 0 because its only record has a time of day.
    // The balance is 1000 - 12.75 = 987.25, and thousands get a comma.
    QTest::newRow("days of a leap February")
        << all << int(ChartsPage::DayOut) << QStringLiteral("day")
        << QStringLiteral("[家庭 | 全部人员 | 2016年2月")
        << QStringList{QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("29")} << Values{0, 0, 12.75}
        << QStringLiteral("合计：￥12.75元") << QStringLiteral("合计：￥1,000.00元")
        << QStringLiteral("收支合计：￥987.25元");
    // O'Brien spends 2.25 and earns nothing in February. The balance shows as -￥2.25 with the
    // minus before the currency sign, and the income total still prints ￥0.00.
    QTest::newRow("days of a person with a quote, negative balance")
        << QStringLiteral("O'Brien") << int(ChartsPage::DayOut) << QStringLiteral("day")
        << QStringLiteral("[家庭 | O'Brien | 2016年2月")
        << QStringList{QStringLiteral("1"), QStringLiteral("15"), QStringLiteral("29")} << Values{0, 0, 2.25}
        << QStringLiteral("合计：￥2.25元") << QStringLiteral("合计：￥0.00元")
        << QStringLiteral("收支合计：-￥2.25元");
    // January is 4, February 10.5 + 2.25 + 7 = 19.75 and December 0, so the balance is 1050 -
    // 23.75 = 1026.25.
    QTest::newRow("months") << all << int(ChartsPage::MonthOut) << QStringLiteral("month")
                            << QStringLiteral("[家庭 | 全部人员 | 2016年")
                            << QStringList{QStringLiteral("1月"), QStringLiteral("2月"),
                                           QStringLiteral("12月")}
                            << Values{4, 19.75, 0} << QStringLiteral("合计：￥23.75元")
                            << QStringLiteral("合计：￥1,050.00元")
                            << QStringLiteral("收支合计：￥1,026.25元");
    // 2014 appears with 0 because only the office book has that year, and the caption names no
    // period. The total 0 + 3 + 23.75 = 26.75 gives the balance 1050 - 26.75 = 1023.25.
    QTest::newRow("years, one only in the other book")
        << all << int(ChartsPage::YearOut) << QStringLiteral("year") << QStringLiteral("[家庭 | 全部人员 | ")
        << QStringList{QStringLiteral("2014年"), QStringLiteral("2015年"), QStringLiteral("2016年")}
        << Values{0, 3, 23.75} << QStringLiteral("合计：￥26.75元") << QStringLiteral("合计：￥1,050.00元")
        << QStringLiteral("收支合计：￥1,023.25元");
}

void tst_ChartsPage::bars()
{
    QFETCH(QString, person);
    QFETCH(int, outChart);
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QStringList, someLabels);
    QFETCH(Values, someValues);
    QFETCH(QString, outTotal);
    QFETCH(QString, inTotal);
    QFETCH(QString, balance);
    ReportsFixture f;
    Page p(f);
    p.choosePerson(person);
    p.page.redraw();
    QCOMPARE(f.prompt.texts(), QStringList());

    // The income panel is taken as the enum value right after the expenditure one, so each In must
    // follow its Out in ChartsPage::Bars.
    const BarChartPanel* out = p.page.bars(ChartsPage::Bars(outChart));
    const BarChartPanel* in = p.page.bars(ChartsPage::Bars(outChart + 1));
    // Each caption ends in the kind of chart, a closing bracket and two spaces.
    QCOMPARE(p.text(name + QStringLiteral("OutCaption")), caption + QStringLiteral("支出图表]  "));
    QCOMPARE(p.text(name + QStringLiteral("InCaption")), caption + QStringLiteral("收入图表]  "));
    // Only the sampled labels are checked for values, but both panels must share one set of
    // labels, with one value per label.
    for (int i = 0; i < someLabels.size(); ++i) {
        const int at = out->labels().indexOf(someLabels.at(i));
        QVERIFY2(at >= 0, qPrintable(someLabels.at(i)));
        QCOMPARE(out->values().at(at), someValues.at(i));
    }
    QCOMPARE(out->labels(), in->labels());
    QCOMPARE(out->values().size(), out->labels().size());
    QCOMPARE(p.text(name + QStringLiteral("OutTotal")), outTotal);
    QCOMPARE(p.text(name + QStringLiteral("InTotal")), inTotal);
    QCOMPARE(p.text(name + QStringLiteral("Balance")), balance);
}

void tst_ChartsPage::pies_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<QString>("person");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("title");

    // Each slice shows the name, the amount without trailing zeros and its share of 19.75 to one
    // decimal. 7 / 19.75 = 35.44% shows as 35.4%, and 12.75 / 19.75 = 64.56% as 64.6%.
    QTest::newRow("month") << int(ChartsPage::MonthPieTab) << QStringLiteral("全部人员")
                           << QStringList{QStringLiteral("交通:7 / 35.4%"),
                                          QStringLiteral("餐饮:12.75 / 64.6%")}
                           << QStringLiteral("[家庭 | 全部人员 ]  2016年2月支出类别图表:￥19.75元");
    // Shares of 2016's 23.75: 4 gives 16.84% and shows 16.8%, 7 gives 29.47% and shows 29.5%,
    // 12.75 gives 53.68% and shows 53.7%.
    QTest::newRow("year") << int(ChartsPage::YearPieTab) << QStringLiteral("全部人员")
                          << QStringList{QStringLiteral("100%_[x]:4 / 16.8%"),
                                         QStringLiteral("交通:7 / 29.5%"),
                                         QStringLiteral("餐饮:12.75 / 53.7%")}
                          << QStringLiteral("[家庭 | 全部人员 ]  2016年支出类别图表:￥23.75元");
    QTest::newRow("total of a person with a quote")
        << int(ChartsPage::TotalPieTab) << QStringLiteral("O'Brien")
        << QStringList{QStringLiteral("餐饮:2.25 / 100.0%")}
        << QStringLiteral("[家庭 | O'Brien ]  总支出类别图表:￥2.25元");
}

void tst_ChartsPage::pies()
{
    QFETCH(int, tab);
    QFETCH(QString, person);
    QFETCH(QStringList, labels);
    QFETCH(QString, title);
    ReportsFixture f;
    Page p(f);
    p.choosePerson(person);
    // Showing a pie's tab draws it at once, without the timer.
    p.page.findChild<QTabWidget*>(QStringLiteral("chartTabs"))->setCurrentIndex(tab);
    QStringList shown;
    for (const QPieSlice* slice : p.page.pieSeries(ChartsPage::Tab(tab))->slices())
        shown.append(slice->label());
    QCOMPARE(shown, labels);
    QCOMPARE(p.page.pie(ChartsPage::Tab(tab))->title(), title);
}

void tst_ChartsPage::redrawOnlyAfterAChoice()
{
    ReportsFixture f;
    Page p(f);
    // A freshly shown page starts with a redraw pending, which redraw() clears, and the first
    // month drawn is February.
    QVERIFY(p.page.isRedrawPending());
    p.page.redraw();
    QVERIFY(!p.page.isRedrawPending());
    QCOMPARE(p.text(QStringLiteral("dayOutCaption")),
             QStringLiteral("[家庭 | 全部人员 | 2016年2月支出图表]  "));

    auto* months = p.page.findChild<QTabBar*>(QStringLiteral("chartMonthTabs"));
    // Tab 1 is February, already shown, so choosing it marks nothing; moving to January at tab 0
    // does.
    months->setCurrentIndex(1);
    QVERIFY(!p.page.isRedrawPending());
    months->setCurrentIndex(0);
    QVERIFY(p.page.isRedrawPending());
    p.page.redraw();
    QCOMPARE(p.text(QStringLiteral("dayOutCaption")),
             QStringLiteral("[家庭 | 全部人员 | 2016年1月支出图表]  "));
    // The redraw rebuilds the day panel for January's 31 days.
    QCOMPARE(p.page.bars(ChartsPage::DayOut)->labels().size(), 31);

    // Changing the year also marks a redraw; in 2015 家庭 spent only the 3 of 31 December.
    choose(p.page.findChild<QComboBox*>(QStringLiteral("yearBox")), QStringLiteral("2015年"));
    QVERIFY(p.page.isRedrawPending());
    p.page.redraw();
    QCOMPARE(p.text(QStringLiteral("monthOutTotal")), QStringLiteral("合计：￥3.00元"));
}

void tst_ChartsPage::emptyDatabaseSaysWhatToDo()
{
    ReportsFixture f;
    // Records are removed before the page is built, so the page starts from a table with no years
    // at all.
    f.t.db().execute(QStringLiteral("DELETE FROM shouzhi"));
    Page p(f);
    QCOMPARE(p.page.findChild<QComboBox*>(QStringLiteral("yearBox"))->count(), 0);
    QCOMPARE(p.text(QStringLiteral("hintLabel")),
             QStringLiteral("还没有任何收支记录：请先在日常收支表中录入，再查看图表。"));
    // A redraw with no year runs without a message and leaves the caption empty and the total
    // without a figure.
    p.page.redraw();
    QCOMPARE(p.text(QStringLiteral("dayOutCaption")), QString());
    QCOMPARE(p.text(QStringLiteral("dayOutTotal")), QStringLiteral("合计："));
    QCOMPARE(f.prompt.texts(), QStringList());
}

QTEST_MAIN(tst_ChartsPage)
#include "tst_charts_page.moc"
