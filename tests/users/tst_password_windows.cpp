/*
 * Tests the window that asks the logged-in user's password again and the window where users change
 * their own password, both built on a UsersFixture whose database, session and prompt they read.
 * The session is set by hand to name the user, ModalAnswer acts as the user at the modal re-check,
 * and f.prompt records each message box with its icon. The change tests walk through the refusals
 * in the order the window checks them, then the confirmation, and read the result back through
 * UserStore. The last test swaps in an InterruptedPrompt so the user row disappears while the
 * confirmation is open.
 */
#include "InterruptedPrompt.h"
#include "ModalAnswer.h"
#include "UsersFixture.h"
#include "data/PasswordDigest.h"
#include "users/ChangePasswordWindow.h"
#include "users/PasswordCheckWindow.h"
#include "users/store/UserStore.h"

#include <QLabel>
#include <QTest>
#include <functional>

using namespace UserSteps;

class PasswordWindowsTest : public QObject
{
    Q_OBJECT

    static QLineEdit* field(QWidget* window, const char* name)
    {
        // Returns null when no line edit has that name, so a renamed field crashes the calling
        // test.
        return window->findChild<QLineEdit*>(QString::fromUtf8(name));
    }

private slots:
    // The session names ann, so the window checks against ann's stored password and not the
    // administrator's 123456.
    void recheckAsksForTheLoggedInUsersPassword()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("ann pw"));
        f.session.userName = QStringLiteral("ann");
        f.session.displayName = QStringLiteral("安");
        PasswordCheckWindow window(f.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("验证"));
        QCOMPARE(field(&window, "password")->echoMode(), QLineEdit::Password);

        QStringList prompts;
        QList<bool> emptyAtShow;
        // The same handler answers both asks, so each ask shows one error before it is accepted.
        ModalAnswer<PasswordCheckWindow> answer([&](PasswordCheckWindow* w) {
            prompts.append(w->findChild<QLabel*>(QStringLiteral("prompt"))->text());
            emptyAtShow.append(field(w, "password")->text().isEmpty());
            // The administrator's password is not this user's.
            type(w, "password", QStringLiteral("123456"));
            click(w, "okButton");
            // A wrong try keeps the window open with focus in the field, ready for the next try.
            QVERIFY(w->isVisible());
            QCOMPARE(w->focusWidget(), field(w, "password"));
            // Outer blanks are trimmed and the inner one kept, so this matches ann pw.
            type(w, "password", QStringLiteral(" ann pw  "));
            click(w, "okButton");
        });
        QVERIFY(window.ask(QStringLiteral("请输入登录密码")));
        QVERIFY(window.ask(QStringLiteral("请输入旧密码")));
        QCOMPARE(prompts, (QStringList{"请输入登录密码", "请输入旧密码"}));
        // Both showings start with an empty field, so the first accepted password did not carry
        // over.
        QCOMPARE(emptyAtShow, (QList<bool>{true, true}));
        // The accepted password does not stay in the hidden window.
        QCOMPARE(field(&window, "password")->text(), QString());
        // Two errors, one from each ask's wrong first try.
        QCOMPARE(f.prompt.texts(), (QStringList{"密码错误", "密码错误"}));
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
    }

    // Closing instead of confirming makes ask return false, shows no message and clears the typed
    // text.
    void recheckClosedIsNotAccepted()
    {
        UsersFixture f;
        PasswordCheckWindow window(f.context);
        ModalAnswer<PasswordCheckWindow> answer([](PasswordCheckWindow* w) {
            type(w, "password", QStringLiteral("123456"));
            w->close();
        });
        QVERIFY(!window.ask(QStringLiteral("请输入登录密码")));
        QCOMPARE(answer.times(), 1);
        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(field(&window, "password")->text(), QString());
    }

    void changeOwnPasswordRefusalsInOrder()
    {
        UsersFixture f;
        // The quote in o'ann goes through every lookup and update the change makes.
        f.t.addUser(QStringLiteral("o'ann"), QStringLiteral("安"), QStringLiteral("old"));
        f.session.userName = QStringLiteral("o'ann");
        f.session.displayName = QStringLiteral("安");
        ChangePasswordWindow window(f.context);
        window.show();
        QCOMPARE(window.windowTitle(), QStringLiteral("修改密码"));
        // Focus starts on the old password.
        QCOMPARE(window.focusWidget(), field(&window, "oldPassword"));
        for (const char* name : {"oldPassword", "newPassword", "repeatPassword"})
            QCOMPARE(field(&window, name)->echoMode(), QLineEdit::Password);

        // One refused try: the three texts typed, the single error expected, and the field that
        // must hold focus afterwards.
        struct Attempt
        {
            QString oldPassword;
            QString newPassword;
            QString repeat;
            QString message;
            const char* focus;
        };
        // Ordered as the window checks: a wrong old password comes first, and case counts, so Old
        // is not old; then a new password of blanks only counts as missing, though the old one
        // with blanks passes; then a repeat that differs only in case.
        const QList<Attempt> attempts{
            {QStringLiteral("Old"), QStringLiteral("new"), QStringLiteral("new"),
             QStringLiteral("旧密码不正确"), "oldPassword"},
            {QStringLiteral(" old "), QStringLiteral("  "), QString(), QStringLiteral("请输入新密码"),
             "newPassword"},
            {QStringLiteral("old"), QStringLiteral("new"), QStringLiteral("New"),
             QStringLiteral("前后密码不一致"), "newPassword"},
        };
        for (const Attempt& attempt : attempts) {
            // Cleared so each try's single message is compared on its own.
            f.prompt.clear();
            type(&window, "oldPassword", attempt.oldPassword);
            type(&window, "newPassword", attempt.newPassword);
            type(&window, "repeatPassword", attempt.repeat);
            click(&window, "changeButton");
            QCOMPARE(f.prompt.texts(), QStringList{attempt.message});
            QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
            QCOMPARE(window.focusWidget(), field(&window, attempt.focus));
        }

        f.prompt.clear();
        type(&window, "oldPassword", QStringLiteral("old"));
        // The new password is trimmed before it is compared with the repeat, so these two match.
        type(&window, "newPassword", QStringLiteral(" 新密码 "));
        type(&window, "repeatPassword", QStringLiteral("新密码"));
        click(&window, "changeButton");
        // No Yes is queued, so the warning does not go ahead and the old password is still stored.
        QCOMPARE(f.prompt.texts(), QStringList{"真的要修改密码吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        UserStore users(f.t.db());
        QVERIFY(users.passwordMatches(QStringLiteral("o'ann"), QStringLiteral("old")));

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&window, "changeButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改密码吗？", "密码修改成功"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);
        // The trimmed new password is stored, and the administrator's password is left as it was.
        QVERIFY(users.passwordMatches(QStringLiteral("o'ann"), QStringLiteral("新密码")));
        QVERIFY(users.passwordMatches(QStringLiteral("admin"), QStringLiteral("123456")));
        // A successful change leaves the window open.
        QVERIFY(window.isVisible());

        // Hiding forgets the typed passwords, and every showing starts empty.
        window.hide();
        for (const char* name : {"oldPassword", "newPassword", "repeatPassword"})
            QCOMPARE(field(&window, name)->text(), QString());
        window.show();
        for (const char* name : {"oldPassword", "newPassword", "repeatPassword"})
            QCOMPARE(field(&window, name)->text(), QString());
    }

    // The user row is deleted while the confirmation is open, so the change must report the user
    // gone instead of writing.
    void changeForAUserDeletedMeanwhileFails()
    {
        UsersFixture f;
        const qint64 ann = f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("old"));
        f.session.userName = QStringLiteral("ann");
        f.session.displayName = QStringLiteral("安");
        InterruptedPrompt prompt;
        // Deletes ann's row; the expected texts show it happens between the confirmation and the
        // save.
        prompt.meanwhile = [&f, ann] {
            f.t.db().execute(QStringLiteral("DELETE FROM users WHERE id = ?"), {ann});
        };
        // The context takes the interrupting prompt in place of the fixture's and everything else
        // from the fixture.
        AppContext context{f.t.db(), f.settings, f.session, prompt, f.clock};
        ChangePasswordWindow window(context);
        window.show();
        type(&window, "oldPassword", QStringLiteral("old"));
        type(&window, "newPassword", QStringLiteral("new"));
        type(&window, "repeatPassword", QStringLiteral("new"));
        prompt.queueAnswer(Prompt::Answer::Yes);
        click(&window, "changeButton");

        QCOMPARE(prompt.texts(), (QStringList{"真的要修改密码吗？", "该用户已被删除"}));
        QCOMPARE(prompt.shown().last().icon, Prompt::Icon::Error);
        // Only admin remains, and its password is untouched.
        QCOMPARE(UserStore(f.t.db()).userNames(), QStringList{"admin"});
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("admin"), QStringLiteral("123456")));
    }
};

// Creates the QApplication that the widgets need and runs each private slot in order.
QTEST_MAIN(PasswordWindowsTest)
#include "tst_password_windows.moc"
