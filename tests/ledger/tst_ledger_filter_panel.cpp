/*
 * Drives the ledger page's filter panel through its widgets as a user would and checks which
 * records the page then lists. FilterFixture extends the page fixture with three books, nine
 * records and per-book list entries that fill the panel's drop-downs. It also has helpers to open
 * the panel, pick a date tab, type a note and press run. Each test logs in, opens the panel before
 * touching its controls, runs, then compares note labels and any prompt. Other tests cover which
 * book's lists and years the panel offers, what reset clears, how closing brings back the period
 * strip, and the query tab.
 */
#include "LedgerPageFixture.h"
#include "RawRecord.h"

#include <QAction>
#include <QDateEdit>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace {

// The tabs of the date part of the panel.
enum DateTab
{
    // Values are the tab indexes of filterDates, since selectDateTab hands them to clickTab
    // unchanged.
    YearTab,
    MonthTab,
    DayTab,
    RangeTab,
    AllTab
};

// Book 家庭 gets id 3; its records are labelled e1 ... e8 by the first word of their notes.
struct FilterFixture : LedgerPageFixture
{
    // Books are added in this order; the first gets no records, and 家庭 is added last.
    int empty = addBook(QStringLiteral("甲"));
    int other = addBook(QStringLiteral("乙"));
    int home = addBook(QStringLiteral("家庭"));

    FilterFixture()
    {
        // e8 falls in 2024, outside every 2010 or 2011 filter; b1 in book 乙 shares many criteria
        // with home's rows but must stay out of their results.
        const QList<RawRecord> rows = {
            {"2011-04-02", "-", "张三", "现金", "餐饮", "午餐", 12.5, 2, "e1 工作餐", home},
            {"2011-04-15", "+", "李四", "银行", "工资", "月薪", 5000, 1, "e2 四月工资", home},
            {"2011-04-30", "-", "张三", "银行", "交通", "地铁", 3, 10, "e3 it's 50%_off", home},
            {"2011-05-01", "-", "李四", "现金", "餐饮", "晚餐", 40, 1, "e4 晚饭", home},
            {"2010-12-31", "-", "张三", "现金", "餐饮", "午餐", 15, 1, "e5 年底", home},
            {"2011-04-10", "+", "张三", "现金", "其他", "红包", 200, 1, "e6 a_c", home},
            {"2011-04-11", "-", "张三", "现金", "其他", "红包", 1, 1, "e7 abc", home},
            {"2024-03-05", "-", "李四", "现金", "餐饮", "午餐", 8, 1, "e8 本月", home},
            {"2011-04-05", "-", "张三", "现金", "餐饮", "午餐", 99, 1, "b1 工作餐 it's a_c", other},
        };
        for (const RawRecord& row : rows)
            insertRaw(t.db(), row);
        // Each triple is (level1, level2, book) of table leibie. level1 people, fangshi, leibie or
        // beizhu names a list, while a category name as level1 holds that category's items, such
        // as 餐饮 with 午餐 and 晚餐.
        const QList<std::tuple<const char*, const char*, int>> lists = {
            {"people", "张三", home},  {"people", "李四", home},  {"fangshi", "现金", home},
            {"fangshi", "银行", home}, {"leibie", "餐饮", home},  {"leibie", "其他", home},
            {"餐饮", "午餐", home},    {"餐饮", "晚餐", home},    {"其他", "红包", home},
            {"beizhu", "it's", home},  {"people", "王五", other}, {"leibie", "餐饮", other},
            {"餐饮", "外卖", other},
        };
        for (const auto& [key, value, book] : lists)
            t.db().execute(QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)"),
                           {QString::fromUtf8(key), QString::fromUtf8(value), book});
    }

    void clickAction(const char* action) const
    {
        // Clicks the tool button the toolbar made for the action, so the action fires the way a
        // mouse click fires it.
        auto* bar = control<QToolBar>("ledgerToolBar");
        QTest::mouseClick(bar->widgetForAction(control<QAction>(action)), Qt::LeftButton);
    }
    // Clicking the same action again closes the panel, as openingAndClosingReloadByThePeriod does.
    void openPanel() const { clickAction("filterAction"); }
    void run() const { QTest::mouseClick(control<QPushButton>("filterRun"), Qt::LeftButton); }
    void selectDateTab(int tab) const
    {
        QTabBar* bar = control<QTabWidget>("filterDates")->tabBar();
        clickTab(bar, tab);
    }
    void typeNote(const QString& text) const
    {
        // Clears the edit with select-all and Backspace, then commits the whole text as one
        // input-method event, so Chinese characters and punctuation arrive in one piece.
        QLineEdit* edit = combo("filterNote")->lineEdit();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(edit, &commit);
    }
    // The labels of the shown records.
    QStringList labels() const
    {
        QStringList shown;
        for (const QString& note : notes())
            shown.append(note.section(QLatin1Char(' '), 0, 0));
        return shown;
    }
};

} // namespace

