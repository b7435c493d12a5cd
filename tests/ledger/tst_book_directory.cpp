/*
 * Checks how BookDirectory looks books up by name and id, using book names that contain quotes,
 * brackets, % and _. Each test builds a fresh Fixture. The Fixture opens a TestDatabase and adds
 * five books in a fixed order, so the ids and the order of the listing are known in advance.
 */
#include "TestDatabase.h"
#include "ledger/store/BookDirectory.h"

#include <QTest>

class BookDirectoryTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        TestDatabase t;
        // Declared after t, so the database already exists when the store is built from it;
        // members are initialised in declaration order.
        BookDirectory store{t.db()};
        int quoted = t.addBook(QStringLiteral("it's [a]%_"), QStringLiteral("[o'n_1]"));
        int shared = t.addBook(QStringLiteral("家庭"), QStringLiteral("[boss][o'n_1]"));
        // Differs from quoted only where quoted has a quote, % or _, so a lookup that read _ as a
        // one-character wildcard would match this book.
        int lookalike = t.addBook(QStringLiteral("its [a]x"), QStringLiteral("[o'nx1]"));
        int longer = t.addBook(QStringLiteral("小店"), QStringLiteral("[o'n_12]"));
        int bosses = t.addBook(QStringLiteral("公司"), QStringLiteral("[boss]"));
    };

private slots:
    void idsByName_data()
    {
        QTest::addColumn<QString>("name");
        // An empty expected value means that no book may match the name.
        QTest::addColumn<QString>("expected");

        QTest::newRow("quote, brackets, % and _") << "it's [a]%_"
                                                  << "it's [a]%_";
        // Passes only if bookId ignores the case of the Latin letters.
        QTest::newRow("letter case ignored") << "IT'S [A]%_"
                                             << "it's [a]%_";
        QTest::newRow("no pattern reading") << "it's [a]x%" << QString();
        QTest::newRow("no class reading") << "its [a]_" << QString();
        QTest::newRow("chinese") << "家庭"
                                 << "家庭";
        QTest::newRow("empty") << "" << QString();
    }

    void idsByName()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        Fixture f;
        const int id = f.store.bookId(name);
        // With no match, bookId returns 0, and bookName(0) must then give an empty string.
        if (expected.isEmpty()) {
            QCOMPARE(id, 0);
            QCOMPARE(f.store.bookName(id), QString());
        } else {
            QVERIFY(id > 0);
            QCOMPARE(f.store.bookName(id), expected);
        }
    }

    void unknownIdHasNoName()
    {
        Fixture f;
        QCOMPARE(f.store.bookName(999), QString());
        // Checked after the unknown id, so a miss does not disturb later lookups.
        QCOMPARE(f.store.bookName(f.bosses), QStringLiteral("公司"));
    }

    void everyBookForTheGrids()
    {
        Fixture f;
        // Expects every book in the order it was added, each id paired with its name.
        QCOMPARE(f.store.books(), QList<BookName>({{f.quoted, "it's [a]%_"},
                                                   {f.shared, "家庭"},
                                                   {f.lookalike, "its [a]x"},
                                                   {f.longer, "小店"},
                                                   {f.bosses, "公司"}}));
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(BookDirectoryTest)
#include "tst_book_directory.moc"
