/*
 * Runs BookStore against a TestDatabase and checks the raw rows with SQL after each step. The
 * steps are building and parsing bracketed permission strings, adding, editing and naming books,
 * listing other users, and deleting and transferring books. The static helpers read the zhangtao,
 * shouzhi and leibie tables directly and in id order, so each comparison also fixes the order in
 * which rows were written or kept. Every slot makes its own TestDatabase, and checks that name id
 * 1 rely on the first book added there getting that id. Failure cases add triggers that
 * RAISE(ABORT) partway through a call, to prove that a refused step leaves every table as it was.
 */
#include "TestDatabase.h"
#include "VisibleBooks.h"
#include "users/store/BookStore.h"

#include <QSqlQuery>
#include <QTest>

// The account books' rules against a real database: permission strings, who owns and who sees a
// book, the current book, and deleting and transferring all or nothing.
class BookStoreTest : public QObject
{
    Q_OBJECT

    static QStringList names(const std::vector<BookStore::Book>& books)
    {
        // The vector's order is kept, so comparisons check the order ownedBooks returns and not
        // just which books it returns.
        QStringList result;
        for (const BookStore::Book& book : books)
            result.append(book.name);
        return result;
    }

    static QString permissions(TestDatabase& t, qint64 book)
    {
        // Reads the stored quanxian text directly, without BookStore, so tests see exactly what
        // was written to the row.
        return t.db().scalar(QStringLiteral("SELECT quanxian FROM zhangtao WHERE id = ?"), {book}).toString();
    }

    static void addRecord(TestDatabase& t, qint64 book, const QString& item)
    {
        // A failing QVERIFY returns only from this helper and marks the test failed; the caller
        // goes on. Only the item and the book vary between calls, so records() can tell the rows
        // apart.
        QVERIFY(t.db().execute(
            QStringLiteral("INSERT INTO shouzhi(szflag, datee, xiang, jine, shuliang, zjia, zhangtao)"
                           " VALUES ('-', '2024-03-15', ?, 2, 1, 2, ?)"),
            {item, book}));
    }

