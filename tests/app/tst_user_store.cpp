/*
 * Tests UserStore lookups and writes against a TestDatabase that each test builds afresh, so no
 * rows carry over from one test to the next. A user is found by name and password digest. The name
 * matches without regard to case, but quotes, percent signs and underscores must match only
 * themselves. The tests also cover the administrator's name, the list of user names, the current
 * book id, and writes that must fail once the user's row has been deleted underneath an existing
 * UserStore. The data-driven tests pair a _data slot that fills a table with a slot that QFETCHes
 * one row per run.
 */
#include "TestDatabase.h"
#include "data/PasswordDigest.h"
#include "users/store/UserStore.h"

#include <QTest>

class UserStoreTest : public QObject
{
    Q_OBJECT
private slots:
    // An empty expectedUser means the lookup must return no user; every other row names the stored
    // spelling that must come back, whatever case was typed.
    void findsUserByNameIgnoringCase_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expectedUser");

        QTest::newRow("exact") << "Alice"
                               << "pw1"
                               << "Alice";
        QTest::newRow("other case") << "aLICE"
                                    << "pw1"
                                    << "Alice";
        // The name matches Alice in another case, but the password belongs to no one, so matching
        // the name alone must not be enough.
        QTest::newRow("wrong password") << "alice"
                                        << "pw2"
                                        << "";
        QTest::newRow("unknown user") << "bob"
                                      << "pw1"
                                      << "";
        QTest::newRow("quote") << "o'brien"
                               << "x"
                               << "O'Brien";
        // These two rows require % and _ to be compared literally: "a_ice" must not reach Alice,
        // and "%" must not reach any user.
        QTest::newRow("percent is no wildcard") << "%"
                                                << "x"
                                                << "";
        QTest::newRow("underscore is no wildcard") << "a_ice"
                                                   << "pw1"
                                                   << "";
        QTest::newRow("chinese") << "张三"
                                 << "密码"
                                 << "张三";
        // nopw is stored with a null QString password, so this row expects the digest of a typed
        // empty password to match it.
        QTest::newRow("empty password") << "nopw"
                                        << ""
                                        << "nopw";
    }

    void findsUserByNameIgnoringCase()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, password);
        QFETCH(QString, expectedUser);
        // The fresh database already holds an admin user (see identityCarriesDisplayName), so the
        // four users below are added next to it.
        TestDatabase t;
        t.addUser(QStringLiteral("Alice"), QStringLiteral("爱丽丝"), QStringLiteral("pw1"));
        t.addUser(QStringLiteral("O'Brien"), QStringLiteral("奥布莱恩"), QStringLiteral("x"));
        t.addUser(QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("密码"));
        t.addUser(QStringLiteral("nopw"), QStringLiteral("无密码"), QString());

        const auto user = UserStore(t.db()).findUser(typedName, passwordDigest(password));
        // Presence is checked first, and the name only when a user came back, because
        // dereferencing an empty result is not allowed.
        QCOMPARE(user.has_value(), !expectedUser.isEmpty());
        if (user)
            QCOMPARE(user->userName, expectedUser);
    }

    // The admin account exists without being added here; it is looked up in upper case and must
    // bring back both its stored userName and its displayName.
    void identityCarriesDisplayName()
    {
        TestDatabase t;
        const auto admin =
            UserStore(t.db()).findUser(QStringLiteral("ADMIN"), passwordDigest(QStringLiteral("123456")));
        QVERIFY(admin);
        QCOMPARE(admin->userName, QStringLiteral("admin"));
        QCOMPARE(admin->displayName, QStringLiteral("管理员"));
    }

    void administratorAndUserNames()
    {
        TestDatabase t;
        // The store is built before the two users are added, and the test expects later calls to
        // see them; userNames keeps insertion order, not alphabetical order.
        UserStore store(t.db());
        QCOMPARE(store.administratorUserName(), QStringLiteral("admin"));
        t.addUser(QStringLiteral("zed"), QStringLiteral("Z"), QStringLiteral("1"));
        t.addUser(QStringLiteral("amy"), QStringLiteral("A"), QStringLiteral("1"));
        QCOMPARE(store.userNames(), (QStringList{"admin", "zed", "amy"}));

        // Removing the row whose truename is 管理员 leaves administratorUserName empty rather than
        // falling back to another user.
        t.db().execute(QStringLiteral("DELETE FROM users WHERE truename = '管理员'"));
        QCOMPARE(store.administratorUserName(), QString());
    }

    void currentBook_data()
    {
        QTest::addColumn<int>("currentBook");
        QTest::addColumn<int>("expected");
        QTest::newRow("existing book") << 2 << 2;
        QTest::newRow("no book") << 0 << 0;
        // A current book id that names no existing book reads back as 0, the same as having no
        // book.
        QTest::newRow("deleted book") << 99 << 0;
    }

    void currentBook()
    {
        QFETCH(int, currentBook);
        QFETCH(int, expected);
        TestDatabase t;
        t.addBook(QStringLiteral("家庭"), QStringLiteral("[lee]"));
        t.addBook(QStringLiteral("公司"), QStringLiteral("[lee]"));
        // The fourth argument of addUser sets the stored current book; the "existing book" row
        // relies on the two books taking ids 1 and 2.
        t.addUser(QStringLiteral("lee"), QStringLiteral("李"), QStringLiteral("1"), currentBook);
        QCOMPARE(UserStore(t.db()).currentBookId(QStringLiteral("LEE")), expected);
    }

    void writesToAUserDeletedMeanwhileFail_data()
    {
        QTest::addColumn<QString>("write");
        QTest::newRow("password") << "setPassword";
        QTest::newRow("current book") << "setCurrentBook";
        QTest::newRow("names") << "updateUser";
    }

    void writesToAUserDeletedMeanwhileFail()
    {
        QFETCH(QString, write);
        TestDatabase t;
        // The book's quanxian lists lee; the check at the end requires a failed write to leave
        // that text untouched.
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin][lee]"));
        const qint64 id = t.addUser(QStringLiteral("lee"), QStringLiteral("李"), QStringLiteral("1"));
        // The store exists before the row is deleted, so each write targets a user that the
        // program had already seen.
        UserStore store(t.db());
        // Another run of the program deleted him after this one read his row.
        QVERIFY(t.db().execute(QStringLiteral("DELETE FROM users WHERE id = ?"), {id}));

        // Starting from true means the check below passes only if the chosen call itself returns
        // false.
        bool written = true;
        if (write == QLatin1String("setPassword"))
            written = store.setPassword(QStringLiteral("lee"), QStringLiteral("2"));
        else if (write == QLatin1String("setCurrentBook"))
            written = store.setCurrentBook(QStringLiteral("lee"), book);
        else
            written = store.updateUser(id, QStringLiteral("leo"), QStringLiteral("李"), QStringLiteral("2"));
        QVERIFY(!written);
        // The failure is reported through the Database's lastError, with this exact message.
        QCOMPARE(t.db().lastError(), QStringLiteral("该用户已被删除"));
        QCOMPARE(store.userNames(), QStringList{"admin"});
        QCOMPARE(t.column(QStringLiteral("SELECT quanxian FROM zhangtao")), QStringList{"[admin][lee]"});
        // A failed write must not leave a transaction open on the connection.
        QVERIFY(!t.db().inTransaction());
    }
};

QTEST_GUILESS_MAIN(UserStoreTest)
#include "tst_user_store.moc"
