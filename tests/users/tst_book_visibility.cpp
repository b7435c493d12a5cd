/*
 * Checks that the book directory, the ledger page filled at login, opening a book by id and the
 * editor's three combo boxes all answer "who sees this book" the same way, driven from one table
 * of permission strings and users. For each row the fixture adds the user, a book granted only to
 * zz and the book under test. It then logs in through MainWindow and opens the editor from its
 * tool button. A second slot withdraws a grant in the database after login and checks that the
 * page refuses that book and keeps the one it had open.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "VisibleBooks.h"
#include "ledger/LedgerPage.h"
#include "ledger/store/BookDirectory.h"
#include "users/BookEditorWindow.h"

#include <QComboBox>
#include <QToolButton>

// Who may see an account book, asked of every place that lists or opens books: the book
// directory, the selector filled at login, opening a book by id, and the account-book editor's
// lists. One table of permission strings and users holds the rule for all of them.
class BookVisibilityTest : public QObject
{
    Q_OBJECT

    static QStringList comboEntries(QWidget* parent, const char* name)
    {
        QStringList entries;
        // A missing combo box gives an empty list rather than a crash; the QCOMPARE then fails
        // wherever entries were expected.
        const auto* box = parent->findChild<QComboBox*>(QString::fromUtf8(name));
        for (int i = 0; box && i < box->count(); ++i)
            entries.append(box->itemText(i));
        return entries;
    }

private slots:
    // Names match whole bracketed entries, ignoring case. % and _ stand only for themselves, and
    // an entry may itself contain "[", as in "[x[a]". A prefix, a suffix or an inner part of an
    // entry never counts.
    void eachEntryPointFollowsOneRule_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("visible");

        QTest::newRow("owner") << "[u]"
                               << "u" << true;
        QTest::newRow("grantee") << "[o][u]"
                                 << "u" << true;
        QTest::newRow("letter case ignored") << "[U]"
                                             << "u" << true;
        QTest::newRow("quote") << "[o'brien]"
                               << "o'brien" << true;
        QTest::newRow("percent matches itself") << "[%]"
                                                << "%" << true;
        QTest::newRow("percent is no wildcard") << "[abc]"
                                                << "%" << false;
        QTest::newRow("underscore matches itself") << "[a_b]"
                                                   << "a_b" << true;
        QTest::newRow("underscore is no wildcard") << "[axb]"
                                                   << "a_b" << false;
        QTest::newRow("bracket in the name") << "[o][x[a]"
                                             << "x[a" << true;
        QTest::newRow("end of another entry") << "[x[a]"
                                              << "a" << false;
        QTest::newRow("prefix of an entry") << "[ann]"
                                            << "an" << false;
        QTest::newRow("inside an entry") << "[ann]"
                                         << "nn" << false;
        QTest::newRow("no grants") << ""
                                   << "u" << false;
    }

    void eachEntryPointFollowsOneRule()
    {
        QFETCH(QString, permissions);
        QFETCH(QString, user);
        QFETCH(bool, visible);
        AppFixture f;
        f.t.addUser(user, QStringLiteral("用户"), QStringLiteral("pw"));
        // The book granted to zz is never visible to the row's user, so each entry point has to
        // filter rather than list every book.
        const int other = f.t.addBook(QStringLiteral("他人的"), QStringLiteral("[zz]"));
        const int book = f.t.addBook(QStringLiteral("帐"), permissions);
        const QStringList expected = visible ? QStringList{"帐"} : QStringList{};

        const BookDirectory directory(f.t.db());
        QCOMPARE(visibleBookNames(f.t.db(), user), expected);
        QCOMPARE(directory.isVisible(book, user), visible);
        QVERIFY(!directory.isVisible(other, user));

        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, user, QStringLiteral("pw")));
        auto* page = window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
        QCOMPARE(page->bookNames(), expected);
        // Login opens the first visible book; with none visible, activeBookId stays 0.
        QCOMPARE(page->activeBookId(), visible ? book : 0);
        // openBook refuses an id the user cannot see, even when asked for it directly by id.
        QVERIFY(!page->openBook(other));

        QTest::mouseClick(window.findChild<QToolButton*>(QStringLiteral("editBooksButton")), Qt::LeftButton);
        auto* editor = window.findChild<BookEditorWindow*>(QStringLiteral("bookEditorWindow"));
        QVERIFY(editor && editor->isVisible());
        // All three editor lists follow the same rule as the directory.
        for (const char* list : {"currentBook", "sourceBook", "targetBook"})
            QCOMPARE(comboEntries(editor, list), expected);
        editor->close();
    }

    void aGrantWithdrawnAfterLoginClosesTheBook()
    {
        AppFixture f;
        f.t.addUser(QStringLiteral("u"), QStringLiteral("用户"), QStringLiteral("pw"));
        const int first = f.t.addBook(QStringLiteral("甲"), QStringLiteral("[u]"));
        const int second = f.t.addBook(QStringLiteral("乙"), QStringLiteral("[o][u]"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("u"), QStringLiteral("pw")));
        auto* page = window.findChild<LedgerPage*>(QStringLiteral("ledgerPage"));
        QCOMPARE(page->bookNames(), (QStringList{"甲", "乙"}));
        // The grant is withdrawn after the page built its list; openBook checks the database at
        // the time of the call, so it refuses, and 甲 stays open.
        QVERIFY(
            f.t.db().execute(QStringLiteral("UPDATE zhangtao SET quanxian = '[o]' WHERE id = ?"), {second}));
        QVERIFY(!page->openBook(second));
        QCOMPARE(page->activeBookId(), first);
    }
};

// QTEST_MAIN is used because the tests build real windows.
QTEST_MAIN(BookVisibilityTest)
#include "tst_book_visibility.moc"
