/*
 * Drives BookEditorWindow and its AddBookWindow and EditBookWindow the way a user does, through
 * BookSteps helpers that type, click, double-click list items, choose combo entries and read grid
 * rows. A Prompt in the fixture records each message with its icon and answers questions from a
 * queue. Password checks go through LoginCheck, which counts how often it was asked and records
 * its prompts; built with nullopt, it supplies no password. Each case checks the refusal messages
 * and focus, what is saved, which signals fire, and how the grid and the currentBook, sourceBook
 * and targetBook lists follow. Setting FENWYX_BOOK_SNAPSHOTS also saves window images.
 */
#include "BookSteps.h"
#include "InterruptedPrompt.h"
#include "VisibleBooks.h"
#include "ledger/store/BookDirectory.h"
#include "users/store/BookStore.h"

#include <QDir>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <memory>

using namespace BookSteps;
using UserSteps::click;
using UserSteps::type;

// The account-book editor and its new and edit windows, driven as a user does, logged in as ann
// beside the users bob and carl.
class BookWindowsTest : public QObject
{
    Q_OBJECT

    struct Fixture : UsersFixture
    {
        // admin is already present from UsersFixture, as the user lists show; only the session is
        // set to ann, and no login window runs.
        Fixture()
        {
            t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("pw"));
            t.addUser(QStringLiteral("bob"), QStringLiteral("博"), QStringLiteral("pw"));
            t.addUser(QStringLiteral("carl"), QStringLiteral("卡"), QStringLiteral("pw"));
            session.userName = QStringLiteral("ann");
            session.displayName = QStringLiteral("安");
        }

        QString permissions(const QString& book)
        {
            // Looks books up by name, so after a rename only the new name finds the row.
            return t.db()
                .scalar(QStringLiteral("SELECT quanxian FROM zhangtao WHERE name = ?"), {book})
                .toString();
        }

        int currentBookOf(const QString& user)
        {
            // quanxiang holds the id of the user's current book, which choosing in currentBook
            // writes at once.
            return t.db()
                .scalar(QStringLiteral("SELECT quanxiang FROM users WHERE username = ?"), {user})
                .toInt();
        }

        int count(const QString& sql) { return t.db().scalar(sql).toInt(); }