    static void addListEntry(TestDatabase& t, qint64 book, const QString& key, const QString& value)
    {
        // level1 and level2 come back from lists() as the key and the value in its
        // "book:key=value" form.
        QVERIFY(
            t.db().execute(QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)"),
                           {key, value, book}));
    }

    // "book:item" of every record, by id.
    static QStringList records(TestDatabase& t)
    {
        QStringList result;
        // Ordering by id shows a moved record keeping its place while only its book part changes.
        QSqlQuery q = t.db().query(QStringLiteral("SELECT zhangtao, xiang FROM shouzhi ORDER BY id"));
        while (q.next())
            result.append(q.value(0).toString() + QLatin1Char(':') + q.value(1).toString());
        return result;
    }

    // "book:key=value" of every lookup-list entry, by id.
    static QStringList lists(TestDatabase& t)
    {
        QStringList result;
        // Ordering by id shows where rows land: entries copied by a transfer come after every row
        // that was already there.
        QSqlQuery q = t.db().query(QStringLiteral("SELECT zhangtao, level1, level2 FROM leibie ORDER BY id"));
        while (q.next()) {
            result.append(q.value(0).toString() + QLatin1Char(':') + q.value(1).toString() +
                          QLatin1Char('=') + q.value(2).toString());
        }
        return result;
    }

    static int count(TestDatabase& t, const char* table)
    {
        // The table name is spliced in with arg rather than bound, because a placeholder cannot
        // stand for a table; callers pass only literal names.
        return t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

private slots:
    // The rows fix the format: each name is in brackets, the owner comes first, and the grants
    // follow in the order given. An owner repeated among the grants in another case ("ANN") is
    // dropped. Grants repeated in different cases keep their first spelling. Quotes, semicolons, %
    // and _ pass through unchanged.
    void permissionStringPutsTheOwnerFirst_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QStringList>("grants");
        QTest::addColumn<QString>("expected");
        QTest::newRow("alone") << "ann" << QStringList{} << "[ann]";
        QTest::newRow("in list order") << "ann" << QStringList{"carl", "bob"} << "[ann][carl][bob]";
        QTest::newRow("owner among grants")
            << "ann" << QStringList{"bob", "ANN", "carl"} << "[ann][bob][carl]";
        QTest::newRow("listed once") << "ann" << QStringList{"bob", "Bob", "bob"} << "[ann][bob]";
        QTest::newRow("blanks and quotes") << "o'%_" << QStringList{"b ob", "x;\""} << "[o'%_][b ob][x;\"]";
    }

    void permissionStringPutsTheOwnerFirst()
    {
        QFETCH(QString, owner);
        QFETCH(QStringList, grants);
        QFETCH(QString, expected);
        // permissionString is static, so this check needs no database.
        QCOMPARE(BookStore::permissionString(owner, grants), expected);
    }

    // grants() drops the first entry, which is the owner. It trims blanks at the ends of each name
    // but keeps inner ones, as in "b ob". Entries that end up empty are dropped, and an empty
    // string yields no grants.
    void grantsAreTheEntriesAfterTheOwner_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("three") << "[ann][bob][carl]" << QStringList{"bob", "carl"};
        QTest::newRow("owner only") << "[ann]" << QStringList{};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("blanks inside a name") << "[ann][b ob][ carl ]" << QStringList{"b ob", "carl"};
        QTest::newRow("pattern characters") << "[ann][o'%_][x;\"]" << QStringList{"o'%_", "x;\""};
        QTest::newRow("empty entry") << "[ann][][bob]" << QStringList{"bob"};
    }

    void grantsAreTheEntriesAfterTheOwner()
    {
        QFETCH(QString, permissions);
        QFETCH(QStringList, expected);
        QCOMPARE(BookStore::grants(permissions), expected);
    }

    // The body adds 家庭 (ann, granted to bob and carl), 公司 (bob, granted to ann), a_n's (anna) and
    // o'%_ (owned by "%"). The rows show that matching ignores case, that seeing a book does not
    // make a user its owner (carl), and that % and _ in a user name match only themselves. For
    // example, "a_n" sees nothing, though as a LIKE pattern it would match ann. "anna" does not
    // see ann's books.
    void ownerAndGrantedUsersSeeTheBookOnlyTheOwnerOwnsIt_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("visible");
        QTest::addColumn<QStringList>("owned");
        QTest::newRow("ann") << "ann" << QStringList{"家庭", "公司"} << QStringList{"家庭"};
        QTest::newRow("ANN, other case") << "ANN" << QStringList{"家庭", "公司"} << QStringList{"家庭"};
        QTest::newRow("bob") << "bob" << QStringList{"家庭", "公司"} << QStringList{"公司"};
        QTest::newRow("carl") << "carl" << QStringList{"家庭"} << QStringList{};
        QTest::newRow("anna, ann's prefix") << "anna" << QStringList{"a_n's"} << QStringList{"a_n's"};
        QTest::newRow("a_n, no pattern") << "a_n" << QStringList{} << QStringList{};
        QTest::newRow("%") << "%" << QStringList{"o'%_"} << QStringList{"o'%_"};
        QTest::newRow("dave, none") << "dave" << QStringList{} << QStringList{};
    }

    void ownerAndGrantedUsersSeeTheBookOnlyTheOwnerOwnsIt()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, visible);
        QFETCH(QStringList, owned);
        TestDatabase t;
        BookStore store(t.db());
        // addBook returns the new row's id, and a positive value means it was stored.
        QVERIFY(store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {"bob", "carl"}) > 0);
        QVERIFY(store.addBook(QStringLiteral("公司"), QStringLiteral("bob"), {"ann"}) > 0);
        QVERIFY(store.addBook(QStringLiteral("a_n's"), QStringLiteral("anna"), {}) > 0);
        QVERIFY(store.addBook(QStringLiteral("o'%_"), QStringLiteral("%"), {}) > 0);
        // The first book added here has id 1; its string puts the owner first and keeps the grants
        // in the order given.
        QCOMPARE(permissions(t, 1), QStringLiteral("[ann][bob][carl]"));
        QCOMPARE(visibleBookNames(t.db(), user), visible);
        QCOMPARE(names(store.ownedBooks(user)), owned);
    }

    void ownedBooksCarryTheirRowAsStored()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 id = store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {"bob"});
        // field1 is changed behind the store's back, so the checks below show that ownedBooks
        // reads the row as stored, not what addBook wrote.
        t.db().execute(QStringLiteral("UPDATE zhangtao SET field1 = 'x' WHERE id = ?"), {id});
        const std::vector<BookStore::Book> books = store.ownedBooks(QStringLiteral("ann"));
        QCOMPARE(books.size(), std::size_t(1));
        QCOMPARE(books[0].id, id);
        QCOMPARE(books[0].name, QStringLiteral("家庭"));
        QCOMPARE(books[0].permissions, QStringLiteral("[ann][bob]"));
        QCOMPARE(books[0].field1, QStringLiteral("x"));
    }

    void editingKeepsTheOwnerFirst()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 id = store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {"bob", "carl"});
        // New grants replace the old ones entirely: bob goes, dave is added, and ann stays first.
        QVERIFY(store.updateBook(id, QStringLiteral("家"), QStringLiteral("ann"), {"carl", "dave"}));
        QCOMPARE(permissions(t, id), QStringLiteral("[ann][carl][dave]"));
        // With no grants, the string shrinks to the owner's entry alone.
        QVERIFY(store.updateBook(id, QStringLiteral("家"), QStringLiteral("ann"), {}));
        QCOMPARE(permissions(t, id), QStringLiteral("[ann]"));
        // BookDirectory, a separate reader, finds the book under its new name and no longer under
        // the old one, for which bookId gives 0. Its result is widened to qint64 to match
        // addBook's id.
        QCOMPARE(qint64(BookDirectory(t.db()).bookId(QStringLiteral("家"))), id);
        QCOMPARE(BookDirectory(t.db()).bookId(QStringLiteral("家庭")), 0);
    }

    void longPermissionStringIsStoredWhole()
    {
        TestDatabase t;
        BookStore store(t.db());
        QStringList grants;
        // Forty "userN" grants, each of seven or eight characters plus brackets, push the string
        // past 255 characters; the size check below makes sure of that.
        for (int n = 0; n < 40; ++n)
            grants.append(QStringLiteral("user%1").arg(n));
        const qint64 id = store.addBook(QStringLiteral("大"), QStringLiteral("ann"), grants);
        const QString expected = BookStore::permissionString(QStringLiteral("ann"), grants);
        QVERIFY(expected.size() > 255);
        QCOMPARE(permissions(t, id), expected);
        // user39 is the last entry, so a string cut short would lose it first, and the visibility
        // check would fail.
        QCOMPARE(visibleBookNames(t.db(), QStringLiteral("user39")), QStringList{"大"});
    }

    void namesCompareWithoutLetterCase()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 home = store.addBook(QStringLiteral("Home"), QStringLiteral("ann"), {});
        const qint64 quoted = store.addBook(QStringLiteral("o'%_"), QStringLiteral("ann"), {});
        QVERIFY(store.nameExists(QStringLiteral("home")));
        QVERIFY(store.nameExists(QStringLiteral("HOME")));
        // The second argument leaves that book's own row out of the check, so a book being renamed
        // does not clash with itself. Leaving out a different book still finds Home.
        QVERIFY(!store.nameExists(QStringLiteral("home"), home));
        QVERIFY(store.nameExists(QStringLiteral("home"), quoted));
        QVERIFY(store.nameExists(QStringLiteral("o'%_")));
        // % and _ are matched literally, so o'x_, % and Hom_ match no stored name.
        QVERIFY(!store.nameExists(QStringLiteral("o'x_")));
        QVERIFY(!store.nameExists(QStringLiteral("%")));
        QVERIFY(!store.nameExists(QStringLiteral("Hom_")));
    }

    void otherUsersLeaveOutTheCurrentOne()
    {
        TestDatabase t;
        t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        // A user name and display name that contain "|" show that userName is kept apart from the
        // caption and not split back out of it.
        t.addUser(QStringLiteral("b|x"), QStringLiteral("博|士"), QStringLiteral("1"));
        QStringList captions;
        QStringList userNames;
        // The current user, given in another case ("ANN"), is still left out. admin is present
        // without being added here.
        for (const BookStore::OtherUser& user : BookStore(t.db()).otherUsers(QStringLiteral("ANN"))) {
            captions.append(user.caption);
            userNames.append(user.userName);
        }
        // Each caption is the display name, then "|", then the user name. Splitting "博|士|b|x" at
        // "|" could not recover "b|x", which is why userName comes separately.
        QCOMPARE(captions, (QStringList{"管理员|admin", "博|士|b|x"}));
        QCOMPARE(userNames, (QStringList{"admin", "b|x"}));
    }

    void deletingTakesTheRecordsAndKeepsListsAndBudgets()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 home = store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {});
        const qint64 work = store.addBook(QStringLiteral("公司"), QStringLiteral("ann"), {});
        addRecord(t, home, QStringLiteral("米"));
        addRecord(t, work, QStringLiteral("纸"));
        addRecord(t, home, QStringLiteral("油"));
        addListEntry(t, home, QStringLiteral("people"), QStringLiteral("爸爸"));
        // A yusuanbiao row for home is added to show that deleting the book leaves it in place.
        QVERIFY(t.db().execute(
            QStringLiteral(
                "INSERT INTO yusuanbiao(zhangtao, iyear, imonth, ysjine) VALUES (?, 2024, 3, 100)"),
            {home}));
        QVERIFY(store.hasRecords(home));
        QVERIFY(store.hasRecords(work));

        // deleteBook removes the book's row and its shouzhi records only; the leibie entry and the
        // yusuanbiao row keep the deleted id.
        QVERIFY(store.deleteBook(home));
        QCOMPARE(BookDirectory(t.db()).bookId(QStringLiteral("家庭")), 0);
        // The other book's record is untouched, and ordering by id keeps it alone.
        QCOMPARE(records(t), QStringList{QStringLiteral("%1:纸").arg(work)});
        QVERIFY(!store.hasRecords(home));
        QCOMPARE(lists(t), QStringList{QStringLiteral("%1:people=爸爸").arg(home)});
        QCOMPARE(count(t, "yusuanbiao"), 1);

        // A book without records goes just as well.
        const qint64 empty = store.addBook(QStringLiteral("空"), QStringLiteral("ann"), {});
        // A book with no records deletes the same way, so removing zero records does not count as
        // a failure.
        QVERIFY(!store.hasRecords(empty));
        QVERIFY(store.deleteBook(empty));
        QCOMPARE(names(store.ownedBooks(QStringLiteral("ann"))), QStringList{"公司"});
    }

    void failedDeleteChangesNothing()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 home = store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {});
        addRecord(t, home, QStringLiteral("米"));
        // The records go first; the book's row then refuses to go.
        QVERIFY(t.db().execute(QStringLiteral("CREATE TRIGGER keep_books BEFORE DELETE ON zhangtao"
                                              " BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        // The trigger aborts the book's own delete after its records were taken within the same
        // call, and deleteBook reports false.
        QVERIFY(!store.deleteBook(home));
        // The database's error text reaches lastError, so a caller can show the reason.
        QVERIFY(t.db().lastError().contains(QStringLiteral("kept")));
        // The record is back, so the record delete and the book delete succeed or fail together.
        QCOMPARE(records(t), QStringList{QStringLiteral("%1:米").arg(home)});
        QCOMPARE(qint64(BookDirectory(t.db()).bookId(QStringLiteral("家庭"))), home);
    }

    void transferMovesRecordsAndMergesLists()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 source = store.addBook(QStringLiteral("源"), QStringLiteral("ann"), {});
        // target belongs to bob and is only granted to ann; the transfer needs no ownership of the
        // target to succeed.
        const qint64 target = store.addBook(QStringLiteral("目标"), QStringLiteral("bob"), {"ann"});
        const qint64 other = store.addBook(QStringLiteral("其他"), QStringLiteral("ann"), {});
        addRecord(t, source, QStringLiteral("米"));
        addRecord(t, target, QStringLiteral("纸"));
        addRecord(t, source, QStringLiteral("油"));
        addRecord(t, other, QStringLiteral("书"));
        addListEntry(t, source, QStringLiteral("people"), QStringLiteral("爸爸"));
        addListEntry(t, source, QStringLiteral("leibie"), QStringLiteral("食品"));
        addListEntry(t, target, QStringLiteral("people"), QStringLiteral("爸爸"));
        addListEntry(t, target, QStringLiteral("people"), QStringLiteral("妈妈"));
        // Repeated inside one book before the transfer, and in a book the transfer does not touch.
        addListEntry(t, target, QStringLiteral("people"), QStringLiteral("妈妈"));
        addListEntry(t, other, QStringLiteral("fangshi"), QStringLiteral("现金"));
        addListEntry(t, other, QStringLiteral("fangshi"), QStringLiteral("现金"));

        // Done is one of TransferResult's values; this file also meets BookMissing and Failed.
        QCOMPARE(store.transferRecords(source, target), BookStore::TransferResult::Done);
        const QString s = QString::number(source);
        const QString g = QString::number(target);
        const QString o = QString::number(other);
        // Records keep their id order and only their book changes; other's record stays on other.
        QCOMPARE(records(t), (QStringList{g + ":米", g + ":纸", g + ":油", o + ":书"}));
        // Source entries stay. Afterwards leibie holds one row per book, key and value, and keeps
        // the earliest: the copy of 爸爸 into target goes, and so do target's second 妈妈 and other's
        // second 现金, though other took no part. Only 食品, which is new to target, remains at the
        // end.
        QCOMPARE(lists(t), (QStringList{s + ":people=爸爸", s + ":leibie=食品", g + ":people=爸爸",
                                        g + ":people=妈妈", o + ":fangshi=现金", g + ":leibie=食品"}));
        QVERIFY(!store.hasRecords(source));
        // The source book itself survives a transfer; only its records are gone.
        QCOMPARE(qint64(BookDirectory(t.db()).bookId(QStringLiteral("源"))), source);
    }

    void transferIntoTheSameBookDoublesNothing()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 book = store.addBook(QStringLiteral("家庭"), QStringLiteral("ann"), {});
        addRecord(t, book, QStringLiteral("米"));
        addListEntry(t, book, QStringLiteral("people"), QStringLiteral("爸爸"));
        addListEntry(t, book, QStringLiteral("leibie"), QStringLiteral("食品"));
        // A transfer into the same book must still return Done and leave one copy of each record
        // and list entry.
        QCOMPARE(store.transferRecords(book, book), BookStore::TransferResult::Done);
        const QString b = QString::number(book);
        QCOMPARE(records(t), QStringList{b + ":米"});
        QCOMPARE(lists(t), (QStringList{b + ":people=爸爸", b + ":leibie=食品"}));
    }

    void transferWithABookDeletedMeanwhileChangesNothing_data()
    {
        QTest::addColumn<bool>("sourceGone");
        QTest::newRow("source deleted") << true;
        QTest::newRow("target deleted") << false;
    }

    void transferWithABookDeletedMeanwhileChangesNothing()
    {
        QFETCH(bool, sourceGone);
        TestDatabase t;
        BookStore store(t.db());
        const qint64 source = store.addBook(QStringLiteral("源"), QStringLiteral("ann"), {});
        const qint64 target = store.addBook(QStringLiteral("目标"), QStringLiteral("ann"), {});
        addRecord(t, source, QStringLiteral("米"));
        addRecord(t, target, QStringLiteral("纸"));
        addListEntry(t, source, QStringLiteral("people"), QStringLiteral("爸爸"));
        // Another run of the program deleted the book's row after the window listed it.
        QVERIFY(t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE id = ?"),
                               {sourceGone ? source : target}));
        const QStringList recordsBefore = records(t);
        const QStringList listsBefore = lists(t);
        // The missing book is found before anything moves: BookMissing comes back, and the records
        // and lists match the snapshot.
        QCOMPARE(store.transferRecords(source, target), BookStore::TransferResult::BookMissing);
        QCOMPARE(records(t), recordsBefore);
        QCOMPARE(lists(t), listsBefore);
        // The early return also leaves no transaction open on the connection.
        QVERIFY(!t.db().inTransaction());
    }

    void writesToABookDeletedMeanwhileFail()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 kept = store.addBook(QStringLiteral("留"), QStringLiteral("ann"), {});
        const qint64 gone = store.addBook(QStringLiteral("去"), QStringLiteral("ann"), {});
        addRecord(t, kept, QStringLiteral("米"));
        QVERIFY(t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE id = ?"), {gone}));

        // Editing a book whose row is gone returns false instead of quietly updating nothing, and
        // the store sets its own message in lastError.
        QVERIFY(
            !store.updateBook(gone, QStringLiteral("新"), QStringLiteral("ann"), {QStringLiteral("bob")}));
        QCOMPARE(t.db().lastError(), QStringLiteral("该帐套已被删除"));
        // Deleting the vanished book fails with the same message.
        QVERIFY(!store.deleteBook(gone));
        QCOMPARE(t.db().lastError(), QStringLiteral("该帐套已被删除"));
        // The remaining book, its permissions and its record are untouched by both failed writes.
        QCOMPARE(names(store.ownedBooks(QStringLiteral("ann"))), QStringList{"留"});
        QCOMPARE(permissions(t, kept), QStringLiteral("[ann]"));
        QCOMPARE(records(t), QStringList{QStringLiteral("%1:米").arg(kept)});
    }

    void failedTransferChangesNothing()
    {
        TestDatabase t;
        BookStore store(t.db());
        const qint64 source = store.addBook(QStringLiteral("源"), QStringLiteral("ann"), {});
        const qint64 target = store.addBook(QStringLiteral("目标"), QStringLiteral("ann"), {});
        addRecord(t, source, QStringLiteral("米"));
        addListEntry(t, source, QStringLiteral("people"), QStringLiteral("爸爸"));
        addListEntry(t, target, QStringLiteral("people"), QStringLiteral("妈妈"));
        addListEntry(t, target, QStringLiteral("people"), QStringLiteral("妈妈"));
        const QStringList recordsBefore = records(t);
        const QStringList listsBefore = lists(t);
        // The records have moved and the lists are copied when the clean-up is refused.
        QVERIFY(t.db().execute(QStringLiteral("CREATE TRIGGER keep_lists BEFORE DELETE ON leibie"
                                              " BEGIN SELECT RAISE(ABORT, 'kept'); END")));
        // The abort in the clean-up gives Failed and undoes the moves and copies made before it.
        // The snapshot therefore still shows target's duplicate 妈妈, which the clean-up would have
        // removed.
        QCOMPARE(store.transferRecords(source, target), BookStore::TransferResult::Failed);
        QCOMPARE(records(t), recordsBefore);
        QCOMPARE(lists(t), listsBefore);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, since BookStore needs no widgets.
QTEST_GUILESS_MAIN(BookStoreTest)
#include "tst_book_store.moc"
