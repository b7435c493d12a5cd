/*
 * Tests of what the ledger page loads and shows: the period strip and filter panel at start, which
 * commands the tool bar allows, records per month and day, book tabs and the query tab, footer
 * sums and colors, column definitions, and prompts for refused actions. Each slot builds a
 * LedgerPageFixture, which provides the database, a scripted prompt that records every message,
 * and books and records. It logs in and compares what the page shows against what was stored.
 * columnOf finds a column by its field so checks do not depend on positions, and toolButton clicks
 * the widget the tool bar creates for an action.
 */
#include "FailingReads.h"
#include "LedgerPageFixture.h"
#include "RawRecord.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QPrintPreviewDialog>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWheelEvent>

// Lets QVariant carry LedgerCommand, so spy arguments can be read back with
// value<LedgerCommand>().
Q_DECLARE_METATYPE(LedgerCommand)

namespace {

// Pads a day to two digits, as day tabs are captioned: 5 gives "05" and 31 gives "31".
QString twoDigits(int day)
{
    return QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0'));
}

// A linear scan of the grid's column definitions; it returns -1 when no column has the field,
// which gridColumns asserts against.
int columnOf(const DataGrid* grid, const QString& field)
{
    for (int c = 0; c < grid->columns().size(); ++c) {
        if (grid->columns().at(c).field == field)
            return c;
    }
    return -1;
}

QToolButton* toolButton(const LedgerPageFixture& f, const char* action)
{
    auto* bar = f.control<QToolBar>("ledgerToolBar");
    // qobject_cast gives null if the tool bar made something other than a QToolButton for the
    // action.
    return qobject_cast<QToolButton*>(bar->widgetForAction(f.control<QAction>(action)));
}

void doubleClickRow(DataGrid* grid, int row)
{
    // The click lands on the center of the row's people cell, so it hits a shown cell in that row.
    const QRect cell = grid->visualRect(grid->model()->index(row, columnOf(grid, QStringLiteral("people"))));
    // A double click is a press and release followed by the double-click press.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
}

} // namespace

class LedgerPageTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        // Runtime registration is needed for QSignalSpy to record LedgerCommand arguments of
        // commandRequested.
        qRegisterMetaType<LedgerCommand>();
    }

    // Reads of table shouzhi are made to fail at the third record's zjia. A failed reload of the
    // whole month must show the error and leave the grid as the earlier day view left it.
    void readErrorKeepsTheGridAndTellsTheUser()
    {
        LedgerPageFixture f;
        reportReadFailuresTo(f.t.db(), f.prompt);
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("r1"));
        f.addRecord(book, QDate(2024, 3, 2), QStringLiteral("-"), 2, QStringLiteral("r2"));
        const qint64 third =
            f.addRecord(book, QDate(2024, 3, 3), QStringLiteral("-"), 4, QStringLiteral("r3"));
        f.logIn(QStringLiteral("家庭"));
        QCOMPARE(f.notes(), (QStringList{"r1", "r2", "r3"}));
        // Day 1 holds only r1, which is now the grid's content.
        LedgerPageFixture::clickTab(f.dayTabs(), 1);
        QCOMPARE(f.notes(), QStringList{"r1"});
        // Armed only after the day view is loaded, so that load is not affected; the day-1 read
        // never reaches the third record.
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("shouzhi"), QStringLiteral("zjia"), third));

        // The whole month reads r1 and r2, then fails: two rows are not the month.
        LedgerPageFixture::clickTab(f.dayTabs(), 0);
        QCOMPARE(f.prompt.texts(), QStringList{"读取数据出错：malformed JSON"});
        QCOMPARE(f.prompt.shown().constFirst().icon, Prompt::Icon::Error);
        QCOMPARE(f.notes(), QStringList{"r1"});
        // The expense footer row keeps the day view's sum, r1 at 1, rather than r1 plus r2.
        QCOMPARE(f.activeGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥1.00"));
    }

    // The fixture starts on 15 March 2024: month index 2 and day 0 are selected, and the filter's
    // day and range are March's.
    void startState()
    {
        LedgerPageFixture f;
        QTabBar* days = f.dayTabs();
        QTabBar* months = f.monthTabs();
        QCOMPARE(months->count(), 12);
        for (int i = 0; i < 12; ++i)
            QCOMPARE(months->tabText(i), QStringLiteral("%1月").arg(i + 1));
        // 32 day tabs: index 0 is the whole month, captioned with the month, and indices 1 to 31
        // are the days, all visible for March.
        QCOMPARE(days->count(), 32);
        QCOMPARE(days->tabText(0), QStringLiteral("3月"));
        for (int day = 1; day <= 31; ++day) {
            QCOMPARE(days->tabText(day), twoDigits(day));
            QVERIFY(days->isTabVisible(day));
        }
        QCOMPARE(months->currentIndex(), 2);
        QCOMPARE(days->currentIndex(), 0);
        // The marker stands on the start month and the start day only.
        for (int i = 0; i < 12; ++i)
            QCOMPARE(!months->tabIcon(i).isNull(), i == 2);
        for (int i = 0; i < 32; ++i)
            QCOMPARE(!days->tabIcon(i).isNull(), i == 15);

        QVERIFY(f.control<QWidget>("filterPanel")->isHidden());
        QVERIFY(f.control<QWidget>("sortPanel")->isHidden());
        QVERIFY(!f.control<QWidget>("periodStrip")->isHidden());
        auto* dates = f.control<QTabWidget>("filterDates");
        QStringList dateTabs;
        for (int i = 0; i < dates->count(); ++i)
            dateTabs.append(dates->tabText(i));
        // The filter's date modes, with index 4 current at start.
        QCOMPARE(dateTabs, (QStringList{"年", "月", "日", "自定义", "全部"}));
        QCOMPARE(dates->currentIndex(), 4);
        QCOMPARE(f.control<QDateEdit>("filterDay")->date(), QDate(2024, 3, 15));
        QCOMPARE(f.control<QDateEdit>("filterFrom")->date(), QDate(2024, 3, 1));
        QCOMPARE(f.control<QDateEdit>("filterTo")->date(), QDate(2024, 3, 31));

        // Before login only book tab 0 is shown, with a placeholder caption; tabs 1 to 4 are
        // hidden and blank, and tab 5 keeps the query caption while hidden.
        QCOMPARE(f.page->tabCaption(0), QStringLiteral("帐套1"));
        QVERIFY(f.page->isTabVisible(0));
        for (int tab = 1; tab < 5; ++tab) {
            QVERIFY(!f.page->isTabVisible(tab));
            QCOMPARE(f.page->tabCaption(tab), QString());
        }
        QCOMPARE(f.page->tabCaption(5), QStringLiteral("高级查询页面"));
        QVERIFY(!f.page->isTabVisible(5));
    }

    void toolBarCommands()
    {
        LedgerPageFixture f;
        QStringList captions;
        QStringList enabled;
        for (QAction* action : f.control<QToolBar>("ledgerToolBar")->actions()) {
            // Separators are written as "|" so the compare below also checks where the groups
            // split.
            captions.append(action->isSeparator() ? QStringLiteral("|") : action->text());
            if (!action->isSeparator() && action->isEnabled())
                enabled.append(action->text());
        }
        QCOMPARE(captions, (QStringList{"导入", "导出", "|", "月收支汇总表", "打印", "|", "高级查询", "排序",
                                        "查询", "|", "删除", "录入"}));
        // The other commands' windows are not part of the program yet.
        QCOMPARE(enabled, (QStringList{"打印", "排序", "查询"}));
        auto* editBooks = f.control<QToolButton>("editBooksButton");
        QVERIFY(!editBooks->isEnabled());
        QCOMPARE(editBooks->toolTip(), QStringLiteral("编辑帐套"));

        // Logging in with an empty name gives a page with no book open.
        f.logIn(QString());
        QSignalSpy requested(f.page.get(), &LedgerPage::commandRequested);
        // Clicks on disabled tool buttons emit nothing, raise no prompt and do not open the query
        // tab.
        for (const char* name : {"importAction", "exportAction", "summaryAction", "advancedQueryAction",
                                 "deleteAction", "entryAction"})
            QTest::mouseClick(toolButton(f, name), Qt::LeftButton);
        QVERIFY(requested.isEmpty());
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(!f.page->isTabVisible(5));

        // Sort is enabled, and its panel's sortClose button hides it again.
        QTest::mouseClick(toolButton(f, "sortAction"), Qt::LeftButton);
        QVERIFY(!f.control<QWidget>("sortPanel")->isHidden());
        QTest::mouseClick(f.control<QToolButton>("sortClose"), Qt::LeftButton);
        QVERIFY(f.control<QWidget>("sortPanel")->isHidden());
    }

    // The home book has three March records, a timed one, and others outside the month. The whole
    // of March must show only the March records of this book in date order, excluding April, the
    // year before and the other book.
    void monthAndDayLoads()
    {
        LedgerPageFixture f;
        const int home = f.addBook(QStringLiteral("家庭"));
        const int shop = f.addBook(QStringLiteral("小店"));
        f.addRecord(home, QDate(2024, 3, 1), QStringLiteral("-"), 10, QStringLiteral("m01"));
        f.addRecord(home, QDate(2024, 3, 15), QStringLiteral("+"), 20, QStringLiteral("d15"));
        // insertRaw writes the date with a time of day, which the fixture's addRecord does not.
        insertRaw(f.t.db(),
                  {"2024-03-15 10:30:00", "-", "张三", "现金", "餐饮", "午餐", 1, 1, "d15 timed", home});
        f.addRecord(home, QDate(2024, 3, 31), QStringLiteral("-"), 5, QStringLiteral("m31"));
        f.addRecord(home, QDate(2024, 4, 1), QStringLiteral("-"), 7, QStringLiteral("a01"));
        f.addRecord(home, QDate(2024, 4, 15), QStringLiteral("-"), 7, QStringLiteral("a15"));
        f.addRecord(home, QDate(2023, 3, 15), QStringLiteral("-"), 9, QStringLiteral("last year"));
        f.addRecord(shop, QDate(2024, 3, 15), QStringLiteral("-"), 11, QStringLiteral("other book"));
        f.logIn(QStringLiteral("家庭"));
        QCOMPARE(f.page->tabCaption(0), QStringLiteral("家庭"));
        QCOMPARE(f.notes(), (QStringList{"m01", "d15", "d15 timed", "m31"}));

        // A stored time of day is no record of that day.
        LedgerPageFixture::clickTab(f.dayTabs(), 15);
        QCOMPARE(f.notes(), QStringList{"d15"});
        // The day stays selected when the month changes.
        LedgerPageFixture::clickTab(f.monthTabs(), 3);
        QCOMPARE(f.dayTabs()->tabText(0), QStringLiteral("4月"));
        QCOMPARE(f.page->selectedDayIndex(), 15);
        QCOMPARE(f.notes(), QStringList{"a15"});
        LedgerPageFixture::clickTab(f.dayTabs(), 0);
        QCOMPARE(f.notes(), (QStringList{"a01", "a15"}));
        // Day 2 of April has no record, so the grid is empty.
        LedgerPageFixture::clickTab(f.dayTabs(), 2);
        QCOMPARE(f.notes(), QStringList());
    }

    // Each row gives a start date and the last day February has in that year, covering the century
    // rules: 2100 is not leap, 2000 is.
    void februaryHidesTheDaysItLacks_data()
    {
        QTest::addColumn<QDate>("start");
        QTest::addColumn<int>("lastDay");
        QTest::newRow("leap year") << QDate(2024, 3, 15) << 29;
        QTest::newRow("common year") << QDate(2023, 3, 15) << 28;
        QTest::newRow("century, not leap") << QDate(2100, 3, 15) << 28;
        QTest::newRow("four hundred, leap") << QDate(2000, 3, 15) << 29;
    }

    void februaryHidesTheDaysItLacks()
    {
        QFETCH(QDate, start);
        QFETCH(int, lastDay);
        LedgerPageFixture f(start);
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(start.year(), 2, lastDay), QStringLiteral("-"), 1,
                    QStringLiteral("feb last"));
        f.logIn(QStringLiteral("家庭"));
        // Day 31 is selected before moving to February, so the page must leave a day that is
        // hidden there.
        LedgerPageFixture::clickTab(f.dayTabs(), 31);
        LedgerPageFixture::clickTab(f.monthTabs(), 1);
        QCOMPARE(f.dayTabs()->tabText(0), QStringLiteral("2月"));
        for (int day = 1; day <= 31; ++day)
            QCOMPARE(f.dayTabs()->isTabVisible(day), day <= lastDay);
        // The tab bar moved off the hidden day to one that exists.
        QVERIFY(f.dayTabs()->isTabVisible(f.page->selectedDayIndex()));
        LedgerPageFixture::clickTab(f.dayTabs(), lastDay);
        QCOMPARE(f.notes(), QStringList{"feb last"});

        // April shows days 1 to 30, so the days hidden for February come back, up to 30.
        LedgerPageFixture::clickTab(f.monthTabs(), 3);
        QCOMPARE(f.dayTabs()->tabText(0), QStringLiteral("4月"));
        for (int day = 1; day <= 31; ++day)
            QCOMPARE(f.dayTabs()->isTabVisible(day), day <= 30);
    }

    // Book 甲 stays in tab 0 on March and 乙 in tab 1 on 6 May. Switching tabs must bring back each
    // tab's period and rows as they were, without reading the database again.
    void switchingTabsRestoresThePeriodWithoutReloading()
    {
        LedgerPageFixture f;
        const int a = f.addBook(QStringLiteral("甲"));
        const int b = f.addBook(QStringLiteral("乙"));
        f.addRecord(a, QDate(2024, 3, 5), QStringLiteral("-"), 1, QStringLiteral("a march"));
        f.addRecord(b, QDate(2024, 5, 6), QStringLiteral("-"), 1, QStringLiteral("b may"));
        f.logIn(QStringLiteral("甲"));
        f.openBook(QStringLiteral("乙"));
        QCOMPARE(f.page->activeTab(), 1);
        QCOMPARE(f.page->tabCaption(1), QStringLiteral("乙"));
        LedgerPageFixture::clickTab(f.monthTabs(), 4);
        LedgerPageFixture::clickTab(f.dayTabs(), 6);
        QCOMPARE(f.notes(), QStringList{"b may"});

        // Stored behind the page's back: only a reload of 甲 would show it.
        f.addRecord(a, QDate(2024, 3, 20), QStringLiteral("-"), 1, QStringLiteral("a later"));
        // Spied after 乙 was opened, so only the click on tab 0 is counted.
        QSignalSpy booksChanged(f.page.get(), &LedgerPage::selectedBookChanged);
        f.clickBookTab(0);
        QCOMPARE(f.page->activeTab(), 0);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("甲"));
        QCOMPARE(booksChanged.size(), 1);
        QCOMPARE(booksChanged.at(0).at(0).toInt(), a);
        QCOMPARE(f.page->selectedMonthIndex(), 2);
        QCOMPARE(f.page->selectedDayIndex(), 0);
        QCOMPARE(f.dayTabs()->tabText(0), QStringLiteral("3月"));
        // The record added behind the page is missing, which proves tab 0 was not reloaded.
        QCOMPARE(f.notes(), QStringList{"a march"});

        f.clickBookTab(1);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("乙"));
        QCOMPARE(f.page->selectedMonthIndex(), 4);
        QCOMPARE(f.page->selectedDayIndex(), 6);
        QCOMPARE(f.dayTabs()->tabText(0), QStringLiteral("5月"));
        QCOMPARE(f.notes(), QStringList{"b may"});

        // Choosing the open book in the selector also restores without a reload.
        f.openBook(QStringLiteral("甲"));
        QCOMPARE(f.page->activeTab(), 0);
        QCOMPARE(f.page->selectedMonthIndex(), 2);
        QCOMPARE(f.notes(), QStringList{"a march"});
        // A day click reloads, and going back to day 0 then shows the record added earlier.
        LedgerPageFixture::clickTab(f.dayTabs(), 20);
        LedgerPageFixture::clickTab(f.dayTabs(), 0);
        QCOMPARE(f.notes(), (QStringList{"a march", "a later"}));
    }

    // Five book tabs exist. The sixth book must be refused with an error prompt, leaving the tabs
    // and the active book as they were.
    void sixthBookIsRefused()
    {
        LedgerPageFixture f;
        const QStringList names{"帐一", "帐二", "帐三", "帐四", "帐五", "帐六"};
        for (const QString& name : names)
            f.addBook(name);
        f.logIn(names.at(0));
        for (int i = 1; i < 5; ++i)
            f.openBook(names.at(i));
        for (int tab = 0; tab < 5; ++tab)
            QCOMPARE(f.page->tabCaption(tab), names.at(tab));
        QCOMPARE(f.page->activeTab(), 4);
        QVERIFY(f.prompt.shown().isEmpty());

        f.openBook(names.at(5));
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Error);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("最多只可显示5个活动帐套，请先双击关闭不常用的"));
        QCOMPARE(f.page->currentBookName(), names.at(4));
        QCOMPARE(f.page->activeTab(), 4);
        for (int tab = 0; tab < 5; ++tab)
            QCOMPARE(f.page->tabCaption(tab), names.at(tab));

        // After activating tab 1 the sixth book is refused again, and the current book stays tab
        // 1's.
        f.clickBookTab(1);
        f.openBook(names.at(5));
        QCOMPARE(f.prompt.shown().size(), 2);
        QCOMPARE(f.page->currentBookName(), names.at(1));
        // An open book is only activated.
        f.openBook(names.at(2));
        QCOMPARE(f.prompt.shown().size(), 2);
        QCOMPARE(f.page->activeTab(), 2);
    }

    // Closing a book tab hides it and clears its caption. Opening a book later fills the first
    // hidden tab and loads fresh rows.
    void closingATabAndReopeningReusesTheFirstHiddenTab()
    {
        LedgerPageFixture f;
        const int a = f.addBook(QStringLiteral("甲"));
        const int b = f.addBook(QStringLiteral("乙"));
        f.addBook(QStringLiteral("丙"));
        f.addBook(QStringLiteral("丁"));
        f.logIn(QStringLiteral("甲"));
        f.openBook(QStringLiteral("乙"));
        f.openBook(QStringLiteral("丙"));
        f.clickBookTab(1);

        // The click before the double click makes tab 1 active, so closing it must move the page
        // to another shown tab.
        f.doubleClickBookTab(1);
        QVERIFY(!f.page->isTabVisible(1));
        QCOMPARE(f.page->tabCaption(1), QString());
        QVERIFY(f.page->activeTab() == 0 || f.page->activeTab() == 2);
        // The selector follows the tab now shown, so new records go to the book on screen.
        QCOMPARE(f.page->currentBookName(), f.page->tabCaption(f.page->activeTab()));
        QVERIFY(f.page->currentBookName() != QStringLiteral("乙"));

        f.addRecord(b, QDate(2024, 3, 9), QStringLiteral("-"), 1, QStringLiteral("b while closed"));
        // Tab 1 is the first hidden tab, so 乙 returns to it and loads the record added while it
        // was closed.
        f.openBook(QStringLiteral("乙"));
        QCOMPARE(f.page->activeTab(), 1);
        QCOMPARE(f.page->tabCaption(1), QStringLiteral("乙"));
        QCOMPARE(f.notes(), QStringList{"b while closed"});

        // The first tab is reused just the same, for another book.
        f.clickBookTab(0);
        f.doubleClickBookTab(0);
        QVERIFY(!f.page->isTabVisible(0));
        f.openBook(QStringLiteral("丁"));
        QCOMPARE(f.page->activeTab(), 0);
        QCOMPARE(f.page->tabCaption(0), QStringLiteral("丁"));

        // With every tab closed nothing loads until a book is opened again.
        for (int tab : {0, 1, 2}) {
            f.clickBookTab(tab);
            f.doubleClickBookTab(tab);
        }
        QCOMPARE(f.page->activeTab(), -1);
        QCOMPARE(f.page->activeModel(), nullptr);
        // The day tab chosen with no book open is kept: reopening 甲 loads only the 9th.
        LedgerPageFixture::clickTab(f.dayTabs(), 9);
        f.addRecord(a, QDate(2024, 3, 9), QStringLiteral("+"), 1, QStringLiteral("a on the 9th"));
        f.openBook(QStringLiteral("甲"));
        QCOMPARE(f.page->activeTab(), 0);
        QCOMPARE(f.notes(), QStringList{"a on the 9th"});
    }

    // Worked sums: income 100×2 + 0.25×4 = 201.00 and expense 30.50. Records marked "*" or with no
    // mark count in neither, so the balance is 201.00 − 30.50 = 170.50.
    void footerSumsSkipOddSigns()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("+"), 100, QStringLiteral("in"), 2);
        f.addRecord(book, QDate(2024, 3, 2), QStringLiteral("-"), 30.5, QStringLiteral("out"));
        f.addRecord(book, QDate(2024, 3, 3), QStringLiteral("*"), 999, QStringLiteral("star"));
        f.addRecord(book, QDate(2024, 3, 4), QString(), 50, QStringLiteral("blank"));
        f.addRecord(book, QDate(2024, 3, 5), QStringLiteral("+"), 0.25, QStringLiteral("small in"), 4);
        f.logIn(QStringLiteral("家庭"));
        DataGrid* grid = f.activeGrid();
        // Three footer rows: 0 income "+", 1 expense "-", 2 balance "=".
        QCOMPARE(grid->footerRowCount(), 3);
        const QString total = QStringLiteral("zongjia");
        const QString mark = QStringLiteral("szflag");
        QCOMPARE(grid->footerText(0, mark), QStringLiteral("+"));
        QCOMPARE(grid->footerText(0, total), QStringLiteral("￥201.00"));
        QCOMPARE(grid->footerText(1, QStringLiteral("xiang")), QStringLiteral("合计"));
        QCOMPARE(grid->footerText(1, mark), QStringLiteral("-"));
        QCOMPARE(grid->footerText(1, total), QStringLiteral("￥30.50"));
        QCOMPARE(grid->footerText(2, mark), QStringLiteral("="));
        QCOMPARE(grid->footerText(2, total), QStringLiteral("￥170.50"));
        QCOMPARE(grid->footerText(0, QStringLiteral("xiang")), QString());
        QCOMPARE(grid->footerText(2, QStringLiteral("xiang")), QString());
        QCOMPARE(grid->footerColor(1, QStringLiteral("xiang")), QColor(Qt::red));
        QCOMPARE(grid->footerColor(1, mark), QColor(Qt::red));
        QCOMPARE(grid->footerColor(1, total), QColor(Qt::red));
        QCOMPARE(grid->footerColor(2, mark), QColor(Qt::blue));
        QCOMPARE(grid->footerColor(2, total), QColor(Qt::blue));
        QVERIFY(grid->footerColor(0, total) != QColor(Qt::red) &&
                grid->footerColor(0, total) != QColor(Qt::blue));

        // A record appended through the page shows at once with the sums.
        Record r;
        r.zhangtao = book;
        r.datee = QDate(2024, 3, 20);
        r.szflag = QStringLiteral("-");
        r.jine = 4.75;
        r.shuliang = 2;
        r.beizhu = QStringLiteral("appended");
        // The call fills r.id on success, and the stored zjia is the product 9.5.
        QVERIFY(f.page->appendRecord(r));
        QVERIFY(r.id > 0);
        QCOMPARE(f.notes().last(), QStringLiteral("appended"));
        QCOMPARE(grid->footerText(1, total), QStringLiteral("￥40.00"));
        QCOMPARE(grid->footerText(2, total), QStringLiteral("￥161.00"));
        QCOMPARE(f.t.db().scalar(QStringLiteral("SELECT zjia FROM shouzhi WHERE id = ?"), {r.id}).toDouble(),
                 9.5);
    }

    // Only a "-" record is red, and only in its szflag, jine and zongjia cells; every other cell,
    // the "*" row included, has no color set.
    void expenditureIsRed()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 12, QStringLiteral("out"));
        f.addRecord(book, QDate(2024, 3, 2), QStringLiteral("+"), 20, QStringLiteral("in"));
        f.addRecord(book, QDate(2024, 3, 3), QStringLiteral("*"), 1, QStringLiteral("odd"));
        f.logIn(QStringLiteral("家庭"));
        DataGrid* grid = f.activeGrid();
        const QStringList red{"szflag", "jine", "zongjia"};
        for (int row = 0; row < 3; ++row) {
            for (int column : grid->visibleColumns()) {
                const bool expected = row == 0 && red.contains(grid->columns().at(column).field);
                QCOMPARE(grid->cellColor(row, column) == QColor(Qt::red), expected);
                if (!expected)
                    QVERIFY(!grid->cellColor(row, column).isValid());
            }
        }
    }

    // Each row gives a field and, for shown columns, its header, width, the text of the one
    // record's cell and its horizontal alignment; the last four fields exist as columns but are
    // hidden.
    void gridColumns_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("alignment");
        const int left = Qt::AlignLeft;
        const int right = Qt::AlignRight;
        QTest::newRow("id") << "id"
                            << "" << 0 << false << "" << 0;
        QTest::newRow("zhangtao") << "zhangtao"
                                  << "帐套" << 100 << true << "家庭" << left;
        QTest::newRow("datee") << "datee"
                               << "日期" << 100 << true << "2024/3/5" << left;
        QTest::newRow("people") << "people"
                                << "人员" << 70 << true << "王五" << left;
        QTest::newRow("fangshi") << "fangshi"
                                 << "收支方式" << 100 << true << "现金" << left;
        QTest::newRow("leibie") << "leibie"
                                << "类别" << 130 << true << "餐饮" << left;
        QTest::newRow("xiang") << "xiang"
                               << "项目" << 130 << true << "午餐" << left;
        QTest::newRow("szflag") << "szflag"
                                << "标记" << 35 << true << "-" << right;
        // The record's jine of 1234.5 shows as currency with a thousands separator, and zongjia is
        // that times a quantity of 2.
        QTest::newRow("jine") << "jine"
                              << "单价（元）" << 120 << true << "￥1,234.50" << right;
        QTest::newRow("shuliang") << "shuliang"
                                  << "数量" << 60 << true << "2" << left;
        QTest::newRow("zongjia") << "zongjia"
                                 << "总价（元）" << 120 << true << "￥2,469.00" << right;
        QTest::newRow("beizhu") << "beizhu"
                                << "备注" << 200 << true << "note" << left;
        for (const char* hidden : {"shouru", "zhichu", "z", "zjia"})
            QTest::newRow(hidden) << hidden << "" << 0 << false << "" << 0;
    }

    void gridColumns()
    {
        QFETCH(QString, field);
        QFETCH(QString, title);
        QFETCH(int, width);
        QFETCH(bool, shown);
        QFETCH(QString, text);
        QFETCH(int, alignment);
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 5), QStringLiteral("-"), 1234.5, QStringLiteral("note"), 2,
                    QStringLiteral("王五"));
        f.logIn(QStringLiteral("家庭"));
        // All six grids, the five book tabs and the query tab, must define the same columns.
        for (int tab = 0; tab < 6; ++tab) {
            DataGrid* grid = f.grid(tab);
            const int column = columnOf(grid, field);
            QVERIFY(column >= 0);
            QCOMPARE(grid->isColumnHidden(column), !shown);
            if (!shown)
                continue;
            QCOMPARE(grid->model()->headerData(column, Qt::Horizontal).toString(), title);
            QCOMPARE(grid->columnWidth(column), width);
            // Only the horizontal bits of the alignment are compared.
            QCOMPARE(int(grid->columns().at(column).effectiveAlignment() & Qt::AlignHorizontal_Mask),
                     alignment);
        }
        DataGrid* grid = f.activeGrid();
        if (shown)
            QCOMPARE(grid->cellText(0, columnOf(grid, field)), text);
    }

    // The book column shows names looked up by book id, including books outside the user's list
    // when they appear in query results. The cached names change only when refreshBookNames is
    // called.
    void bookColumnNamesEveryBookAndFollowsRenames()
    {
        LedgerPageFixture f;
        const int mine = f.addBook(QStringLiteral("家庭"));
        const int foreign = f.t.addBook(QStringLiteral("别人的"), QStringLiteral("[bob]"));
        f.addRecord(mine, QDate(2024, 3, 5), QStringLiteral("-"), 1, QStringLiteral("mine"));
        f.logIn(QStringLiteral("家庭"));
        QCOMPARE(f.page->bookNames(), QStringList{"家庭"});
        DataGrid* grid = f.activeGrid();
        const int bookColumn = columnOf(grid, QStringLiteral("zhangtao"));
        QCOMPARE(grid->cellText(0, bookColumn), QStringLiteral("家庭"));

        Record found;
        found.zhangtao = foreign;
        found.datee = QDate(2024, 1, 1);
        // The query model takes records directly, so grid 5 shows a record whose book is not in
        // this user's list.
        f.page->queryModel()->setRecords({found});
        QCOMPARE(f.grid(5)->cellText(0, bookColumn), QStringLiteral("别人的"));

        f.t.db().execute(QStringLiteral("UPDATE zhangtao SET name = '我家' WHERE id = ?"), {mine});
        // The database rename is not shown until the page refreshes its names.
        QCOMPARE(grid->cellText(0, bookColumn), QStringLiteral("家庭"));
        f.page->refreshBookNames();
        QCOMPARE(grid->cellText(0, bookColumn), QStringLiteral("我家"));

        // The advanced query's results stand on light yellow.
        QCOMPARE(f.grid(5)->palette().color(QPalette::Base), QColor(255, 255, 224));
        QVERIFY(grid->palette().color(QPalette::Base) != QColor(255, 255, 224));
    }

    // Each name holds a quote, % or _, or square brackets, and its lookalike is a name that a
    // wildcard or pattern match on it could also hit.
    void bookNamesAreTakenLiterally_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("lookalike");
        QTest::newRow("quote") << "O'Brien's"
                               << "OBriens";
        QTest::newRow("percent") << "100%"
                                 << "1000";
        QTest::newRow("underscore") << "a_b"
                                    << "axb";
        QTest::newRow("brackets") << "[x]"
                                  << "x";
        QTest::newRow("closing bracket") << "家]"
                                         << "家";
    }

    void bookNamesAreTakenLiterally()
    {
        QFETCH(QString, name);
        QFETCH(QString, lookalike);
        LedgerPageFixture f;
        // The decoy is added first, so a match that took the first hit would pick it.
        const int decoy = f.addBook(lookalike);
        const int book = f.addBook(name);
        f.addRecord(decoy, QDate(2024, 3, 5), QStringLiteral("-"), 1, QStringLiteral("decoy"));
        f.addRecord(book, QDate(2024, 3, 6), QStringLiteral("-"), 1, QStringLiteral("mine"));
        f.logIn(name);
        QCOMPARE(f.page->tabCaption(0), name);
        QCOMPARE(f.notes(), QStringList{"mine"});
        f.openBook(lookalike);
        QCOMPARE(f.notes(), QStringList{"decoy"});
        f.clickBookTab(0);
        QCOMPARE(f.page->currentBookName(), name);
        LedgerPageFixture::clickTab(f.dayTabs(), 6);
        QCOMPARE(f.notes(), QStringList{"mine"});
        QCOMPARE(f.activeGrid()->cellText(0, columnOf(f.activeGrid(), QStringLiteral("zhangtao"))), name);
    }

    // With no books, entry and import are refused with different error texts, and focus moves to
    // the book selector.
    void entryAndImportRefuseWithoutBooks()
    {
        LedgerPageFixture f;
        f.page->setCommandAvailable(LedgerCommand::Entry, true);
        f.page->setCommandAvailable(LedgerCommand::Import, true);
        f.logIn(QString());
        QVERIFY(f.page->bookNames().isEmpty());
        QCOMPARE(f.notes(), QStringList());
        QSignalSpy requested(f.page.get(), &LedgerPage::commandRequested);
        QComboBox* selector = f.combo("bookSelector");

        QTest::mouseClick(toolButton(f, "entryAction"), Qt::LeftButton);
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("请先建立帐套,或选择已有的帐套"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QTRY_VERIFY(selector->hasFocus());
        // Focus moves away so the next check proves the import refusal moves it back to the
        // selector.
        f.control<QToolBar>("ledgerToolBar")->setFocus();

        QTest::mouseClick(toolButton(f, "importAction"), Qt::LeftButton);
        QCOMPARE(f.prompt.shown().size(), 2);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("请先建立帐套"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QTRY_VERIFY(selector->hasFocus());
        QVERIFY(requested.isEmpty());

        // Books but none selected (its tab closed): import may go on, entry may not.
        const int book = f.addBook(QStringLiteral("甲"));
        f.page->showBooks(f.books.visibleBooks(f.session.userName), book);
        f.doubleClickBookTab(0);
        QCOMPARE(f.page->currentBookId(), 0);
        QTest::mouseClick(toolButton(f, "entryAction"), Qt::LeftButton);
        QCOMPARE(f.prompt.shown().size(), 3);
        QTest::mouseClick(toolButton(f, "importAction"), Qt::LeftButton);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).value<LedgerCommand>(), LedgerCommand::Import);
        f.openBook(QStringLiteral("甲"));
        QTest::mouseClick(toolButton(f, "entryAction"), Qt::LeftButton);
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.at(1).at(0).value<LedgerCommand>(), LedgerCommand::Entry);
        QCOMPARE(f.prompt.shown().size(), 3);
    }

    // The grid's clicks reach the page: a single click emits recordClicked with its row, and a
    // double click asks for Edit only once Edit is available.
    void gridCommandsWaitForTheirWindows()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("first"));
        f.addRecord(book, QDate(2024, 3, 2), QStringLiteral("-"), 1, QStringLiteral("second"));
        f.logIn(QStringLiteral("家庭"));
        QSignalSpy requested(f.page.get(), &LedgerPage::commandRequested);
        QSignalSpy clicked(f.page.get(), &LedgerPage::recordClicked);
        DataGrid* grid = f.activeGrid();

        const QRect cell =
            grid->visualRect(grid->model()->index(1, columnOf(grid, QStringLiteral("people"))));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 1);
        // The first double click happens while Edit is unavailable, so nothing is requested.
        doubleClickRow(grid, 1);
        QVERIFY(requested.isEmpty());

        f.page->setCommandAvailable(LedgerCommand::Edit, true);
        doubleClickRow(grid, 0);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(requested.at(0).at(0).value<LedgerCommand>(), LedgerCommand::Edit);
        QCOMPARE(f.page->currentRow(), 0);
        QCOMPARE(f.page->selectedRowCount(), 1);
        f.activeGrid()->clearRowSelection();
        QCOMPARE(f.page->selectedRowCount(), 0);

        // The edit-books button, disabled at start, emits EditBooks once enabled.
        f.page->setCommandAvailable(LedgerCommand::EditBooks, true);
        QTest::mouseClick(f.control<QToolButton>("editBooksButton"), Qt::LeftButton);
        QCOMPARE(requested.size(), 2);
        QCOMPARE(requested.at(1).at(0).value<LedgerCommand>(), LedgerCommand::EditBooks);
    }

    void printShowsThePreviewOfTheActiveGrid()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("first"));
        f.logIn(QStringLiteral("家庭"));
        QString title;
        QTimer closer;
        // Clicking print opens the preview modally; the 50 ms timer reads its title and rejects it
        // so mouseClick can return.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto* preview = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget())) {
                title = preview->windowTitle();
                preview->reject();
            }
        });
        closer.start(50);
        QTest::mouseClick(toolButton(f, "printAction"), Qt::LeftButton);
        QCOMPARE(title, QStringLiteral("打印预览"));
    }

    // Opening the query tab clears the book selector. The tab then shows only the records set on
    // the query model, whatever the period strip or a reload asks for.
    void advancedQueryTab()
    {
        LedgerPageFixture f;
        const int book = f.addBook(QStringLiteral("家庭"));
        f.addRecord(book, QDate(2024, 3, 1), QStringLiteral("-"), 1, QStringLiteral("march"));
        f.logIn(QStringLiteral("家庭"));
        f.page->setCommandAvailable(LedgerCommand::AdvancedQuery, true);
        QSignalSpy requested(f.page.get(), &LedgerPage::commandRequested);
        QTest::mouseClick(toolButton(f, "advancedQueryAction"), Qt::LeftButton);
        QCOMPARE(requested.size(), 1);
        QCOMPARE(f.page->activeTab(), 5);
        QVERIFY(f.page->isTabVisible(5));
        QCOMPARE(f.page->currentBookName(), QString());
        QCOMPARE(f.combo("bookSelector")->currentIndex(), -1);

        Record found;
        found.zhangtao = book;
        found.datee = QDate(2020, 1, 1);
        found.beizhu = QStringLiteral("found");
        f.page->queryModel()->setRecords({found});
        // Neither the period strip nor the filter loads the query's tab.
        LedgerPageFixture::clickTab(f.dayTabs(), 1);
        // Neither the day click nor loadActiveTab replaces the query's records.
        f.page->loadActiveTab();
        QCOMPARE(f.notes(), QStringList{"found"});

        QSignalSpy booksChanged(f.page.get(), &LedgerPage::selectedBookChanged);
        f.clickBookTab(0);
        QCOMPARE(f.page->currentBookName(), QStringLiteral("家庭"));
        f.clickBookTab(5);
        QCOMPARE(f.page->currentBookName(), QString());
        QCOMPARE(booksChanged.size(), 2);
        // Two changes are spied: to 家庭's id, then to 0 for the query tab.
        QCOMPARE(booksChanged.at(1).at(0).toInt(), 0);

        QSignalSpy closed(f.page.get(), &LedgerPage::queryTabClosed);
        // Closing the query tab emits queryTabClosed and keeps its caption for the next time,
        // unlike a book tab.
        f.doubleClickBookTab(5);
        QCOMPARE(closed.size(), 1);
        QVERIFY(!f.page->isTabVisible(5));
        QCOMPARE(f.page->tabCaption(5), QStringLiteral("高级查询页面"));
        QCOMPARE(f.page->activeTab(), 0);
        // The selector follows the book tab now shown.
        QCOMPARE(f.combo("bookSelector")->currentText(), QStringLiteral("家庭"));
    }

    // Every combo box on the page, at least 14 with two books, is sent wheel steps directly with
    // sendEvent; each must keep its index.
    void comboBoxesIgnoreTheWheel()
    {
        LedgerPageFixture f;
        f.addBook(QStringLiteral("甲"));
        f.addBook(QStringLiteral("乙"));
        f.logIn(QStringLiteral("甲"));
        const QList<QComboBox*> boxes = f.page->findChildren<QComboBox*>();
        QVERIFY(boxes.size() >= 14);
        for (QComboBox* box : boxes) {
            const int before = box->currentIndex();
            // One step down followed by two up.
            for (int delta : {-120, 120, 120}) {
                QWheelEvent wheel(QPointF(5, 5), box->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                                  Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
                QCoreApplication::sendEvent(box, &wheel);
            }
            QCOMPARE(box->currentIndex(), before);
        }
    }
};

// QTEST_MAIN supplies the QApplication the widgets need and runs every private slot.
QTEST_MAIN(LedgerPageTest)
#include "tst_ledger_page.moc"