        void addRecord(int book)
        {
            // xiang is left out; only the book matters to the counts these tests make.
            t.db().execute(QStringLiteral("INSERT INTO shouzhi(szflag, datee, jine, shuliang, zjia, zhangtao)"
                                          " VALUES ('-', '2024-03-15', 2, 1, 2, ?)"),
                           {book});
        }
    };

    static void show(QWidget& window)
    {
        window.show();
        // Waiting until the window is exposed lets the reload done at each showing finish before
        // the checks read the grid.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static QStringList groupTitles(QWidget* window)
    {
        QStringList titles;
        // Only direct child group boxes are read, in child order, so boxes nested inside them add
        // no titles.
        for (QGroupBox* group : window->findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            titles.append(group->title());
        return titles;
    }

    static void snapshot(QWidget* window, const QString& file)
    {
        // With the variable unset nothing is written, so ordinary runs leave no image files.
        const QString folder = qEnvironmentVariable("FENWYX_BOOK_SNAPSHOTS");
        if (!folder.isEmpty())
            window->grab().save(QDir(folder).filePath(file));
    }

private slots:
    void editorShowsOwnedBooksAndTheBooksSeen()
    {
        Fixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann][bob]"));
        const int work = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[bob][ann]"));
        f.t.addBook(QStringLiteral("旧"), QStringLiteral("[carl]"));
        f.t.addBook(QStringLiteral("o'%_"), QStringLiteral("[ann]"));
        // ann's current book is 公司, which ann sees but bob owns.
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'ann'"), {work});
        BookEditorWindow editor(f.context);
        show(editor);

        QCOMPARE(editor.windowTitle(), QStringLiteral("编辑帐套"));
        QCOMPARE(groupTitles(&editor), (QStringList{"当前帐套", "帐套", "帐套转移"}));
        QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("addBookButton"))->text(),
                 QStringLiteral("增加"));
        QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("deleteBookButton"))->text(),
                 QStringLiteral("删除"));
        QCOMPARE(editor.findChild<QPushButton*>(QStringLiteral("transferButton"))->text(),
                 QStringLiteral("转移数据"));
        DataGrid* g = grid(&editor);
        QCOMPARE(g->toolTip(), QStringLiteral("双击修改"));
        // The grid lists only the books ann owns, 家庭 and o'%_. 公司 is bob's with a grant to ann,
        // and 旧 is carl's.
        QCOMPARE(gridRows(&editor), (QStringList{"家庭|[ann][bob]", "o'%_|[ann]"}));
        QCOMPARE(g->model()->headerData(g->visibleColumns().at(0), Qt::Horizontal).toString(),
                 QStringLiteral("帐套名称"));
        QCOMPARE(g->model()->headerData(g->visibleColumns().at(1), Qt::Horizontal).toString(),
                 QStringLiteral("授权给"));
        QCOMPARE(g->columnWidth(g->visibleColumns().at(0)), 120);
        QCOMPARE(g->columnWidth(g->visibleColumns().at(1)), 180);
        // The lists hold every book ann sees, and the bracketed entry is the selected one, as the
        // later checks bear out: here 公司 as the current book.
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"家庭", "[公司]", "o'%_"}));
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"家庭", "公司", "o'%_"}));
        QCOMPARE(entries(&editor, "targetBook"), (QStringList{"家庭", "公司", "o'%_"}));
        // currentBook is not editable, so only existing books can be chosen.
        QVERIFY(!combo(&editor, "currentBook")->isEditable());
        snapshot(&editor, QStringLiteral("book-editor.png"));

        // Choosing a book makes it the current one.
        choose(&editor, "currentBook", QStringLiteral("o'%_"));
        // The choice is written at once: o'%_ was the fourth book added, so its id is 4.
        QCOMPARE(f.currentBookOf(QStringLiteral("ann")), 4);

        // The lists are filled once a run; the grid is read again at every showing.
        f.t.addBook(QStringLiteral("新"), QStringLiteral("[ann]"));
        // A new book and a current id of 1 are set behind the window. After showing it again, the
        // grid includes 新, but the lists neither gain 新 nor follow the new current id; they keep
        // o'%_.
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = 1 WHERE username = 'ann'"));
        editor.hide();
        show(editor);
        QCOMPARE(gridRows(&editor), (QStringList{"家庭|[ann][bob]", "o'%_|[ann]", "新|[ann]"}));
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"家庭", "公司", "[o'%_]"}));
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"家庭", "公司", "o'%_"}));
        // Listing and choosing never raise a prompt.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void nameTakenMeanwhileIsRefusedAsTaken()
    {
        Fixture f;
        // Another run of the program adds the name while this one asks its question.
        InterruptedPrompt prompt;
        // meanwhile runs while the confirmation question is open, so the clash appears only after
        // the window's own check passed.
        prompt.meanwhile = [&f] { f.t.addBook(QStringLiteral("home"), QStringLiteral("[bob]")); };
        AppContext context{f.t.db(), f.settings, f.session, prompt, f.clock};
        BookEditorWindow editor(context);
        show(editor);
        AddBookWindow* add = openAddWindow(&editor);
        QVERIFY(add);
        type(add->findChild<QLineEdit*>(QStringLiteral("bookName")), QStringLiteral("Home"));
        // The answer is Yes; the store's check at save time then finds "home", whose case differs
        // from "Home", and refuses with the name-taken error.
        prompt.queueAnswer(Prompt::Answer::Yes);
        click(add, "saveButton");
        QCOMPARE(prompt.texts(), (QStringList{"真的要添加该帐套吗？", "已存在同名的帐套，不能添加"}));
        // Only bob's row exists, and the window stays open so the name can be corrected.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM zhangtao")), 1);
        QVERIFY(add->isVisible());
    }

    void newBookRefusalsInOrderThenSavesWithGrants()
    {
        Fixture f;
        f.t.addBook(QStringLiteral("Home"), QStringLiteral("[bob]"));
        BookEditorWindow editor(f.context);
        // The spy records bookAnnounced, which carries the new book's name and id.
        QSignalSpy announced(&editor, &BookEditorWindow::bookAnnounced);
        show(editor);
        AddBookWindow* add = openAddWindow(&editor);
        QVERIFY(add);
        QVERIFY(add->isModal());
        QCOMPARE(add->windowTitle(), QStringLiteral("新增帐套"));
        QCOMPARE(add->findChild<QPushButton*>(QStringLiteral("saveButton"))->text(), QStringLiteral("添加"));
        QCOMPARE(groupTitles(add), (QStringList{"授权给", "用户列表"}));
        // Everybody but the one logged in, who owns what he adds.
        QCOMPARE(items(add, "userList"), (QStringList{"管理员|admin", "博|bob", "卡|carl"}));
        QCOMPARE(items(add, "grantedUsers"), QStringList{});

        struct Attempt
        {
            QString name;
            QString message;
        };
        // A blank name and " HOME ", which matches bob's Home once trimmed and compared without
        // case, are both refused before the confirmation question. Each refusal shows an error and
        // puts focus back in the name box.
        const QList<Attempt> refusals{
            {QStringLiteral("   "), QStringLiteral("请先填写帐套名称")},
            {QStringLiteral(" HOME "), QStringLiteral("已存在同名的帐套，不能添加")}};
        auto* name = add->findChild<QLineEdit*>(QStringLiteral("bookName"));
        for (const Attempt& attempt : refusals) {
            f.prompt.clear();
            type(name, attempt.name);
            click(add, "saveButton");
            QCOMPARE(f.prompt.texts(), QStringList{attempt.message});
            QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
            QCOMPARE(add->focusWidget(), name);
        }
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM zhangtao")), 1);

        // Granted by double clicks, each user once, in the order chosen.
        doubleClickItem(add, "userList", QStringLiteral("博|bob"));
        doubleClickItem(add, "userList", QStringLiteral("卡|carl"));
        // Double-clicking bob a second time adds nothing.
        doubleClickItem(add, "userList", QStringLiteral("博|bob"));
        QCOMPARE(items(add, "grantedUsers"), (QStringList{"bob", "carl"}));

        f.prompt.clear();
        // Answering No saves nothing and leaves the typed text, blanks included, as it was.
        f.prompt.queueAnswer(Prompt::Answer::No);
        type(name, QStringLiteral(" 家'庭%_ "));
        click(add, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要添加该帐套吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM zhangtao")), 1);
        QCOMPARE(name->text(), QStringLiteral(" 家'庭%_ "));

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Yes saves the trimmed name, with ann first and the grants in the order chosen.
        click(add, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要添加该帐套吗？"});
        QCOMPARE(f.permissions(QStringLiteral("家'庭%_")), QStringLiteral("[ann][bob][carl]"));
        QCOMPARE(announced.size(), 1);
        const BookName book = announced.at(0).at(0).value<BookName>();
        QCOMPARE(book.name, QStringLiteral("家'庭%_"));
        // The announced id is the saved row's id, found again by its name.
        QCOMPARE(book.id, BookDirectory(f.t.db()).bookId(book.name));
        // The window stays for the next book: its name is emptied, the grants stay.
        QVERIFY(add->isVisible());
        QCOMPARE(name->text(), QString());
        QCOMPARE(items(add, "grantedUsers"), (QStringList{"bob", "carl"}));
        // The grid shows only ann's new book; Home is bob's.
        QCOMPARE(gridRows(&editor), QStringList{"家'庭%_|[ann][bob][carl]"});
        // sourceBook gains the new book without a reshow, since saving updates the lists in place.
        QCOMPARE(entries(&editor, "sourceBook"), QStringList{"家'庭%_"});

        // bob and carl see it, only ann owns it.
        const BookStore books(f.t.db());
        for (const char* user : {"ann", "bob", "carl"})
            QVERIFY(visibleBookNames(f.t.db(), QString::fromUtf8(user)).contains(QStringLiteral("家'庭%_")));
        // admin was not granted the book and does not see it.
        QVERIFY(!visibleBookNames(f.t.db(), QStringLiteral("admin")).contains(QStringLiteral("家'庭%_")));
        // bob owns just Home, added at the start; being granted the new book does not make him an
        // owner.
        QCOMPARE(books.ownedBooks(QStringLiteral("bob")).size(), std::size_t(1));
        QCOMPARE(books.ownedBooks(QStringLiteral("carl")).size(), std::size_t(0));

        // A double click on a grant takes it back and selects its neighbour.
        doubleClickItem(add, "grantedUsers", QStringLiteral("bob"));
        QCOMPARE(items(add, "grantedUsers"), QStringList{"carl"});
        // With bob removed, carl moves to row 0 and becomes the current row.
        QCOMPARE(listBox(add, "grantedUsers")->currentRow(), 0);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        type(name, QStringLiteral("公司"));
        click(add, "saveButton");
        // Only carl is left as a grant, so the stored string is ann then carl.
        QCOMPARE(f.permissions(QStringLiteral("公司")), QStringLiteral("[ann][carl]"));
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);

        // Showing again starts from empty grants and a fresh user list.
        add->close();
        // dave is added while the window is closed and appears once it is reopened.
        f.t.addUser(QStringLiteral("dave"), QStringLiteral("戴"), QStringLiteral("pw"));
        add = openAddWindow(&editor);
        QVERIFY(add);
        QCOMPARE(items(add, "grantedUsers"), QStringList{});
        QCOMPARE(items(add, "userList"), (QStringList{"管理员|admin", "博|bob", "卡|carl", "戴|dave"}));
        doubleClickItem(add, "userList", QStringLiteral("戴|dave"));
        snapshot(add, QStringLiteral("book-new.png"));
    }

    void userNameIsTakenWholeFromTheUserList()
    {
        Fixture f;
        f.t.addUser(QStringLiteral("d|x y"), QStringLiteral("戴|维"), QStringLiteral("pw"));
        BookEditorWindow editor(f.context);
        show(editor);
        AddBookWindow* add = openAddWindow(&editor);
        QVERIFY(add);
        // The item text is the caption, "|", then the user name, and both contain "|". The grant
        // still comes out as "d|x y" whole.
        doubleClickItem(add, "userList", QStringLiteral("戴|维|d|x y"));
        QCOMPARE(items(add, "grantedUsers"), QStringList{"d|x y"});
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        type(add, "bookName", QStringLiteral("家"));
        click(add, "saveButton");
        QCOMPARE(f.permissions(QStringLiteral("家")), QStringLiteral("[ann][d|x y]"));
    }

    void firstBookSeenBecomesTheCurrentOne()
    {
        Fixture f;
        // Only bob's book exists, so ann sees none and currentBook starts empty.
        f.t.addBook(QStringLiteral("别人的"), QStringLiteral("[bob]"));
        BookEditorWindow editor(f.context);
        show(editor);
        QCOMPARE(entries(&editor, "currentBook"), QStringList{});
        AddBookWindow* add = openAddWindow(&editor);
        QVERIFY(add);
        // The first book ann can see, 首, becomes current when it is added; adding 次 after it
        // changes nothing. With bob's book as id 1, 首 gets id 2.
        for (const char* name : {"首", "次"}) {
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            type(add, "bookName", QString::fromUtf8(name));
            click(add, "saveButton");
        }
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"[首]", "次"}));
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"首", "次"}));
        QCOMPARE(entries(&editor, "targetBook"), (QStringList{"首", "次"}));
        QCOMPARE(f.currentBookOf(QStringLiteral("ann")), 2);
    }

    void editRefusalsThenRenamesKeepingTheOwnerFirst()
    {
        Fixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann][bob][carl]"));
        f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann]"));
        // ann's current book is 家庭 (id 1), and one record on it shows that a rename leaves records
        // on the same id.
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = 1 WHERE username = 'ann'"));
        f.addRecord(1);
        BookEditorWindow editor(f.context);
        QSignalSpy renamed(&editor, &BookEditorWindow::bookRenamed);
        show(editor);
        // targetBook is set to 公司 to check that the rename later keeps each list's selection.
        choose(&editor, "targetBook", QStringLiteral("公司"));
        // Grid row 0 is 家庭, and the window opens with its name and with the grants after the
        // owner.
        EditBookWindow* edit = openEditWindow(&editor, 0);
        QVERIFY(edit);
        QVERIFY(edit->isModal());
        QCOMPARE(edit->windowTitle(), QStringLiteral("修改帐套"));
        QCOMPARE(edit->findChild<QPushButton*>(QStringLiteral("saveButton"))->text(), QStringLiteral("修改"));
        auto* name = edit->findChild<QLineEdit*>(QStringLiteral("bookName"));
        QCOMPARE(name->text(), QStringLiteral("家庭"));
        QCOMPARE(items(edit, "grantedUsers"), (QStringList{"bob", "carl"}));
        QCOMPARE(items(edit, "userList"), (QStringList{"管理员|admin", "博|bob", "卡|carl"}));
        snapshot(edit, QStringLiteral("book-edit.png"));

        // Editing has refusal texts of its own; 公司 clashes with another book.
        const QList<QPair<QString, QString>> refusals{
            {QStringLiteral(" "), QStringLiteral("请先填写新的帐套名称")},
            {QStringLiteral("公司"), QStringLiteral("已存在同名的帐套，不能修改")}};
        for (const auto& [typed, message] : refusals) {
            f.prompt.clear();
            type(name, typed);
            click(edit, "saveButton");
            QCOMPARE(f.prompt.texts(), QStringList{message});
            QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
            QCOMPARE(edit->focusWidget(), name);
        }
        // Its own name is no conflict; No changes nothing.
        f.prompt.clear();
        type(name, QStringLiteral("家庭"));
        // Removing bob and adding admin appends admin after carl.
        doubleClickItem(edit, "grantedUsers", QStringLiteral("bob"));
        doubleClickItem(edit, "userList", QStringLiteral("管理员|admin"));
        QCOMPARE(items(edit, "grantedUsers"), (QStringList{"carl", "admin"}));
        f.prompt.queueAnswer(Prompt::Answer::No);
        click(edit, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要修改该帐套吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        // No keeps the stored string as it was, even though the window's grants changed.
        QCOMPARE(f.permissions(QStringLiteral("家庭")), QStringLiteral("[ann][bob][carl]"));

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        type(name, QStringLiteral("家"));
        click(edit, "saveButton");
        // A saved edit shows an information message after the question, and the window stays open.
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该帐套吗？", "修改成功"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);
        QCOMPARE(f.permissions(QStringLiteral("家")), QStringLiteral("[ann][carl][admin]"));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi WHERE zhangtao = 1")), 1);
        QCOMPARE(renamed.size(), 1);
        // bookRenamed carries the id and the new name.
        QCOMPARE(renamed.at(0), (QVariantList{1, "家"}));
        QVERIFY(edit->isVisible());
        QCOMPARE(gridRows(&editor), (QStringList{"家|[ann][carl][admin]", "公司|[ann]"}));
        // Renamed in place; each list keeps its selection.
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"[家]", "公司"}));
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"家", "公司"}));
        QCOMPARE(entries(&editor, "targetBook"), (QStringList{"家", "[公司]"}));

        // The next save renames from the name saved last; a change of letter case alone is allowed.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        type(name, QStringLiteral("Home"));
        click(edit, "saveButton");
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        type(name, QStringLiteral("HOME"));
        click(edit, "saveButton");
        // Each save renames from the name saved before it. Home to HOME differs from the book's
        // own name only by case and is allowed, because the book's own row is no clash.
        QCOMPARE(renamed.size(), 3);
        QCOMPARE(renamed.at(1), (QVariantList{1, "Home"}));
        QCOMPARE(renamed.at(2), (QVariantList{1, "HOME"}));
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"[HOME]", "公司"}));
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void editOfABookDeletedMeanwhileFails()
    {
        Fixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[ann][bob]"));
        f.t.addBook(QStringLiteral("公司"), QStringLiteral("[ann]"));
        BookEditorWindow editor(f.context);
        QSignalSpy renamed(&editor, &BookEditorWindow::bookRenamed);
        show(editor);
        EditBookWindow* edit = openEditWindow(&editor, 0);
        QVERIFY(edit);
        // Another run of the program deletes the book while this window shows it.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE name = '家庭'")));
        type(edit, "bookName", QStringLiteral("家"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(edit, "saveButton");

        // The confirmation passes, the store then finds no row, and the error for a deleted book
        // follows.
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该帐套吗？", "该帐套已被删除"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        // No rename is announced, and 公司 is the only row left.
        QCOMPARE(renamed.size(), 0);
        QCOMPARE(f.t.column(QStringLiteral("SELECT name FROM zhangtao ORDER BY id")), QStringList{"公司"});
        // The editor's lists still show 家庭, because only the database changed.
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"家庭", "公司"}));
    }

    void transferWithABookDeletedMeanwhileFails_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::newRow("source deleted") << true;
        QTest::newRow("target deleted") << false;
    }

    void transferWithABookDeletedMeanwhileFails()
    {
        QFETCH(bool, sourceGone);
        Fixture f;
        const int source = f.t.addBook(QStringLiteral("源"), QStringLiteral("[ann]"));
        const int target = f.t.addBook(QStringLiteral("目标"), QStringLiteral("[ann]"));
        f.addRecord(source);
        f.addRecord(source);
        BookEditorWindow editor(f.context);
        QSignalSpy moved(&editor, &BookEditorWindow::recordsMoved);
        show(editor);
        choose(&editor, "sourceBook", QStringLiteral("源"));
        choose(&editor, "targetBook", QStringLiteral("目标"));
        // The book is deleted after both lists were chosen, so the window still offers it.
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE id = ?"),
                                 {sourceGone ? source : target}));
        LoginCheck check(QStringLiteral("pw"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&editor, "transferButton");

        // The question and the password both come before the store notices the missing book, so
        // the password is asked once.
        QCOMPARE(check.times(), 1);
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要把源帐套【源】的数据转移到目标帐套【目标】吗？", "数据转移失败"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        // Both records stay on the source id, whichever book vanished.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi WHERE zhangtao = %1").arg(source)), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi")), 2);
        QCOMPARE(moved.size(), 0);
    }

    void deleteAsksForThePasswordOnlyWithRecords()
    {
        Fixture f;
        const int empty = f.t.addBook(QStringLiteral("空"), QStringLiteral("[ann]"));
        const int full = f.t.addBook(QStringLiteral("满"), QStringLiteral("[ann][bob]"));
        f.t.addBook(QStringLiteral("留"), QStringLiteral("[bob][ann]"));
        f.addRecord(full);
        f.addRecord(full);
        f.t.db().execute(
            QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES ('people', '爸爸', ?)"),
            {full});
        // ann's current book is the one that holds the records.
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'ann'"), {full});
        BookEditorWindow editor(f.context);
        QSignalSpy removed(&editor, &BookEditorWindow::bookRemoved);
        show(editor);
        // Selections on other books in sourceBook and targetBook show which lists are cleared when
        // a book is deleted.
        choose(&editor, "sourceBook", QStringLiteral("留"));
        choose(&editor, "targetBook", QStringLiteral("满"));

        // Without records: only the question.
        auto cancel = std::make_unique<LoginCheck>(std::nullopt);
        // Row 0 is 空. A book without records is deleted after the warning alone, so the cancelling
        // LoginCheck is never asked.
        clickRow(&editor, 0);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&editor, "deleteBookButton");
        QCOMPARE(f.prompt.texts(),
                 QStringList{"真的要删除帐套 [空] 吗？注意：属于该帐套的所有数据将被删除且不可恢复"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(cancel->times(), 0);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM zhangtao WHERE id = %1").arg(empty)), 0);
        QCOMPARE(removed.size(), 1);
        QCOMPARE(gridRows(&editor), QStringList{"满|[ann][bob]"});
        // 空 leaves the grid and the lists; 满 is still current.
        QCOMPARE(entries(&editor, "currentBook"), (QStringList{"[满]", "留"}));

        // With records: No, then a cancelled password, change nothing.
        f.prompt.clear();
        clickRow(&editor, 0);
        // No stops before the password is asked.
        f.prompt.queueAnswer(Prompt::Answer::No);
        click(&editor, "deleteBookButton");
        QCOMPARE(cancel->times(), 0);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Yes, followed by a cancelled password, gives 删除失败; the records and the bookRemoved count
        // stay as they were.
        click(&editor, "deleteBookButton");
        QCOMPARE(cancel->times(), 1);
        QCOMPARE(cancel->prompts, QStringList{"请输入登录密码"});
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要删除帐套 [满] 吗？注意：属于该帐套的所有数据将被删除且不可恢复",
                              "真的要删除帐套 [满] 吗？注意：属于该帐套的所有数据将被删除且不可恢复",
                              "删除失败"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi")), 2);
        QCOMPARE(removed.size(), 1);
        // reset destroys the cancelling check before the next LoginCheck is built, so the two
        // never exist together.
        cancel.reset();

        // The right password deletes the book and its records; its list entries stay.
        {
            LoginCheck check(QStringLiteral("pw"));
            f.prompt.clear();
            f.prompt.queueAnswer(Prompt::Answer::Yes);
            click(&editor, "deleteBookButton");
            QCOMPARE(check.times(), 1);
        }
        // A successful delete shows nothing after its question, so the question is the last text.
        QVERIFY(f.prompt.texts().endsWith(
            QStringLiteral("真的要删除帐套 [满] 吗？注意：属于该帐套的所有数据将被删除且不可恢复")));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi")), 0);
        // The leibie entry of the deleted book remains.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM leibie")), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM zhangtao WHERE id = %1").arg(full)), 0);
        QCOMPARE(removed.size(), 2);
        // bookRemoved carries the deleted book's id.
        QCOMPARE(removed.at(1).at(0).toInt(), full);
        QCOMPARE(gridRows(&editor), QStringList{});
        // The lists that showed it select nothing; the others keep their choice.
        QCOMPARE(entries(&editor, "currentBook"), QStringList{"留"});
        QCOMPARE(entries(&editor, "sourceBook"), QStringList{"[留]"});
        QCOMPARE(entries(&editor, "targetBook"), QStringList{"留"});
        // The user still holds the id of the book deleted.
        QCOMPARE(f.currentBookOf(QStringLiteral("ann")), full);

        // An empty grid deletes nothing and asks nothing.
        f.prompt.clear();
        // No grid row is selected, so nothing is deleted or asked.
        click(&editor, "deleteBookButton");
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void failedDeleteLeavesBookRecordsAndLists()
    {
        Fixture f;
        const int book = f.t.addBook(QStringLiteral("满"), QStringLiteral("[ann]"));
        f.addRecord(book);
        // The trigger aborts the delete of the book's row after the password was given.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TRIGGER keep_books BEFORE DELETE ON zhangtao"
                                                " BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        BookEditorWindow editor(f.context);
        QSignalSpy removed(&editor, &BookEditorWindow::bookRemoved);
        show(editor);
        LoginCheck check(QStringLiteral("pw"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&editor, "deleteBookButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        // The database's own error text is shown in the error message.
        QVERIFY(f.prompt.lastText().contains(QStringLiteral("kept")));
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi")), 1);
        QCOMPARE(removed.size(), 0);
        // The grid and the lists keep the book, and bookRemoved did not fire.
        QCOMPARE(gridRows(&editor), QStringList{"满|[ann]"});
        QCOMPARE(entries(&editor, "sourceBook"), QStringList{"满"});
    }

    void transferRefusalsThenMovesTheRecords()
    {
        Fixture f;
        // A name with ' and % checks that it reaches the question text unchanged.
        const int source = f.t.addBook(QStringLiteral("源'%"), QStringLiteral("[bob][ann]"));
        const int target = f.t.addBook(QStringLiteral("目标"), QStringLiteral("[ann]"));
        f.addRecord(source);
        f.addRecord(source);
        f.t.db().execute(
            QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES ('people', '爸爸', ?),"
                           " ('people', '爸爸', ?)"),
            {source, target});
        BookEditorWindow editor(f.context);
        show(editor);
        auto* sourceList = combo(&editor, "sourceBook");
        auto* targetList = combo(&editor, "targetBook");

        // With nothing chosen, a warning names the missing source and puts focus on its list; then
        // the same happens for the target.
        click(&editor, "transferButton");
        QCOMPARE(f.prompt.texts(), QStringList{"请选择源帐套"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(editor.focusWidget(), sourceList);
        f.prompt.clear();
        choose(&editor, "sourceBook", QStringLiteral("源'%"));
        click(&editor, "transferButton");
        QCOMPARE(f.prompt.texts(), QStringList{"请选择目标帐套"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(editor.focusWidget(), targetList);

        choose(&editor, "targetBook", QStringLiteral("目标"));
        const QString question = QStringLiteral("真的要把源帐套【源'%】的数据转移到目标帐套【目标】吗？");
        f.prompt.clear();
        LoginCheck cancel(std::nullopt);
        // No stops before the password.
        f.prompt.queueAnswer(Prompt::Answer::No);
        click(&editor, "transferButton");
        QCOMPARE(f.prompt.texts(), QStringList{question});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(cancel.times(), 0);
        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Yes with no password given fails with 数据转移失败, and both records stay on the source.
        click(&editor, "transferButton");
        QCOMPARE(cancel.prompts, QStringList{"请输入登录密码"});
        QCOMPARE(f.prompt.texts(), (QStringList{question, "数据转移失败"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi WHERE zhangtao = %1").arg(source)), 2);
    }

    void transferWithThePasswordMovesRecordsAndMergesLists()
    {
        Fixture f;
        const int source = f.t.addBook(QStringLiteral("源"), QStringLiteral("[bob][ann]"));
        const int target = f.t.addBook(QStringLiteral("目标"), QStringLiteral("[ann]"));
        f.addRecord(source);
        f.addRecord(target);
        f.t.db().execute(
            QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES ('people', '爸爸', ?),"
                           " ('people', '爸爸', ?), ('people', '妈妈', ?)"),
            {source, target, source});
        BookEditorWindow editor(f.context);
        show(editor);
        choose(&editor, "sourceBook", QStringLiteral("源"));
        choose(&editor, "targetBook", QStringLiteral("目标"));
        LoginCheck check(QStringLiteral("pw"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&editor, "transferButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("数据转移成功"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi WHERE zhangtao = %1").arg(target)), 2);
        // Target keeps its own 爸爸 and gains 妈妈; the copied 爸爸 is not kept twice. The source keeps
        // both of its entries.
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM leibie WHERE zhangtao = %1").arg(target)), 2);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM leibie WHERE zhangtao = %1").arg(source)), 2);
        // Both books stay in the lists.
        QCOMPARE(entries(&editor, "sourceBook"), (QStringList{"[源]", "目标"}));
    }

    void failedTransferLeavesRecordsAndLists()
    {
        Fixture f;
        const int source = f.t.addBook(QStringLiteral("源"), QStringLiteral("[ann]"));
        f.t.addBook(QStringLiteral("目标"), QStringLiteral("[ann]"));
        f.addRecord(source);
        f.t.db().execute(
            QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES ('people', '爸爸', ?)"),
            {source});
        // The trigger aborts copying list entries; afterwards the record and the single list row
        // must be as before.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TRIGGER keep_lists BEFORE INSERT ON leibie"
                                                " BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        BookEditorWindow editor(f.context);
        show(editor);
        choose(&editor, "sourceBook", QStringLiteral("源"));
        choose(&editor, "targetBook", QStringLiteral("目标"));
        LoginCheck check(QStringLiteral("pw"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&editor, "transferButton");
        QCOMPARE(check.times(), 1);
        QVERIFY(f.prompt.lastText().contains(QStringLiteral("kept")));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM shouzhi WHERE zhangtao = %1").arg(source)), 1);
        QCOMPARE(f.count(QStringLiteral("SELECT COUNT(*) FROM leibie")), 1);
    }
};

// QTEST_MAIN is used because the tests build and show real windows.
QTEST_MAIN(BookWindowsTest)
#include "tst_book_windows.moc"
