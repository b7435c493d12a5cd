/*
 * Drives the advanced query window end to end, as the program runs it. Each test builds a Fixture
 * with three books and six records, logs in as admin through the real login, and opens the window
 * by clicking its tool-bar button. It then fills the controls as a user would and starts the query
 * by a button click or the Return key. Fixture::runBy waits for the window's resultShown signal,
 * after which notes() reads the beizhu of each record in the page's query model, in model order.
 * Message boxes go through the fixture's prompt, which records each text and icon and answers from
 * a queue, so confirmations and errors are checked without blocking.
 */
#include "AppFixture.h"
#include "FailingReads.h"
#include "LoginSteps.h"
#include "UserTyping.h"
#include "data/Database.h"
#include "data/grid/DataGrid.h"
#include "ledger/LedgerPage.h"
#include "ledger/RecordEditWindow.h"
#include "ledger/query/AdvancedQueryWindow.h"
#include "ledger/query/QueryField.h"
#include "ledger/query/QueryPopupList.h"
#include "ledger/store/LookupListStore.h"
#include "ledger/store/RecordTableModel.h"
#include "users/BookEditorWindow.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

// The advanced query as the program runs it: opened from the ledger's tool bar after a real
// login, driven through its controls, its result on the ledger's query tab.
class AdvancedQueryWindowTest : public QObject
{
    Q_OBJECT

    // admin sees 家庭 and 公司; 小店 is bob's alone. The notes label the records.
    struct Fixture : AppFixture
    {
        // The permission strings grant home and firm to admin and shop only to bob, so every query
        // below runs as admin and must never return s1.
        int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int shop = t.addBook(QStringLiteral("小店"), QStringLiteral("[bob]"));
        int firm = t.addBook(QStringLiteral("公司"), QStringLiteral("[admin]"));
        MainWindow window{context};
        LedgerPage* page = nullptr;
        // page and query stay null until open() has logged in and clicked the tool button.
        AdvancedQueryWindow* query = nullptr;

        // Sorted by date, the admin-visible records are a1 (03-02), c1 (03-04), a2 (03-20), a3
        // (03-21) and a4 (04-01); the expected lists follow this order, and a4 is the only one
        // outside March 2015.
        Fixture()
        {
            add(home, "2015-03-02", "-", "张三", 12.5, "a1");
            add(home, "2015-03-20", "-", "李四", 3, "a2");
            add(home, "2015-03-21", "+", "张三", 5000, "a3");
            add(home, "2015-04-01", "-", "小张", 40, "a4");
            add(shop, "2015-03-03", "-", "张三", 99, "s1");
            add(firm, "2015-03-04", "-", "李四", 30, "c1");
            // The people lists give 张三 and 李四 for home, 李四 again for firm and 赵六 for shop; for
            // admin the popup test expects these merged to 张三 and 李四.
            LookupListStore lists(t.db());
            lists.add(QStringLiteral("people"), QStringLiteral("张三"), home);
            lists.add(QStringLiteral("people"), QStringLiteral("李四"), home);
            lists.add(QStringLiteral("people"), QStringLiteral("李四"), firm);
            lists.add(QStringLiteral("people"), QStringLiteral("赵六"), shop);
            // The record windows take only listed values.
            for (int book : {home, firm}) {
                lists.add(QStringLiteral("fangshi"), QStringLiteral("现金"), book);
                lists.add(QStringLiteral("leibie"), QStringLiteral("餐饮"), book);
                lists.add(QStringLiteral("餐饮"), QStringLiteral("午餐"), book);
            }
        }

        // Quantity is 1 and zjia equals the price, so a footer total over zongjia is the plain sum
        // of the prices: a1, c1 and a2 give 12.5 + 30 + 3 = 45.50.
        void add(int book, const char* date, const char* sign, const char* person, double price,
                 const char* note)
        {
            t.db().execute(
                QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
                               "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, '现金', '餐饮', "
                               "'午餐', ?, 1, ?, ?, ?)"),
                {QString::fromUtf8(sign), QString::fromUtf8(date), QString::fromUtf8(person), price,
                 QString::fromUtf8(note), book, price});
        }

