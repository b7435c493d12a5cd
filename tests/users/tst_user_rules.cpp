/*
 * Tests the user store's rules without widgets: rewriting the bracketed name lists in book rows,
 * checks on user and display names, password digests and the default password, and what adding,
 * updating, deleting and renaming users does to those lists. Each test builds its own
 * TestDatabase, which starts with the administrator admin and password 123456, and reads rows
 * directly to compare. Each data-driven slot takes its rows from the _data slot of the same name.
 * The last test makes the database refuse book updates, to see that a failed rewrite leaves the
 * users as they were.
 */
#include "TestDatabase.h"
#include "VisibleBooks.h"
#include "data/PasswordDigest.h"
#include "data/Settings.h"
#include "users/store/PermissionString.h"
#include "users/store/UserStore.h"

#include <QSqlQuery>
#include <QTest>

using NameProblem = UserStore::NameProblem;
using DeleteProblem = UserStore::DeleteProblem;

class UserRulesTest : public QObject
{
    Q_OBJECT

    static QString permissions(TestDatabase& t, int book)
    {
        // Reads the book's stored name list as it stands, so tests compare exactly what was
        // written.
        return t.db().scalar(QStringLiteral("SELECT quanxian FROM zhangtao WHERE id = ?"), {book}).toString();
    }

    static QString storedDigest(TestDatabase& t, const QString& userName)
    {
        // Reads the stored digest itself, not a match result, so its value and length can be
        // compared.
        return t.db()
            .scalar(QStringLiteral("SELECT psw FROM users WHERE username = ?"), {userName})
            .toString();
    }

    static int userCount(TestDatabase& t)
    {
        return t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt();
    }

private slots:
    void replaceEntry_data()
    {
        QTest::addColumn<QString>("permissions");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<QString>("expected");

        // Entries are whole bracketed names: [ann] becomes [anne] and [bob] stays.
        QTest::newRow("owner renamed") << "[ann][bob]"
                                       << "ann"
                                       << "[anne]"
                                       << "[anne][bob]";
        QTest::newRow("grantee removed") << "[bob][ann][carl]"
                                         << "ann"
                                         << ""
                                         << "[bob][carl]";
        // ann matches only the exact entry [ann], not [anna] or [annb]; an empty replacement
        // removes the entry with its brackets.
        QTest::newRow("prefix stays apart") << "[anna][ann][annb]"
                                            << "ann"
                                            << ""
                                            << "[anna][annb]";
        QTest::newRow("longer name stays apart") << "[ann][bob]"
                                                 << "anna"
                                                 << ""
                                                 << "[ann][bob]";
        // Matching ignores letter case and covers every matching entry, so both [Ann] and [ANN]
        // become [Ann].
        QTest::newRow("letters of either case") << "[Ann][x][ANN]"
                                                << "ann"
                                                << "[Ann]"
                                                << "[Ann][x][Ann]";
        // % matches only the entry [%]; [a%] and [ab] stay.
        QTest::newRow("percent is literal") << "[a%][ab][%]"
                                            << "%"
                                            << "[p]"
                                            << "[a%][ab][p]";
        // _ matches only itself, so [axb] stays.
        QTest::newRow("underscore is literal") << "[a_b][axb]"
                                               << "a_b"
                                               << ""
                                               << "[axb]";
        // The quote is matched and written as given, so the replacement [o''x] is stored with both
        // quotes.
        QTest::newRow("quote") << "[o'brien][obrien]"
                               << "o'brien"
                               << "[o''x]"
                               << "[o''x][obrien]";
        QTest::newRow("chinese") << "[张三][李四]"
                                 << "张三"
                                 << "[张三丰]"
                                 << "[张三丰][李四]";
        // Only the entry that is exactly [a] is replaced; [x[a] and [[a] contain it but are other
        // entries.
        QTest::newRow("bracket inside another name") << "[x[a][a][[a]"
                                                     << "a"
                                                     << "[b]"
                                                     << "[x[a][b][[a]";
        // A name holding [ is found as a whole entry: removing x[a leaves [a].
        QTest::newRow("name with a bracket") << "[x[a][a]"
                                             << "x[a"
                                             << ""
                                             << "[a]";
        QTest::newRow("not listed") << "[bob]"
                                    << "ann"
                                    << "[x]"
                                    << "[bob]";
        // An empty string stays empty rather than gaining the replacement.
        QTest::newRow("empty string") << ""
                                      << "ann"
                                      << "[x]"
                                      << "";
    }

