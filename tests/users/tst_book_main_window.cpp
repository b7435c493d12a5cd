/*
 * Drives the main window after real logins to check the account-book editor against the ledger
 * page. The tests cover which books each user sees in the selector and in the editor grid, and how
 * the selector, the five book tabs, the month tabs and the grids follow adds, renames, deletes and
 * record transfers made in the editor. Fixture extends AppFixture with four ordinary users whose
 * password is pw, a helper that inserts one record into a book, and one that sets a user's
 * quanxiang. The helpers find widgets by object name and click them as a user would.
 */
#include "AppFixture.h"
#include "BookSteps.h"
#include "LoginSteps.h"
#include "ledger/BookPage.h"
#include "ledger/LedgerPage.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/RecordTableModel.h"

#include <QDialog>
#include <QLocale>
#include <QTabBar>
#include <QToolButton>

using namespace BookSteps;

// The account-book editor reached from the main window after a real login: who sees which books,
// and the selector and book tabs following what the editor adds, renames and deletes.
class BookMainWindowTest : public QObject
{
    Q_OBJECT

    struct Fixture : AppFixture
    {
        // Each user's second value is the upper-cased login, and every password is pw.
        Fixture()
        {
            for (const char* user : {"ann", "bob", "carl", "eve"})
                t.addUser(QString::fromUtf8(user), QString::fromUtf8(user).toUpper(), QStringLiteral("pw"));
        }

        // Inserts one shouzhi row with fixed values for the given book id, dated 2024-03-15 unless
        // told otherwise; the date decides which month tab shows it.
        void addRecord(int book, const QString& date = QStringLiteral("2024-03-15"))
        {
            t.db().execute(QStringLiteral("INSERT INTO shouzhi(szflag, datee, jine, shuliang, zjia, zhangtao)"
                                          " VALUES ('-', ?, 2, 1, 2, ?)"),
                           {date, book});
        }

        // The tests use quanxiang as the book that opens on the first tab at login.
        void makeCurrent(const QString& user, int book)
        {
            t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = ?"), {book, user});
        }
    };

    static LedgerPage* ledger(MainWindow& window)
    {
        return window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
    }

    static BookEditorWindow* openEditor(MainWindow& window)
    {
        // The click can be refused (see refusedWhileAnEditingWindowShows), so the editor counts as
        // opened only if it exists and is visible; otherwise the result is null.
        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("editBooksButton")), Qt::LeftButton);
        auto* editor = window.findChild<BookEditorWindow*>(QStringLiteral("bookEditorWindow"));
        return editor && editor->isVisible() ? editor : nullptr;
    }

    // What the 帐套 column of the first book tab's grid shows in its first row.
    static QString bookColumnText(MainWindow& window)
    {
        // Only bookPage1 is read. The column is found by its field rather than by position, and an
        // empty string means the grid has no zhangtao column.
        DataGrid* g = window.findChild<BookPage*>(QStringLiteral("bookPage1"))->grid();
        for (int column = 0; column < g->columns().size(); ++column) {
            if (g->columns().at(column).field == QStringLiteral("zhangtao"))
                return g->cellText(0, column);
        }
        return {};
    }

    static QTabBar* tabBar(MainWindow& window, const char* name)
    {
        return window.findChild<QTabBar*>(QString::fromUtf8(name));
    }

    static void clickTab(MainWindow& window, const char* bar, int index)
    {
        QTabBar* tabs = tabBar(window, bar);
        // Clicking the centre of the tab's rectangle goes through the same path as a user's click.
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
    }

    // How many records the grid of a book tab holds.
    static int rowsOnTab(MainWindow& window, int index)
    {
        // Page object names count from 1 while tab indexes count from 0.
        return window.findChild<BookPage*>(QStringLiteral("bookPage%1").arg(index + 1))->model()->rowCount();
    }

    // Renames the editor's first book through 修改帐套 as a user does; true when it says so.
    static bool renameFirstBook(Fixture& f, BookEditorWindow* editor, const QString& name)
    {
        // Row 0 of the editor grid is edited; a null window makes the rename fail without typing.
        EditBookWindow* edit = openEditWindow(editor, 0);
        if (!edit)
            return false;
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        UserSteps::type(edit, "bookName", name);
        UserSteps::click(edit, "saveButton");
        edit->close();
        // Success is read from the last message only, so any other final text counts as failure.
        return f.prompt.lastText() == QStringLiteral("修改成功");
    }

    static QStringList tabCaptions(LedgerPage* page)
    {
        QStringList captions;
        // Hidden tabs give "-" so that a visible tab with an empty caption stays distinguishable.
        for (int index = 0; index < LedgerPage::bookTabCount; ++index)
            captions.append(page->isTabVisible(index) ? page->tabCaption(index) : QStringLiteral("-"));
        return captions;
    }