        // Returns false if the login fails or the window is not shown afterwards, so each test
        // stops at QVERIFY(f.open()) before touching a null query.
        bool open()
        {
            if (!LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")))
                return false;
            page = window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
            clickTool("advancedQueryAction");
            query = window.findChild<AdvancedQueryWindow*>(QStringLiteral("advancedQueryWindow"));
            return query && query->isVisible();
        }

        // Clicks the tool button that the tool bar made for the named action, so the click passes
        // through the widget a user presses rather than triggering the action directly.
        void clickTool(const char* action)
        {
            auto* bar = window.findChild<QToolBar*>(QStringLiteral("ledgerToolBar"));
            QTest::mouseClick(bar->widgetForAction(window.findChild<QAction*>(QString::fromLatin1(action))),
                              Qt::LeftButton);
        }

        template <typename T> T* control(const char* name) const
        {
            return query->findChild<T*>(QString::fromLatin1(name));
        }
        QueryField* field(const char* name) const { return control<QueryField>(name); }
        void click(const char* name) const { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
        // Starts the query as the action does and waits until the query tab shows its result.
        bool runBy(const std::function<void()>& action) const
        {
            // Gives false when no resultShown arrives within 30 s of the action; callers wrap it
            // in QVERIFY.
            QSignalSpy shown(query, &AdvancedQueryWindow::resultShown);
            action();
            return shown.wait(30000);
        }
        bool run() const
        {
            return runBy([this] { click("queryRun"); });
        }
        void type(const char* name, const QString& text) const
        {
            UserTyping::replaceText(control<QLineEdit>(name), text);
        }
        // An absent text makes findText return -1, which leaves the box with no current item.
        static void choose(QComboBox* box, const QString& text)
        {
            box->setFocus();
            box->setCurrentIndex(box->findText(text));
        }

        // The query tab's grid is the DataGrid under the page widget named bookPage6.
        DataGrid* queryGrid() const
        {
            return page->findChild<QWidget*>(QStringLiteral("bookPage6"))->findChild<DataGrid*>();
        }
        QStringList notes() const
        {
            QStringList shown;
            for (const Record& r : page->queryModel()->records())
                shown.append(r.beizhu);
            return shown;
        }
    };

    // Clicks the centre of column 3 of the row, which selects it; with twice, a double-click
    // follows the click.
    static void clickRow(DataGrid* grid, int row, bool twice = false)
    {
        const QPoint cell = grid->visualRect(grid->model()->index(row, 3)).center();
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell);
        if (twice)
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
    }

private slots:
    // A fixed Chinese locale keeps locale-dependent texts, such as the footer amounts, independent
    // of the machine running the tests.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void opensFromTheToolBarOnTheQueryTab()
    {
        Fixture f;
        QVERIFY(f.open());
        QCOMPARE(f.query->windowTitle(), QStringLiteral("高级查询"));
        QVERIFY(!f.query->isModal());
        QCOMPARE(f.page->activeTab(), LedgerPage::queryTab);
        QCOMPARE(f.page->tabCaption(LedgerPage::queryTab), QStringLiteral("高级查询页面"));
        // On the query tab the page reports book id 0 rather than one of the fixture's books.
        QCOMPARE(f.page->currentBookId(), 0);
        QCOMPARE(
            f.control<QTabWidget>("queryDates")->tabText(f.control<QTabWidget>("queryDates")->currentIndex()),
            QStringLiteral("全部"));
        QCOMPARE(f.control<QComboBox>("queryMatching")->currentText(), QStringLiteral("精确查询"));
        QCOMPARE(f.control<QComboBox>("querySign")->count(), 3);
        QCOMPARE(f.control<QLineEdit>("queryPrice")->text(), QStringLiteral("0"));
    }