    void replaceEntry()
    {
        QFETCH(QString, permissions);
        QFETCH(QString, user);
        QFETCH(QString, replacement);
        QFETCH(QString, expected);
        // A plain string function: no database is involved.
        QCOMPARE(PermissionString::replaceEntry(permissions, user, replacement), expected);
    }

    void checkUser_data()
    {
        QTest::addColumn<int>("who");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("displayName");
        // who 0 checks a new user, who 1 checks ann's own row.
        QTest::addColumn<NameProblem>("expected");

        // who: 0 a new user, 1 ann herself.
        QTest::newRow("fine") << 0 << "carl"
                              << "卡尔" << NameProblem::None;
        QTest::newRow("administrator's display name") << 0 << "carl"
                                                      << "管理员" << NameProblem::AdministratorDisplayName;
        // With both problems present the display name is reported, so that check comes before the
        // empty-name check.
        QTest::newRow("display name before empty name") << 1 << ""
                                                        << "管理员" << NameProblem::AdministratorDisplayName;
        QTest::newRow("empty user name") << 0 << ""
                                         << "卡尔" << NameProblem::EmptyUserName;
        // Only ] is refused in a user name; [ is allowed.
        QTest::newRow("opening bracket allowed") << 0 << "[x"
                                                 << "x" << NameProblem::None;
        QTest::newRow("closing bracket") << 0 << "x]y"
                                         << "x" << NameProblem::BracketInUserName;
        QTest::newRow("taken") << 0 << "ann"
                               << "安" << NameProblem::UserNameTaken;
        // Taken names are compared ignoring case, and admin counts as taken.
        QTest::newRow("taken in another letter case") << 0 << "ANN"
                                                      << "安" << NameProblem::UserNameTaken;
        QTest::newRow("administrator's user name") << 0 << "Admin"
                                                   << "安" << NameProblem::UserNameTaken;
        // For ann herself only her own name is free, in any case; bob's name is still taken.
        QTest::newRow("another user's name, other case") << 1 << "Bob"
                                                         << "安" << NameProblem::UserNameTaken;
        QTest::newRow("own name kept") << 1 << "ann"
                                       << "安娜" << NameProblem::None;
        QTest::newRow("own name in other case") << 1 << "Ann"
                                                << "安" << NameProblem::None;
        QTest::newRow("percent and quote") << 0 << "o'%_"
                                           << "奥" << NameProblem::None;
    }

    void checkUser()
    {
        QFETCH(int, who);
        QFETCH(QString, userName);
        QFETCH(QString, displayName);
        QFETCH(NameProblem, expected);
        TestDatabase t;
        const int ann = t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        t.addUser(QStringLiteral("bob"), QStringLiteral("鲍勃"), QStringLiteral("1"));
        // who 0 passes id 0 for a new user; otherwise ann's id, so her own row is left out of the
        // taken check.
        QCOMPARE(UserStore(t.db()).checkUser(who == 0 ? 0 : ann, userName, displayName), expected);
    }

    void checkAdministratorName_data()
    {
        QTest::addColumn<QString>("userName");
        QTest::addColumn<NameProblem>("expected");
        // The administrator may keep his own name in any case, but not take an ordinary user's.
        QTest::newRow("own name") << "admin" << NameProblem::None;
        QTest::newRow("own name in other case") << "ADMIN" << NameProblem::None;
        QTest::newRow("new name") << "boss" << NameProblem::None;
        QTest::newRow("empty") << "" << NameProblem::EmptyUserName;
        QTest::newRow("opening bracket allowed") << "a[" << NameProblem::None;
        QTest::newRow("closing bracket") << "a]" << NameProblem::BracketInUserName;
        QTest::newRow("an ordinary user's") << "Ann" << NameProblem::UserNameTaken;
    }

    void checkAdministratorName()
    {
        QFETCH(QString, userName);
        QFETCH(NameProblem, expected);
        TestDatabase t;
        t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        QCOMPARE(UserStore(t.db()).checkAdministratorName(userName), expected);
    }