class FilterPanelTest : public QObject
{
    Q_OBJECT

private slots:
    // Rows pick years and months by texts such as 2011年 and 4月, so the default locale is set to
    // Chinese before any page exists.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void filters_data()
    {
        // choices holds pairs of combo object name and value; note is typed into the note edit
        // only when not empty.
        QTest::addColumn<int>("dateTab");
        QTest::addColumn<QString>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("choices");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QStringList>("expected");
        const QDate none;
        // Empty year or month texts and null dates leave those controls alone.
        QTest::newRow("everything") << int(AllTab) << ""
                                    << "" << none << none << QStringList() << ""
                                    << QStringList{"e5", "e1", "e6", "e7", "e2", "e3", "e4", "e8"};
        // Book 3, 2011年 4月, sign "-", sorted by date ascending.
        QTest::newRow("month and sign")
            << int(MonthTab) << "2011年"
            << "4月" << none << none << QStringList{"filterSign", "-"} << "" << QStringList{"e1", "e7", "e3"};
        QTest::newRow("year") << int(YearTab) << "2011年"
                              << "" << none << none << QStringList() << ""
                              << QStringList{"e1", "e6", "e7", "e2", "e3", "e4"};
        // The chosen person's e8 is in 2024, so only e2 and e4 remain.
        QTest::newRow("year and person")
            << int(YearTab) << "2011年"
            << "" << none << none << QStringList{"filterPeople", "李四"} << "" << QStringList{"e2", "e4"};
        QTest::newRow("day") << int(DayTab) << ""
                             << "" << QDate(2011, 4, 15) << none << QStringList() << "" << QStringList{"e2"};
        QTest::newRow("range, both ends in") << int(RangeTab) << ""
                                             << "" << QDate(2011, 4, 10) << QDate(2011, 4, 15)
                                             << QStringList() << "" << QStringList{"e6", "e7", "e2"};
        QTest::newRow("range backwards")
            << int(RangeTab) << ""
            << "" << QDate(2011, 4, 15) << QDate(2011, 4, 10) << QStringList() << "" << QStringList();
        QTest::newRow("payment method")
            << int(AllTab) << ""
            << "" << none << none << QStringList{"filterMethod", "银行"} << "" << QStringList{"e2", "e3"};
        // e4 is also 餐饮 but 晚餐; e8 from 2024 counts because the All tab sets no date.
        QTest::newRow("category and item")
            << int(AllTab) << ""
            << "" << none << none << QStringList{"filterCategory", "餐饮", "filterItem", "午餐"} << ""
            << QStringList{"e5", "e1", "e8"};
        QTest::newRow("income") << int(AllTab) << ""
                                << "" << none << none << QStringList{"filterSign", "+"} << ""
                                << QStringList{"e6", "e2"};
        QTest::newRow("note with a quote")
            << int(AllTab) << ""
            << "" << none << none << QStringList() << "it's" << QStringList{"e3"};
        QTest::newRow("note picked from its list")
            << int(AllTab) << ""
            << "" << none << none << QStringList{"filterNote", "it's"} << "" << QStringList{"e3"};
        QTest::newRow("note, % is a wildcard")
            << int(AllTab) << ""
            << "" << none << none << QStringList() << "工%餐" << QStringList{"e1"};
        // As in the store, _ stands for one character, so a_c finds e6's a_c and e7's abc.
        QTest::newRow("note, _ is a wildcard")
            << int(AllTab) << ""
            << "" << none << none << QStringList() << "a_c" << QStringList{"e6", "e7"};
        // Blanks around the typed note are trimmed, so e4's 晚饭 is found.
        QTest::newRow("note with blanks around")
            << int(AllTab) << ""
            << "" << none << none << QStringList() << "  晚饭 " << QStringList{"e4"};
    }