    void theExampleFillsTheQueryTabWithItsFooter()
    {
        Fixture f;
        QVERIFY(f.open());
        auto* dates = f.control<QTabWidget>("queryDates");
        dates->setCurrentIndex(1);
        auto* year = dates->findChild<QComboBox*>(QStringLiteral("filterMonthYear"));
        year->showPopup();
        year->hidePopup();
        // The year box is counted after its popup has been shown once; all six records fall in
        // 2015, so exactly one year is offered.
        QCOMPARE(year->count(), 1);
        f.choose(year, QStringLiteral("2015年"));
        f.choose(dates->findChild<QComboBox*>(QStringLiteral("filterMonth")), QStringLiteral("3月"));
        f.type("queryPeople", QStringLiteral("张三;李四;"));
        f.choose(f.control<QComboBox>("querySign"), QStringLiteral("-"));
        QVERIFY(f.run());
        // March 2015, people 张三 or 李四, and sign "-" leave a1, c1 and a2; a3 is "+", a4 is April
        // and 小张, and s1 lies in a book admin lacks.
        QCOMPARE(f.notes(), (QStringList{"a1", "c1", "a2"}));
        QCOMPARE(f.page->activeTab(), LedgerPage::queryTab);
        QCOMPARE(f.queryGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥45.50"));
        QCOMPARE(f.prompt.texts(), QStringList());
    }

    void exactAndFuzzyThroughTheWindow_data()
    {
        QTest::addColumn<QString>("matching");
        QTest::addColumn<QStringList>("expected");
        // Exact matching finds no person named just 张. Fuzzy matching finds 张三 and 小张, giving a1,
        // a3 and a4, while the 张三 record s1 stays out because shop is not granted.
        QTest::newRow("exact") << "精确查询" << QStringList();
        QTest::newRow("fuzzy") << "模糊查询" << QStringList{"a1", "a3", "a4"};
    }

    void exactAndFuzzyThroughTheWindow()
    {
        QFETCH(QString, matching);
        QFETCH(QStringList, expected);
        Fixture f;
        QVERIFY(f.open());
        f.type("queryPeople", QStringLiteral("张"));
        f.choose(f.control<QComboBox>("queryMatching"), matching);
        QVERIFY(f.run());
        QCOMPARE(f.notes(), expected);
    }

    void aTypedBookNotGrantedFindsNothing()
    {
        Fixture f;
        QVERIFY(f.open());
        // Naming only an ungranted book yields no rows rather than dropping the book filter;
        // adding 公司 then yields only its record, c1.
        f.type("queryBooks", QStringLiteral("小店"));
        QVERIFY(f.run());
        QCOMPARE(f.notes(), QStringList());
        f.type("queryBooks", QStringLiteral("小店;公司;"));
        // Return in the books field starts the query just as the run button does.
        QVERIFY(f.runBy([&f] { QTest::keyClick(f.field("queryBooks"), Qt::Key_Return); }));
        QCOMPARE(f.notes(), QStringList{"c1"});
    }

    void aFailedReadLeavesTheTabEmptyAndSaysWhy()
    {
        Fixture f;
        QVERIFY(f.open());
        QVERIFY(f.run());
        QCOMPARE(f.notes(), (QStringList{"a1", "c1", "a2", "a3", "a4"}));
        const qint64 broken =
            f.t.db().scalar(QStringLiteral("SELECT id FROM shouzhi WHERE beizhu = 'a2'")).toLongLong();
        // Reads of a2's row now fail, so the next run must report the error instead of showing the
        // other four rows.
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("shouzhi"), QStringLiteral("beizhu"), broken));
        QVERIFY(f.run());
        // The failed run still emits resultShown, and it shows exactly one error prompt, leaves
        // the tab empty and re-enables the run button.
        QCOMPARE(f.prompt.shown().size(), 1);
        QVERIFY2(f.prompt.lastText().startsWith(QStringLiteral("读取数据出错：")),
                 qPrintable(f.prompt.lastText()));
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(f.notes(), QStringList());
        QVERIFY(f.control<QPushButton>("queryRun")->isEnabled());
    }

    void popupListPicksDoNotDouble()
    {
        Fixture f;
        QVERIFY(f.open());
        f.type("queryPeople", QStringLiteral("王五"));
        f.click("queryPeopleList");
        QueryPopupList* popup = f.query->popupList();
        QTRY_VERIFY(popup->isVisible());
        // 王五 is typed but not listed; the popup offers only the people of admin's books, merged,
        // and excludes shop's 赵六.
        QCOMPARE(popup->values(), (QStringList{"张三", "李四"}));
        const auto* clear = f.control<QPushButton>("queryPeopleClear");
        const QueryField* people = f.field("queryPeople");
        // The popup's top sits at the bottom edge of the people field, and its right edge lies 20
        // px past the clear button's right edge.
        QCOMPARE(popup->geometry().top(), people->mapToGlobal(QPoint(0, people->height())).y());
        QCOMPARE(popup->geometry().right(), clear->mapToGlobal(QPoint(clear->width() - 1, 0)).x() + 20);
        QListWidget* list = popup->list();
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_Return);
        // The typed 王五 had no ';', so it gets one before the picked 张三 is appended.
        QCOMPARE(people->text(), QStringLiteral("王五;张三;"));
        for (const char* value : {"李四", "张三"}) {
            const QListWidgetItem* item =
                list->findItems(QString::fromUtf8(value), Qt::MatchExactly).constFirst();
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
        }
        // Clicking 李四 appends it, and clicking 张三 again changes nothing because it is already
        // listed; the popup stays open for further picks.
        QCOMPARE(people->text(), QStringLiteral("王五;张三;李四;"));
        QVERIFY(popup->isVisible());

        // Dragged by its margin.
        const QPoint start = popup->pos();
        // A press at (3, 3) on the margin followed by a move to (43, 23) must move the popup by
        // exactly (40, 20).
        QTest::mousePress(popup, Qt::LeftButton, {}, QPoint(3, 3));
        QMouseEvent move(QEvent::MouseMove, QPointF(43, 23), popup->mapToGlobal(QPointF(43, 23)),
                         Qt::LeftButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(popup, &move);
        QTest::mouseRelease(popup, Qt::LeftButton, {}, QPoint(43, 23));
        QCOMPARE(popup->pos(), start + QPoint(40, 20));

        // Another window becoming active closes it.
        f.query->activateWindow();
        // Making the query window active is enough to hide the popup.
        QApplication::setActiveWindow(f.query);
        QTRY_VERIFY(!popup->isVisible());
    }

    void aClickSelectsTheValueAroundTheCaret()
    {
        Fixture f;
        QVERIFY(f.open());
        f.type("queryPeople", QStringLiteral("张三;李四;王五;"));
        QueryField* people = f.field("queryPeople");
        int x = 0;
        // Scans for the x at which the caret would land at 4, between 李 and 四, inside the second
        // value.
        while (x < people->width() && people->cursorPositionAt(QPoint(x, people->height() / 2)) != 4)
            ++x;
        QTest::mouseClick(people, Qt::LeftButton, {}, QPoint(x, people->height() / 2));
        // The click selects the whole value around the caret, including its ';', so Delete removes
        // 李四 cleanly.
        QCOMPARE(people->selectedText(), QStringLiteral("李四;"));
        QTest::keyClick(people, Qt::Key_Delete);
        QCOMPARE(people->text(), QStringLiteral("张三;王五;"));
    }

    void clearButtons()
    {
        Fixture f;
        QVERIFY(f.open());
        for (const char* name :
             {"queryBooks", "queryPeople", "queryMethods", "queryCategories", "queryItems", "queryNotes"})
            f.type(name, QStringLiteral("x;"));
        f.choose(f.control<QComboBox>("querySign"), QStringLiteral("+"));
        f.type("queryPrice", QStringLiteral("12.5"));
        f.type("queryTotal", QStringLiteral("3"));
        f.click("queryItemsClear");
        QCOMPARE(f.field("queryItems")->text(), QString());
        // Each clear button empties only its own field; the other fields keep their "x;".
        QCOMPARE(f.field("queryMethods")->text(), QStringLiteral("x;"));
        f.click("queryNumbersClear");
        QCOMPARE(f.control<QLineEdit>("queryPrice")->text(), QStringLiteral("0"));
        // The numbers clear button resets both price and total to "0", not to empty text.
        QCOMPARE(f.control<QLineEdit>("queryTotal")->text(), QStringLiteral("0"));

        f.control<QTabWidget>("queryDates")->setCurrentIndex(2);
        f.choose(f.control<QComboBox>("queryMatching"), QStringLiteral("模糊查询"));
        f.type("queryQuantity", QStringLiteral("2"));
        f.prompt.queueAnswer(Prompt::Answer::No);
        f.click("queryClearAll");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要清除所有参数吗?"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        // The answer No leaves every field unchanged after the confirmation prompt.
        QCOMPARE(f.field("queryPeople")->text(), QStringLiteral("x;"));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.click("queryClearAll");
        for (const char* name :
             {"queryBooks", "queryPeople", "queryMethods", "queryCategories", "queryNotes"})
            QCOMPARE(f.field(name)->text(), QString());
        QCOMPARE(f.control<QComboBox>("querySign")->currentText(), QString());
        QCOMPARE(f.control<QLineEdit>("queryQuantity")->text(), QStringLiteral("0"));
        // Clear-all empties the text fields, the sign and the quantity, but keeps the chosen date
        // tab and the matching mode.
        QCOMPARE(f.control<QTabWidget>("queryDates")->currentIndex(), 2);
        QCOMPARE(f.control<QComboBox>("queryMatching")->currentText(), QStringLiteral("模糊查询"));
    }

    void modifyAndDeleteOnTheQueryTab()
    {
        Fixture f;
        QVERIFY(f.open());
        f.type("queryPeople", QStringLiteral("李四"));
        QVERIFY(f.run());
        // The two 李四 records come out in date order: c1 (03-04) before a2 (03-20).
        QCOMPARE(f.notes(), (QStringList{"c1", "a2"}));

        // A double-click on row 0, the record c1, opens the record edit window.
        clickRow(f.queryGrid(), 0, true);
        auto* edit = f.window.findChild<RecordEditWindow*>(QStringLiteral("recordEditWindow"));
        QTRY_VERIFY(edit->isVisible());
        UserTyping::replaceText(edit->findChild<QLineEdit*>(QStringLiteral("priceEdit")),
                                QStringLiteral("8"));
        QTest::mouseClick(edit->findChild<QPushButton*>(QStringLiteral("modifyButton")), Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList());
        QCOMPARE(f.t.column(QStringLiteral("SELECT jine FROM shouzhi WHERE beizhu = 'c1'")),
                 QStringList{"8"});
        QCOMPARE(f.page->queryModel()->record(0).jine, 8.0);
        // The change reaches the database, the query model's row and the footer: 8 + 3 gives
        // ￥11.00.
        QCOMPARE(f.queryGrid()->footerText(1, QStringLiteral("zongjia")), QStringLiteral("￥11.00"));
        edit->close();

        // Selects row 1, the record a2, for the delete tool, which asks for confirmation with the
        // count of selected rows.
        clickRow(f.queryGrid(), 1);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.clickTool("deleteAction");
        QCOMPARE(f.prompt.lastText(), QStringLiteral("你选择了 1 条数据，真要删除吗？"));
        QCOMPARE(f.notes(), QStringList{"c1"});
        // The delete removes a2 both from the query tab and from the table.
        QCOMPARE(f.t.column(QStringLiteral("SELECT beizhu FROM shouzhi WHERE people = '李四'")),
                 QStringList{"c1"});
    }

    void theBookEditorWaitsForTheWindowAndClosingTheTabClosesIt()
    {
        Fixture f;
        QVERIFY(f.open());
        auto* editBooks = f.window.findChild<QToolButton*>(QStringLiteral("editBooksButton"));
        QTest::mouseClick(editBooks, Qt::LeftButton);
        // While the query window is open, the book editor is refused with an error prompt and no
        // editor is created.
        QCOMPARE(f.prompt.texts(), QStringList{"请先关闭当前对话框"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QVERIFY(!f.window.findChild<BookEditorWindow*>(QStringLiteral("bookEditorWindow")));

        auto* tabs = f.page->findChild<QTabBar*>(QStringLiteral("bookTabs"));
        // Double-clicking the query tab hides that tab and closes the query window with it.
        QTest::mouseDClick(tabs, Qt::LeftButton, {}, tabs->tabRect(LedgerPage::queryTab).center());
        QVERIFY(!f.page->isTabVisible(LedgerPage::queryTab));
        QVERIFY(!f.query->isVisible());

        f.prompt.clear();
        QTest::mouseClick(editBooks, Qt::LeftButton);
        QVERIFY(f.prompt.texts().isEmpty());
        // With the query window gone, the same button opens the book editor without any prompt.
        QVERIFY(f.window.findChild<BookEditorWindow*>(QStringLiteral("bookEditorWindow"))->isVisible());
    }
};

QTEST_MAIN(AdvancedQueryWindowTest)
#include "tst_advanced_query_window.moc"