    void addUserStoresDigestOrDefault()
    {
        TestDatabase t;
        // The default password is the setting's, not one built into the program.
        Settings(t.db()).setValue(QStringLiteral("mrMima"), QStringLiteral("默认 pw"));
        UserStore store(t.db());
        QCOMPARE(store.defaultPassword(), QStringLiteral("默认 pw"));
        // An empty password stores the digest of the mrMima setting.
        QVERIFY(store.addUser(QStringLiteral("ann"), QStringLiteral("安"), QString()));
        QVERIFY(store.addUser(QStringLiteral("o'%_"), QStringLiteral("奥"), QStringLiteral("Secret")));
        QCOMPARE(storedDigest(t, QStringLiteral("ann")), passwordDigest(QStringLiteral("默认 pw")));
        QCOMPARE(storedDigest(t, QStringLiteral("o'%_")), passwordDigest(QStringLiteral("Secret")));
        // The stored digest is 32 characters long.
        QCOMPARE(storedDigest(t, QStringLiteral("o'%_")).size(), 32);
        // The typed password is trimmed before matching, so outer blanks do not count.
        QVERIFY(store.passwordMatches(QStringLiteral("ann"), QStringLiteral(" 默认 pw ")));
        // Matching is case-sensitive for the password: secret is not Secret.
        QVERIFY(!store.passwordMatches(QStringLiteral("o'%_"), QStringLiteral("secret")));
        // A wrong user name does not match even with the right password.
        QVERIFY(!store.passwordMatches(QStringLiteral("o'x_"), QStringLiteral("Secret")));
    }

    void ordinaryUsersLeaveOutTheAdministrator()
    {
        TestDatabase t;
        // zed is added before amy, so the order checked below follows the rows and not the names.
        const int zed = t.addUser(QStringLiteral("zed"), QStringLiteral("Z"), QStringLiteral("1"));
        const int amy = t.addUser(QStringLiteral("amy"), QString(), QStringLiteral("1"));
        // Display name set to NULL directly, which addUser would not store.
        t.db().execute(QStringLiteral("UPDATE users SET truename = NULL WHERE id = ?"), {amy});
        const std::vector<UserStore::User> users = UserStore(t.db()).ordinaryUsers();
        QCOMPARE(users.size(), size_t(2));
        QCOMPARE(users[0].id, qint64(zed));
        QCOMPARE(users[0].userName, QStringLiteral("zed"));
        QCOMPARE(users[0].displayName, QStringLiteral("Z"));
        // A user without display name can still be managed.
        QCOMPARE(users[1].userName, QStringLiteral("amy"));
    }

    void renameKeepsEveryGrant()
    {
        TestDatabase t;
        const int ann = t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("old"));
        t.addUser(QStringLiteral("anna"), QStringLiteral("安娜"), QStringLiteral("1"));
        const int owned = t.addBook(QStringLiteral("A"), QStringLiteral("[ann][anna]"));
        // ann sits between other grantees here, so the rewrite must keep the order of the list.
        const int granted = t.addBook(QStringLiteral("B"), QStringLiteral("[bob][anna][ann][carl]"));
        // Only [anna], which the rename must leave alone.
        const int other = t.addBook(QStringLiteral("C"), QStringLiteral("[anna]"));
        QString longString;
        // Forty entries of 8 characters each, [user00] to [user39], make 320 characters before
        // [ann] is added.
        for (int i = 0; i < 40; ++i)
            longString += QStringLiteral("[user%1]").arg(i, 2, 10, QLatin1Char('0'));
        const int wide = t.addBook(QStringLiteral("D"), longString + QStringLiteral("[ann]"));