    void filters()
    {
        QFETCH(int, dateTab);
        QFETCH(QString, year);
        QFETCH(QString, month);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, choices);
        QFETCH(QString, note);
        QFETCH(QStringList, expected);
        FilterFixture f;
        f.logIn(QStringLiteral("家庭"));
        // Before the panel runs, the page lists only e8, so each expected list can only come from
        // the filter.
        QCOMPARE(f.labels(), QStringList{"e8"});
        f.openPanel();
        f.selectDateTab(dateTab);
        // The Year and Month tabs have separate year combos.
        if (!year.isEmpty())
            LedgerPageFixture::choose(f.combo(dateTab == YearTab ? "filterYear" : "filterMonthYear"), year);
        if (!month.isEmpty())
            LedgerPageFixture::choose(f.combo("filterMonth"), month);
        if (dateTab == DayTab)
            f.control<QDateEdit>("filterDay")->setDate(from);
        if (dateTab == RangeTab) {
            f.control<QDateEdit>("filterFrom")->setDate(from);
            f.control<QDateEdit>("filterTo")->setDate(to);
        }
        // Consumes choices two at a time; an odd last entry is skipped.
        for (int i = 0; i + 1 < choices.size(); i += 2)
            LedgerPageFixture::choose(f.combo(qPrintable(choices.at(i))), choices.at(i + 1));
        if (!note.isEmpty())
            f.typeNote(note);
        f.run();
        QCOMPARE(f.labels(), expected);
        // A successful run shows no prompt.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void yearMustBeChosen_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<int>("dateTab");
        QTest::addColumn<QStringList>("years");
        // The years with records in 家庭, ascending; 甲 has no records, so its list is empty.
        const QStringList homeYears{"2010年", "2011年", "2024年"};
        QTest::newRow("year tab") << "家庭" << int(YearTab) << homeYears;
        QTest::newRow("month tab") << "家庭" << int(MonthTab) << homeYears;
        QTest::newRow("book without records, year") << "甲" << int(YearTab) << QStringList();
        QTest::newRow("book without records, month") << "甲" << int(MonthTab) << QStringList();
    }

    void yearMustBeChosen()
    {
        QFETCH(QString, book);
        QFETCH(int, dateTab);
        QFETCH(QStringList, years);
        FilterFixture f;
        f.logIn(book);
        const QStringList before = f.notes();
        f.openPanel();
        f.selectDateTab(dateTab);
        QComboBox* yearList = f.combo(dateTab == YearTab ? "filterYear" : "filterMonthYear");
        QCOMPARE(LedgerPageFixture::dropDown(yearList), years);
        // No year is preselected, so the run below meets the lacking-year rule.
        QCOMPARE(yearList->currentText(), QString());
        f.run();
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("请选择年份"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        // After the error prompt the listed records are exactly those shown before the run.
        QCOMPARE(f.notes(), before);
    }

    void listsHoldTheActiveBooksValues()
    {
        FilterFixture f;
        f.logIn(QStringLiteral("家庭"));
        // Opening 乙 and then clicking tab 0 leaves 家庭's tab active, and the panel's lists must
        // follow that tab.
        f.openBook(QStringLiteral("乙"));
        f.clickBookTab(0);
        f.openPanel();
        QComboBox* people = f.combo("filterPeople");
        QComboBox* category = f.combo("filterCategory");
        QComboBox* item = f.combo("filterItem");
        QCOMPARE(people->currentText(), QStringLiteral("全部"));
        // The sign list is fixed, while the other lists come from the active book's leibie rows.
        QCOMPARE(LedgerPageFixture::dropDown(f.combo("filterSign")), (QStringList{"全部", "-", "+"}));
        QCOMPARE(LedgerPageFixture::dropDown(people), (QStringList{"全部", "张三", "李四"}));
        QCOMPARE(LedgerPageFixture::dropDown(f.combo("filterMethod")), (QStringList{"全部", "现金", "银行"}));
        QCOMPARE(LedgerPageFixture::dropDown(f.combo("filterNote")), (QStringList{"全部", "it's"}));
        // The item list holds only 全部 until a category is chosen; choosing 餐饮 then loads that
        // category's items for this book.
        QCOMPARE(LedgerPageFixture::dropDown(item), QStringList{"全部"});
        LedgerPageFixture::choose(category, QStringLiteral("餐饮"));
        QCOMPARE(LedgerPageFixture::dropDown(item), (QStringList{"全部", "午餐", "晚餐"}));
        LedgerPageFixture::choose(item, QStringLiteral("晚餐"));
        LedgerPageFixture::choose(people, QStringLiteral("李四"));
        QCOMPARE(LedgerPageFixture::dropDown(people), (QStringList{"全部", "张三", "李四"}));
        QCOMPARE(people->currentText(), QStringLiteral("李四"));
        f.run();
        // e4 is the only record with that person, 餐饮 and 晚餐.
        QCOMPARE(f.labels(), QStringList{"e4"});

        // A value gone from its list is no longer selected, and no longer a criterion.
        f.t.db().execute(QStringLiteral("DELETE FROM leibie WHERE level2 = '李四'"));
        // Deleting the row straight from the database is enough for the list to lose the value and
        // for the combo's index to become -1.
        QCOMPARE(LedgerPageFixture::dropDown(people), (QStringList{"全部", "张三"}));
        QCOMPARE(people->currentIndex(), -1);

        // Reset returns all six combos to 全部 and the item list to 全部 alone, without running the
        // query again.
        QTest::mouseClick(f.control<QPushButton>("filterReset"), Qt::LeftButton);
        for (const char* name :
             {"filterPeople", "filterMethod", "filterCategory", "filterItem", "filterSign", "filterNote"})
            QCOMPARE(f.combo(name)->currentText(), QStringLiteral("全部"));
        QCOMPARE(LedgerPageFixture::dropDown(item), QStringList{"全部"});
        // The result stays until the next run.
        QCOMPARE(f.labels(), QStringList{"e4"});

        // The lists of another tab are those of its book.
        f.clickBookTab(1);
        // Tab 1 is 乙: its people list offers only 王五, and 餐饮 there offers 外卖.
        QCOMPARE(LedgerPageFixture::dropDown(people), (QStringList{"全部", "王五"}));
        LedgerPageFixture::choose(category, QStringLiteral("餐饮"));
        QCOMPARE(LedgerPageFixture::dropDown(item), (QStringList{"全部", "外卖"}));
        f.selectDateTab(YearTab);
        // b1 from 2011 is 乙's only record, hence a single year.
        QCOMPARE(LedgerPageFixture::dropDown(f.combo("filterYear")), QStringList{"2011年"});
    }

    void chosenYearStaysWhileItIsAYearOfTheBook()
    {
        FilterFixture f;
        f.logIn(QStringLiteral("家庭"));
        f.openBook(QStringLiteral("乙"));
        f.clickBookTab(0);
        f.openPanel();
        f.selectDateTab(YearTab);
        QComboBox* years = f.combo("filterYear");
        LedgerPageFixture::choose(years, QStringLiteral("2010年"));
        QCOMPARE(LedgerPageFixture::dropDown(years), (QStringList{"2010年", "2011年", "2024年"}));
        QCOMPARE(years->currentText(), QStringLiteral("2010年"));
        // 乙's only year is 2011, so the chosen 2010年 is dropped and the combo shows nothing rather
        // than another book's year.
        f.clickBookTab(1);
        QCOMPARE(LedgerPageFixture::dropDown(years), QStringList{"2011年"});
        QCOMPARE(years->currentText(), QString());
    }

    void filterUsesTheActiveTabsBookNotTheSelector()
    {
        FilterFixture f;
        f.logIn(QStringLiteral("甲"));
        f.openBook(QStringLiteral("乙"));
        f.openBook(QStringLiteral("家庭"));
        f.clickBookTab(1);
        // The double-click closes the tab at index 1; the checks below show 家庭 is then both the
        // selector's book and the active tab's caption.
        f.doubleClickBookTab(1);
        // Closing a tab moves the selector to the book now shown, and the filter takes that tab's book.
        QCOMPARE(f.page->currentBookName(), QStringLiteral("家庭"));
        QCOMPARE(f.page->tabCaption(f.page->activeTab()), QStringLiteral("家庭"));
        f.openPanel();
        QCOMPARE(LedgerPageFixture::dropDown(f.combo("filterPeople")), (QStringList{"全部", "张三", "李四"}));
        f.run();
        // All eight of 家庭's records in date order, and none from 甲.
        QCOMPARE(f.labels(), (QStringList{"e5", "e1", "e6", "e7", "e2", "e3", "e4", "e8"}));
    }

    void openingAndClosingReloadByThePeriod()
    {
        FilterFixture f;
        f.logIn(QStringLiteral("家庭"));
        // Day tab 5 is the period that holds only e8 before the next record is added.
        LedgerPageFixture::clickTab(f.dayTabs(), 5);
        QCOMPARE(f.labels(), QStringList{"e8"});
        // The record is added after the list was loaded, so later lists show whether the page
        // reloaded.
        f.addRecord(f.home, QDate(2024, 3, 5), QStringLiteral("+"), 1, QStringLiteral("late"));

        f.openPanel();
        QVERIFY(!f.control<QWidget>("filterPanel")->isHidden());
        QVERIFY(f.control<QWidget>("periodStrip")->isHidden());
        // Opening the panel hides the period strip and reloads by the current period, which now
        // includes late.
        QCOMPARE(f.labels(), (QStringList{"e8", "late"}));
        f.run();
        // The default All filter returns home's eight rows plus late.
        QCOMPARE(f.labels().size(), 9);

        QTest::mouseClick(f.control<QToolButton>("filterClose"), Qt::LeftButton);
        QVERIFY(f.control<QWidget>("filterPanel")->isHidden());
        QVERIFY(!f.control<QWidget>("periodStrip")->isHidden());
        // Closing reloads by the period again instead of keeping the filter's nine rows.
        QCOMPARE(f.labels(), (QStringList{"e8", "late"}));

        // The filter leaves the tab's remembered period alone.
        f.openPanel();
        f.run();
        // The second click on the action closes the panel.
        f.clickAction("filterAction");
        f.openBook(QStringLiteral("乙"));
        LedgerPageFixture::clickTab(f.monthTabs(), 3);
        f.clickBookTab(0);
        // Month tab 3 was picked in 乙's tab. 家庭's tab still reports its own month index and the
        // day index 5 chosen earlier, so filtering changed neither.
        QCOMPARE(f.page->selectedMonthIndex(), 2);
        QCOMPARE(f.page->selectedDayIndex(), 5);
    }

    void filterDoesNothingOnTheQueryTab()
    {
        FilterFixture f;
        f.logIn(QStringLiteral("家庭"));
        // The query tab's model is filled directly with one record, without the store.
        f.page->openQueryTab();
        Record found;
        found.zhangtao = f.home;
        found.datee = QDate(2011, 4, 2);
        found.beizhu = QStringLiteral("found");
        f.page->queryModel()->setRecords({found});
        f.openPanel();
        // On a book tab, the Year tab with no year would prompt an error; on the query tab, run
        // shows no prompt and keeps the query result.
        f.selectDateTab(YearTab);
        f.run();
        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(f.notes(), QStringList{"found"});
        f.selectDateTab(AllTab);
        f.run();
        QCOMPARE(f.notes(), QStringList{"found"});
    }
};

// Creates a full application object, since these tests build widgets.
QTEST_MAIN(FilterPanelTest)
#include "tst_ledger_filter_panel.moc"