private slots:
    // The default locale is set once, before any test, so every window is built under the Chinese
    // locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void eachUserSeesOnlyTheirBooks_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("selector");
        QTest::addColumn<QStringList>("owned");
        // Worked case for ann: the selector lists, in id order, every book whose owner string
        // contains [ann] (家庭 and 旧). The editor grid shows "name|owners" only where the owner
        // string starts with [ann] (家庭). For bob and carl the same rule gives 公司 and 旧.
        QTest::newRow("ann") << "ann"
                             << "pw" << QStringList{"家庭", "旧"} << QStringList{"家庭|[ann][bob][carl]"};
        QTest::newRow("bob") << "bob"
                             << "pw" << QStringList{"家庭", "公司"} << QStringList{"公司|[bob]"};
        QTest::newRow("carl") << "carl"
                              << "pw" << QStringList{"家庭", "旧"} << QStringList{"旧|[carl][ann]"};
        // admin appears in none of the owner strings, so both lists are empty, and eve's 私 never
        // shows for anyone here.
        QTest::newRow("administrator") << "admin"
                                       << "123456" << QStringList{} << QStringList{};
    }

    void eachUserSeesOnlyTheirBooks()
    {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, selector);
        QFETCH(QStringList, owned);
        Fixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann][bob][carl]"));
        f.t.addBook(QStringLiteral("公司"), QStringLiteral("[bob]"));
        f.t.addBook(QStringLiteral("旧"), QStringLiteral("[carl][ann]"));
        f.t.addBook(QStringLiteral("私"), QStringLiteral("[eve]"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, user, password));
        QCOMPARE(ledger(window)->bookNames(), selector);
        // value(0) yields an empty caption when the selector is empty.
        QCOMPARE(ledger(window)->tabCaption(0), selector.value(0));

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        QVERIFY(editor->isModal());
        QCOMPARE(gridRows(editor), owned);
        // The editor's source-book choices match the selector.
        QCOMPARE(entries(editor, "sourceBook"), selector);
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void firstBookOpensInTheFirstTab()
    {
        Fixture f;
        // The first book of a fresh database gets id 1.
        f.addRecord(1);
        // A record for id 1 exists before any book does. eve owns no book, so only the first tab
        // is visible, with an empty caption.
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("eve"), QStringLiteral("pw")));
        LedgerPage* page = ledger(window);
        QCOMPARE(page->bookNames(), QStringList{});
        QCOMPARE(tabCaptions(page), (QStringList{"", "-", "-", "-", "-"}));

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        AddBookWindow* add = openAddWindow(editor);
        QVERIFY(add);
        // Each save in the same add window is confirmed with a queued Yes.
        for (const char* name : {"首", "次"}) {
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            UserSteps::type(add, "bookName", QString::fromUtf8(name));
            UserSteps::click(add, "saveButton");
        }
        QCOMPARE(page->bookNames(), (QStringList{"首", "次"}));
        // The first book added becomes current on the first tab, which now shows the record stored
        // under id 1, and eve's quanxiang is set to 1.
        QCOMPARE(page->currentBookName(), QStringLiteral("首"));
        QCOMPARE(tabCaptions(page), (QStringList{"首", "-", "-", "-", "-"}));
        QCOMPARE(page->activeTab(), 0);
        QCOMPARE(page->activeModel()->rowCount(), 1);
        QCOMPARE(
            f.t.db().scalar(QStringLiteral("SELECT quanxiang FROM users WHERE username = 'eve'")).toInt(), 1);

        // Closing the editor names the new books in the grids.
        QCOMPARE(bookColumnText(window), QStringLiteral("1"));
        // While the editor is open the grid still shows the raw id 1; closing it turns that into
        // the book's name.
        add->close();
        editor->close();
        QCOMPARE(bookColumnText(window), QStringLiteral("首"));
    }

    void renameAndDeleteFollowInSelectorAndTabs()
    {
        Fixture f;
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann]"));
        f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann][bob]"));
        f.t.addBook(QStringLiteral("旧"), QStringLiteral("[carl][ann]"));
        f.addRecord(home);
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'ann'"), {home});
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        LedgerPage* page = ledger(window);
        // openBook puts 公司 on the second tab and makes it active.
        QVERIFY(page->openBook(BookDirectory(f.t.db()).bookId(QStringLiteral("公司"))));
        QCOMPARE(tabCaptions(page), (QStringList{"家庭", "公司", "-", "-", "-"}));
        QCOMPARE(bookColumnText(window), QStringLiteral("家庭"));

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        // Renaming the first-tab book changes its caption and selector entry but leaves 公司
        // current.
        QVERIFY(renameFirstBook(f, editor, QStringLiteral("家")));
        QCOMPARE(page->bookNames(), (QStringList{"家", "公司", "旧"}));
        QCOMPARE(page->currentBookName(), QStringLiteral("公司"));
        QCOMPARE(tabCaptions(page), (QStringList{"家", "公司", "-", "-", "-"}));

        // Deleting the book shown on the active tab: its tab hides and the page follows the tab now
        // shown, as when the user closes a tab.
        clickRow(editor, 1);
        // Row 1 of the editor grid is 公司. 旧 lists carl first and so is not in ann's grid.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        UserSteps::click(editor, "deleteBookButton");
        QCOMPARE(page->bookNames(), (QStringList{"家", "旧"}));
        QCOMPARE(page->activeTab(), 0);
        QCOMPARE(page->currentBookName(), QStringLiteral("家"));
        QCOMPARE(page->activeBookId(), home);
        QCOMPARE(tabCaptions(page), (QStringList{"家", "-", "-", "-", "-"}));
        // The hidden tab's caption is cleared, not only hidden.
        QCOMPARE(page->tabCaption(1), QString());

        editor->close();
        QCOMPARE(bookColumnText(window), QStringLiteral("家"));
        // Zero means every question asked had an answer queued for it.
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void renamedBookKeepsItsTabAndRecords()
    {
        Fixture f;
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann]"));
        const int office = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann]"));
        f.addRecord(home);
        f.makeCurrent(QStringLiteral("ann"), home);
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        LedgerPage* page = ledger(window);
        QVERIFY(page->openBook(office));

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        // "&" is no shortcut mark in a book's name.
        QVERIFY(renameFirstBook(f, editor, QStringLiteral("R&D 研发")));
        editor->close();

        QCOMPARE(tabCaptions(page), (QStringList{"R&D 研发", "公司", "-", "-", "-"}));
        // QTabBar reads & as a shortcut mark, so the tab text doubles it to show a literal &,
        // while the page's caption keeps it single.
        QCOMPARE(tabBar(window, "bookTabs")->tabText(0), QStringLiteral("R&&D 研发"));
        QCOMPARE(page->bookNames(), (QStringList{"R&D 研发", "公司"}));
        clickTab(window, "bookTabs", 0);
        QCOMPARE(page->currentBookName(), QStringLiteral("R&D 研发"));
        // The tab still holds the same book id after the rename, which the reloads below depend
        // on.
        QCOMPARE(page->activeBookId(), home);
        // Loaded again by the book's id: April has none of its records, March has the one.
        clickTab(window, "monthTabs", 3);
        // April's month tab is empty and March's holds the record dated 2024-03-15, so records are
        // found by id, not by the old name.
        QCOMPARE(rowsOnTab(window, 0), 0);
        clickTab(window, "monthTabs", 2);
        QCOMPARE(rowsOnTab(window, 0), 1);
        QCOMPARE(bookColumnText(window), QStringLiteral("R&D 研发"));
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void transferReloadsTheTabsOfBothBooks()
    {
        Fixture f;
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann]"));
        const int office = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann]"));
        f.addRecord(home);
        f.addRecord(home);
        // Two records in home and one in office, all in March.
        f.addRecord(office);
        f.makeCurrent(QStringLiteral("ann"), home);
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        LedgerPage* page = ledger(window);
        QVERIFY(page->openBook(office));
        QCOMPARE(rowsOnTab(window, 0), 2);
        QCOMPARE(rowsOnTab(window, 1), 1);

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        choose(editor, "sourceBook", QStringLiteral("家庭"));
        choose(editor, "targetBook", QStringLiteral("公司"));
        {
            // The transfer is expected to run exactly one login check, made with ann's password
            // pw.
            LoginCheck check(QStringLiteral("pw"));
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            UserSteps::click(editor, "transferButton");
            QCOMPARE(check.times(), 1);
        }
        QCOMPARE(f.prompt.lastText(), QStringLiteral("数据转移成功"));
        // All of home's records move to office, giving 0 and 3, and office's tab stays active.
        QCOMPARE(rowsOnTab(window, 0), 0);
        QCOMPARE(rowsOnTab(window, 1), 3);
        QCOMPARE(page->activeTab(), 1);
        QCOMPARE(page->activeModel()->rowCount(), 3);
    }

    void deletingTheActiveBookShowsThePeriodOfTheTabNowShown()
    {
        Fixture f;
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann]"));
        const int office = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann]"));
        // home gets one record in February and one in March, so the month shown when the page
        // returns to home decides the row count.
        f.addRecord(home, QStringLiteral("2024-02-10"));
        f.addRecord(home);
        f.makeCurrent(QStringLiteral("ann"), home);
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        LedgerPage* page = ledger(window);
        // February (month tab 1) is picked while home is active; office then opens and April
        // (month tab 3) is picked for it.
        clickTab(window, "monthTabs", 1);
        QVERIFY(page->openBook(office));
        clickTab(window, "monthTabs", 3);
        QCOMPARE(page->selectedMonthIndex(), 3);

        BookEditorWindow* editor = openEditor(window);
        QVERIFY(editor);
        clickRow(editor, 1);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        UserSteps::click(editor, "deleteBookButton");
        QCOMPARE(f.prompt.texts(),
                 QStringList{"真的要删除帐套 [公司] 吗？注意：属于该帐套的所有数据将被删除且不可恢复"});

        // After office is deleted the page returns to home with home's own February, not office's
        // April, so the February record alone shows.
        QCOMPARE(page->activeTab(), 0);
        QCOMPARE(page->activeBookId(), home);
        QCOMPARE(page->currentBookName(), QStringLiteral("家庭"));
        QCOMPARE(page->selectedMonthIndex(), 1);
        QCOMPARE(tabBar(window, "monthTabs")->currentIndex(), 1);
        QCOMPARE(rowsOnTab(window, 0), 1);
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void refusedWhileAnEditingWindowShows()
    {
        Fixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        // EditBooks is available, so the refusal below comes only from the open editing window.
        QVERIFY(ledger(window)->isCommandAvailable(LedgerCommand::EditBooks));
        QDialog entry(&window);
        // Registering the dialog as an editing window, and showing it, is what makes the editor
        // refuse to open.
        window.addEditingWindow(&entry);
        entry.show();
        QVERIFY(!openEditor(window));
        // The refusal is a single error message, and no editor becomes visible.
        QCOMPARE(f.prompt.texts(), QStringList{"请先关闭当前对话框"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);

        // Once hidden, the same registered dialog no longer blocks the editor.
        entry.hide();
        f.prompt.clear();
        QVERIFY(openEditor(window));
        QVERIFY(f.prompt.shown().isEmpty());
    }
};

QTEST_MAIN(BookMainWindowTest)
#include "tst_book_main_window.moc"