        UserStore store(t.db());
        // An empty password keeps the old one; the new name carries _, ' and % through the
        // rewrite.
        QVERIFY(store.updateUser(ann, QStringLiteral("ann_o'%"), QStringLiteral("安妮"), QString()));
        QCOMPARE(permissions(t, owned), QStringLiteral("[ann_o'%][anna]"));
        QCOMPARE(permissions(t, granted), QStringLiteral("[bob][anna][ann_o'%][carl]"));
        QCOMPARE(permissions(t, other), QStringLiteral("[anna]"));
        // Longer than the 255 characters of the old column: kept whole.
        QCOMPARE(permissions(t, wide), longString + QStringLiteral("[ann_o'%]"));
        QVERIFY(permissions(t, wide).size() > 255);
        // The renamed user still sees A, B and D, but not C, which only names anna.
        QCOMPARE(visibleBookNames(t.db(), QStringLiteral("ann_o'%")), (QStringList{"A", "B", "D"}));
        // A is the owned book because the new name is its first entry.
        QCOMPARE(store.ownedBookName(QStringLiteral("ann_o'%")), QStringLiteral("A"));
        // The empty password box kept the password.
        QVERIFY(store.passwordMatches(QStringLiteral("ann_o'%"), QStringLiteral("old")));
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT truename FROM users WHERE id = ?"), {ann}).toString(),
                 QStringLiteral("安妮"));

        // Only the case changes; the entry is still rewritten, and the password is trimmed to new.
        QVERIFY(
            store.updateUser(ann, QStringLiteral("Ann"), QStringLiteral("安妮"), QStringLiteral(" new ")));
        QCOMPARE(permissions(t, owned), QStringLiteral("[Ann][anna]"));
        // Looked up as ann though stored as Ann, so the lookup ignores letter case.
        QVERIFY(store.passwordMatches(QStringLiteral("ann"), QStringLiteral("new")));
    }

    void deleteRemovesGrantsOnly()
    {
        TestDatabase t;
        const int ann = t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        t.addUser(QStringLiteral("anna"), QStringLiteral("安娜"), QStringLiteral("1"));
        const int b1 = t.addBook(QStringLiteral("B1"), QStringLiteral("[bob][ann][anna]"));
        const int b2 = t.addBook(QStringLiteral("B2"), QStringLiteral("[anna][ann]"));
        UserStore store(t.db());
        // ann owns no book, since neither list starts with her, so deletion is allowed.
        QCOMPARE(store.deleteProblem(ann, QStringLiteral("admin")), DeleteProblem::None);
        QVERIFY(store.deleteUser(ann, QStringLiteral("admin")));
        QCOMPARE(permissions(t, b1), QStringLiteral("[bob][anna]"));
        QCOMPARE(permissions(t, b2), QStringLiteral("[anna]"));
        QCOMPARE(store.userNames(), (QStringList{"admin", "anna"}));
        // Once deleted, the same id reports Missing.
        QCOMPARE(store.deleteProblem(ann, QStringLiteral("admin")), DeleteProblem::Missing);
    }

    void deleteRefusals_data()
    {
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QString>("loggedIn");
        QTest::addColumn<QString>("books");
        QTest::addColumn<DeleteProblem>("expected");

        QTest::newRow("owner") << "ann"
                               << "admin"
                               << "[ann][bob]" << DeleteProblem::OwnsBook;
        // Ownership ignores letter case: [ANN] as first entry makes ann the owner.
        QTest::newRow("owner in other letter case") << "ann"
                                                    << "admin"
                                                    << "[ANN]" << DeleteProblem::OwnsBook;
        // [anna] comes first, so ann is only a grantee here.
        QTest::newRow("prefix owner is another user") << "ann"
                                                      << "admin"
                                                      << "[anna][ann]" << DeleteProblem::None;
        QTest::newRow("percent owns nothing of others") << "%"
                                                        << "admin"
                                                        << "[ann][%]" << DeleteProblem::None;
        QTest::newRow("percent owner") << "%"
                                       << "admin"
                                       << "[%][ann]" << DeleteProblem::OwnsBook;
        QTest::newRow("underscore owns nothing of others") << "a_n"
                                                           << "admin"
                                                           << "[ann]" << DeleteProblem::None;
        QTest::newRow("quote owner") << "o'b"
                                     << "admin"
                                     << "[o'b]" << DeleteProblem::OwnsBook;
        // The logged-in name is compared ignoring case, so ANN refuses deleting ann.
        QTest::newRow("logged in") << "ann"
                                   << "ANN"
                                   << "" << DeleteProblem::LoggedIn;
        // The administrator's own id is reported as Missing.
        QTest::newRow("administrator") << "admin"
                                       << "nobody"
                                       << "" << DeleteProblem::Missing;
    }

    void deleteRefusals()
    {
        QFETCH(QString, victim);
        QFETCH(QString, loggedIn);
        QFETCH(QString, books);
        QFETCH(DeleteProblem, expected);
        TestDatabase t;
        // One user per name the rows use, each with that name as display name.
        for (const QString& name : {QStringLiteral("ann"), QStringLiteral("anna"), QStringLiteral("%"),
                                    QStringLiteral("a_n"), QStringLiteral("o'b")})
            t.addUser(name, name, QStringLiteral("1"));
        const int book = t.addBook(QStringLiteral("B"), books);
        const qint64 id =
            t.db().scalar(QStringLiteral("SELECT id FROM users WHERE username = ?"), {victim}).toLongLong();
        UserStore store(t.db());
        const int users = userCount(t);
        QCOMPARE(store.deleteProblem(id, loggedIn), expected);
        // deleteUser succeeds exactly when deleteProblem finds nothing.
        QCOMPARE(store.deleteUser(id, loggedIn), expected == DeleteProblem::None);
        QCOMPARE(userCount(t), expected == DeleteProblem::None ? users - 1 : users);
        // A refused delete leaves the book's list exactly as it was.
        if (expected != DeleteProblem::None)
            QCOMPARE(permissions(t, book), books);
    }

    void administratorRenameFollowsGrants()
    {
        TestDatabase t;
        // A user whose name begins with admin, to see the administrator rename leave it alone.
        t.addUser(QStringLiteral("administrator"), QStringLiteral("长名"), QStringLiteral("1"));
        const int mine = t.addBook(QStringLiteral("M"), QStringLiteral("[admin][ann]"));
        const int granted = t.addBook(QStringLiteral("G"), QStringLiteral("[ann][administrator][ADMIN]"));
        UserStore store(t.db());
        // An empty password keeps 123456.
        QVERIFY(store.changeAdministrator(QStringLiteral("boss"), QString()));
        QCOMPARE(store.administratorUserName(), QStringLiteral("boss"));
        QVERIFY(store.passwordMatches(QStringLiteral("boss"), QStringLiteral("123456")));
        QCOMPARE(permissions(t, mine), QStringLiteral("[boss][ann]"));
        // [administrator] is another name and stays; [ADMIN] matches ignoring case and becomes
        // [boss].
        QCOMPARE(permissions(t, granted), QStringLiteral("[ann][administrator][boss]"));

        // Same name with a new password: the list stays as it is.
        QVERIFY(store.changeAdministrator(QStringLiteral("boss"), QStringLiteral("新密码")));
        // BOSS finds boss, so the lookup ignores case, and only the new password matches.
        QVERIFY(store.passwordMatches(QStringLiteral("BOSS"), QStringLiteral("新密码")));
        QVERIFY(!store.passwordMatches(QStringLiteral("boss"), QStringLiteral("123456")));
        QCOMPARE(permissions(t, mine), QStringLiteral("[boss][ann]"));
    }

    void setPassword()
    {
        TestDatabase t;
        t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        UserStore store(t.db());
        // Outer blanks are trimmed before the digest is stored; the inner text is kept.
        QVERIFY(store.setPassword(QStringLiteral("ann"), QStringLiteral("  密码 ")));
        QCOMPARE(storedDigest(t, QStringLiteral("ann")), passwordDigest(QStringLiteral("密码")));
        QCOMPARE(storedDigest(t, QStringLiteral("admin")), passwordDigest(QStringLiteral("123456")));
    }

    void failedRewriteLeavesTheUserUnchanged()
    {
        TestDatabase t;
        const int ann = t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        // The book names both admin and ann, so renaming or deleting either has to update it,
        // which the trigger refuses.
        const int book = t.addBook(QStringLiteral("B"), QStringLiteral("[admin][ann]"));
        // A trigger makes the permission update fail after the user row has changed.
        QVERIFY(t.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON zhangtao "
                                              "BEGIN SELECT RAISE(ABORT, 'refused'); END")));
        UserStore store(t.db());
        // The rename fails, and ann keeps her name, so the change to her row did not stay.
        QVERIFY(!store.updateUser(ann, QStringLiteral("anne"), QStringLiteral("安妮"), QString()));
        QCOMPARE(store.userNames(), (QStringList{"admin", "ann"}));
        // Deleting ann needs her grant removed from the book, so it fails and her row stays.
        QVERIFY(!store.deleteUser(ann, QStringLiteral("admin")));
        QCOMPARE(store.userNames(), (QStringList{"admin", "ann"}));
        // Renaming the administrator needs [admin] rewritten, so it fails and admin keeps his
        // name.
        QVERIFY(!store.changeAdministrator(QStringLiteral("boss"), QString()));
        QCOMPARE(store.administratorUserName(), QStringLiteral("admin"));
        // The book's list is still the original one.
        QCOMPARE(permissions(t, book), QStringLiteral("[admin][ann]"));
    }
};

// Runs the slots with a QCoreApplication, as no widgets are used here.
QTEST_GUILESS_MAIN(UserRulesTest)
#include "tst_user_rules.moc"
