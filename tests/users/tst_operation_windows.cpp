/*
 * Tests the operation-password check window and the window that sets the operation passwords, each
 * built on a UsersFixture whose settings, clock, prompt and guard they share. OperationAnswer and
 * ModalAnswer act as the user at the modal check: they type a password and click, while times(),
 * prompts and fieldWasEmpty record what the window asked. guardAll turns every guard on with one
 * period, so the check has to ask; a fresh fixture guards nothing and check passes silently. Tests
 * advance the fixture's clock by hand to cross the end of a period, and f.prompt collects each
 * message box so texts and icons can be compared.
 */
#include "PasswordPromptAnswer.h"
#include "UsersFixture.h"
#include "data/PasswordDigest.h"
#include "users/OperationCheckWindow.h"
#include "users/OperationPasswordWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace UserSteps;
using Kind = OperationGuard::Kind;

// Answers the operation-password check, with the password 123 unless given.
class OperationAnswer : public PasswordPromptAnswer<OperationCheckWindow>
{
public:
    // The default 123 is the operation password a fresh fixture starts with, as savePaths shows
    // when the guard accepts it for Entry before anything is saved.
    explicit OperationAnswer(std::optional<QString> password = QStringLiteral("123"))
        : PasswordPromptAnswer<OperationCheckWindow>(std::move(password))
    {
    }
};

// Each slot builds its own UsersFixture, so no setting, clock time or acceptance carries over from
// one test to the next.
class OperationWindowsTest : public QObject
{
    Q_OBJECT

    static void guardAll(UsersFixture& f, const QString& period)
    {
        // All three switches are set, so every kind is guarded whichever switch it reads.
        for (const char* key : {"form3CheckBox3", "form3CheckBox4", "form3CheckBox5"})
            f.settings.setFlag(QString::fromUtf8(key), true);
        // The period is stored as the text an item shows, such as 1分钟; a text that names no item
        // is stored as given, which unknownPeriodCountsTenSeconds relies on.
        for (const char* key : {"lryxsj", "scyxsj", "xgyxsj"})
            f.settings.setValue(QString::fromUtf8(key), period);
    }

    static QLineEdit* field(QWidget* window, const char* name)
    {
        // findChild returns null when no child has that name, so a renamed widget makes the
        // calling test crash on the dereference instead of failing a comparison.
        return window->findChild<QLineEdit*>(QString::fromUtf8(name));
    }

    static QComboBox* periodBox(QWidget* window, const char* name)
    {
        return window->findChild<QComboBox*>(QString::fromUtf8(name));
    }

private slots:
    void checkWindowLayout()
    {
        UsersFixture f;
        OperationCheckWindow window(f.context, f.guard);
        QCOMPARE(window.windowTitle(), QStringLiteral("验证"));
        // A fixed size with minimum equal to maximum means the window cannot be resized.
        QCOMPARE(window.size(), QSize(296, 50));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QCOMPARE(field(&window, "password")->echoMode(), QLineEdit::Password);
        QCOMPARE(window.findChild<QPushButton*>(QStringLiteral("okButton"))->text(), QStringLiteral("确定"));
    }

    // A fresh fixture turns no guard on, so every kind passes and the answer is never called.
    void guardOffPassesWithoutAsking()
    {
        UsersFixture f;
        OperationCheckWindow window(f.context, f.guard);
        OperationAnswer answer;
        for (Kind kind : {Kind::Entry, Kind::Delete, Kind::Modify})
            QVERIFY(window.check(kind));
        QCOMPARE(answer.times(), 0);
    }

    // One minute is 60 seconds and counts from the acceptance: accepted at t=0, a check at t=59
    // passes without asking, and a check at t=60 asks again.
    void askedAgainAfterThePeriod()
    {
        UsersFixture f;
        guardAll(f, QStringLiteral("1分钟"));
        OperationCheckWindow window(f.context, f.guard);
        OperationAnswer answer;
        QVERIFY(window.check(Kind::Delete));
        QCOMPARE(answer.prompts, QStringList{"请输入删除密码"});
        // 59 seconds is one short of the period, so the earlier acceptance still holds.
        f.clock.advanceSeconds(59);
        QVERIFY(window.check(Kind::Delete));
        QCOMPARE(answer.times(), 1);
        // Operations meanwhile do not extend the period: it counts from the acceptance.
        f.clock.advanceSeconds(1);
        QVERIFY(window.check(Kind::Delete));
        QCOMPARE(answer.times(), 2);
        // Both showings started with an empty field, so the first accepted password was not left
        // in it for the second.
        QCOMPARE(answer.fieldWasEmpty, (QList<bool>{true, true}));
        // A right password at the first try shows no message box at all.
        QVERIFY(f.prompt.shown().isEmpty());
        // The accepted password does not stay in the hidden window.
        QCOMPARE(field(&window, "password")->text(), QString());
    }

    // 2小时 is not one of the period items, so the guard counts ten seconds: a check at 9 s passes,
    // one at 10 s asks again, giving exactly two prompts.
    void unknownPeriodCountsTenSeconds()
    {
        UsersFixture f;
        guardAll(f, QStringLiteral("2小时"));
        OperationCheckWindow window(f.context, f.guard);
        OperationAnswer answer;
        QVERIFY(window.check(Kind::Modify));
        f.clock.advanceSeconds(9);
        QVERIFY(window.check(Kind::Modify));
        f.clock.advanceSeconds(1);
        QVERIFY(window.check(Kind::Modify));
        // Two prompts in all: the first check and the one after ten seconds; the check at 9 s
        // asked nothing.
        QCOMPARE(answer.prompts, (QStringList{"请输入修改密码", "请输入修改密码"}));
    }

    // Each wrong password shows one error and leaves the window open with focus back in the field;
    // 1234 and 12 differ from 123 in length, the full-width １２３ in its characters.
    void wrongPasswordsThenTheRightOne()
    {
        UsersFixture f;
        guardAll(f, QStringLiteral("10秒"));
        OperationCheckWindow window(f.context, f.guard);
        QStringList messagesBeforeRight;
        ModalAnswer<OperationCheckWindow> answer([&](OperationCheckWindow* w) {
            for (const QString& wrong :
                 {QStringLiteral("1234"), QStringLiteral("12"), QStringLiteral("１２３")}) {
                type(w, "password", wrong);
                click(w, "okButton");
                QVERIFY(w->isVisible());
                QCOMPARE(w->focusWidget(), field(w, "password"));
            }
            // Taken inside the handler before the right password is typed, so the three errors are
            // shown to come from the three wrong tries.
            messagesBeforeRight = f.prompt.texts();
            // Blanks around the password do not count.
            type(w, "password", QStringLiteral("  123 "));
            click(w, "okButton");
        });
        QVERIFY(window.check(Kind::Entry));
        QCOMPARE(messagesBeforeRight, (QStringList{"密码错误", "密码错误", "密码错误"}));
        // Still three after check returns, so accepting the right password added no message.
        QCOMPARE(f.prompt.shown().size(), 3);
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
    }

    // Rejecting the window makes check return false and clears the half-typed 12; since nothing
    // was accepted, the next check asks again.
    void closingWithoutThePasswordFails()
    {
        UsersFixture f;
        guardAll(f, QStringLiteral("60分钟"));
        OperationCheckWindow window(f.context, f.guard);
        {
            // This handler lives only in the inner scope, so it is destroyed before
            // OperationAnswer below is made and cannot answer the second showing.
            ModalAnswer<OperationCheckWindow> cancel([](OperationCheckWindow* w) {
                type(w, "password", QStringLiteral("12"));
                w->reject();
            });
            QVERIFY(!window.check(Kind::Delete));
            QCOMPARE(field(&window, "password")->text(), QString());
        }
        OperationAnswer answer;
        QVERIFY(window.check(Kind::Delete));
        QCOMPARE(answer.times(), 1);
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void kindsAreIndependent()
    {
        UsersFixture f;
        // The period 60分钟 keeps each acceptance alive for the rest of the test, so a second
        // showing can only come from a refusal.
        guardAll(f, QStringLiteral("60分钟"));
        // Each kind has its own password.
        QVERIFY(f.guard.savePasswords(
            {QStringLiteral("lr"), QStringLiteral("sc"), QStringLiteral("xg")},
            {QStringLiteral("60分钟"), QStringLiteral("60分钟"), QStringLiteral("60分钟")}));
        OperationCheckWindow window(f.context, f.guard);
        {
            // sc is accepted for Delete only.
            OperationAnswer answer(QStringLiteral("sc"));
            QVERIFY(window.check(Kind::Delete));
        }
        // The delete password does not open entry; the entry check is then closed.
        QStringList prompts;
        // Entry is asked once, sc is refused for it, and the window is then rejected.
        ModalAnswer<OperationCheckWindow> wrongKind([&](OperationCheckWindow* w) {
            prompts.append(w->findChild<QLabel*>(QStringLiteral("prompt"))->text());
            type(w, "password", QStringLiteral("sc"));
            click(w, "okButton");
            // The wrong password stays selected, so typing replaces it.
            QCOMPARE(w->findChild<QLineEdit*>(QStringLiteral("password"))->selectedText(),
                     QStringLiteral("sc"));
            w->reject();
        });
        // Cleared so the texts compared below hold only what the Entry check showed.
        f.prompt.clear();
        QVERIFY(!window.check(Kind::Entry));
        QCOMPARE(prompts, QStringList{"请输入录入密码"});
        QCOMPARE(f.prompt.texts(), QStringList{"密码错误"});
        // Delete passes without a showing, since its acceptance is well inside 60 minutes;
        // wrongKind.times() staying at one proves no window came up.
        QVERIFY(window.check(Kind::Delete));
        // Modify was never accepted, so it does not pass either.
        QVERIFY(!f.guard.passes(Kind::Modify, f.clock.now()));
        QCOMPARE(wrongKind.times(), 1);
    }

    // The period boxes take their selection from the keys: 1分钟 and 60分钟 are items, but 5分钟 is not,
    // so the delete box shows no selection.
    void passwordWindowLayoutAndPeriods()
    {
        UsersFixture f;
        f.settings.setValue(QStringLiteral("lryxsj"), QStringLiteral("1分钟"));
        f.settings.setValue(QStringLiteral("scyxsj"), QStringLiteral("5分钟"));
        f.settings.setValue(QStringLiteral("xgyxsj"), QStringLiteral("60分钟"));
        OperationPasswordWindow window(f.context, f.guard);
        QCOMPARE(window.windowTitle(), QStringLiteral("设置密码"));
        QCOMPARE(window.size(), QSize(387, 203));
        QCOMPARE(window.minimumSize(), window.maximumSize());
        QStringList groups;
        for (QGroupBox* group : window.findChildren<QGroupBox*>())
            groups.append(group->title());
        QCOMPARE(groups, (QStringList{"录入操作", "删除操作", "修改操作"}));
        // The fields and boxes are read after show(), since the window reads the settings at its
        // first showing.
        window.show();
        for (const char* name : {"entryPassword", "deletePassword", "modifyPassword"}) {
            QCOMPARE(field(&window, name)->text(), QString());
            QCOMPARE(field(&window, name)->echoMode(), QLineEdit::Password);
        }
        QCOMPARE(periodBox(&window, "entryPeriod")->count(), 5);
        QStringList items;
        for (int i = 0; i < 5; ++i)
            items.append(periodBox(&window, "entryPeriod")->itemText(i));
        // The five items in order; index 0 is 10秒 and index 3 is 30分钟, which later steps use.
        QCOMPARE(items, (QStringList{"10秒", "1分钟", "10分钟", "30分钟", "60分钟"}));
        QCOMPARE(periodBox(&window, "entryPeriod")->currentText(), QStringLiteral("1分钟"));
        QCOMPARE(periodBox(&window, "deletePeriod")->currentIndex(), -1);
        QCOMPARE(periodBox(&window, "modifyPeriod")->currentText(), QStringLiteral("60分钟"));

        // Read at the first showing only; later showings keep the periods the window holds, but
        // a typed password does not outlive its showing.
        type(&window, "entryPassword", QStringLiteral("typed"));
        // Index 3 is 30分钟; the second showing must keep this choice even though the setting
        // changes below.
        periodBox(&window, "entryPeriod")->setCurrentIndex(3);
        // This new value must not reach the window, since the periods are read only at the first
        // showing.
        f.settings.setValue(QStringLiteral("lryxsj"), QStringLiteral("10秒"));
        window.hide();
        window.show();
        QCOMPARE(field(&window, "entryPassword")->text(), QString());
        QCOMPARE(periodBox(&window, "entryPeriod")->currentText(), QStringLiteral("30分钟"));
    }

    // Three paths through the save button: refused for a blank password, declined at the
    // confirmation, and confirmed.
    void savePaths()
    {
        UsersFixture f;
        f.settings.setValue(QStringLiteral("lryxsj"), QStringLiteral("60分钟"));
        f.settings.setValue(QStringLiteral("scyxsj"), QStringLiteral("10分钟"));
        // bogus names no item, so the modify box starts without a selection.
        f.settings.setValue(QStringLiteral("xgyxsj"), QStringLiteral("bogus"));
        f.settings.setFlag(QStringLiteral("form3CheckBox3"), true);
        // Entry is accepted with 123 before the window opens, to see at the end that saving does
        // not touch that acceptance.
        QVERIFY(f.guard.accept(Kind::Entry, QStringLiteral("123"), f.clock.now()));
        OperationPasswordWindow window(f.context, f.guard);
        window.show();
        // The digest of 123; a key still holding it after a click means that click saved nothing.
        const QString oldDigest = passwordDigest(QStringLiteral("123"));

        // An empty password, or one of blanks only, saves nothing.
        type(&window, "entryPassword", QStringLiteral("a'1"));
        // Three blanks trim to empty, so the whole save is refused and not even the valid a'1 for
        // lr is written.
        type(&window, "deletePassword", QStringLiteral("   "));
        type(&window, "modifyPassword", QStringLiteral("修改"));
        click(&window, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"密码不能为空"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(f.settings.value(QStringLiteral("scMima")), oldDigest);

        f.prompt.clear();
        // Outer blanks are trimmed and the inner one kept, so the digest stored below is that of 删
        // 除.
        type(&window, "deletePassword", QStringLiteral(" 删 除 "));
        // No Yes is queued, so the warning does not go ahead and lrMima keeps the old digest.
        click(&window, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要保存修改吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(f.settings.value(QStringLiteral("lrMima")), oldDigest);

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Index 0 is 10秒, which is then stored for scyxsj.
        periodBox(&window, "deletePeriod")->setCurrentIndex(0);
        click(&window, "saveButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要保存修改吗？", "修改成功"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);
        // Each password is stored as the digest of its trimmed text, the quote in a'1 included.
        QCOMPARE(f.settings.value(QStringLiteral("lrMima")), passwordDigest(QStringLiteral("a'1")));
        QCOMPARE(f.settings.value(QStringLiteral("scMima")), passwordDigest(QStringLiteral("删 除")));
        QCOMPARE(f.settings.value(QStringLiteral("xgMima")), passwordDigest(QStringLiteral("修改")));
        // The entry box was never touched, so the period read at showing is saved back unchanged.
        QCOMPARE(f.settings.value(QStringLiteral("lryxsj")), QStringLiteral("60分钟"));
        QCOMPARE(f.settings.value(QStringLiteral("scyxsj")), QStringLiteral("10秒"));
        // The period that named no item was shown without a selection and is saved empty.
        QCOMPARE(f.settings.value(QStringLiteral("xgyxsj")), QString());
        // A successful save leaves the window open.
        QVERIFY(window.isVisible());

        // Saving leaves an earlier acceptance as it was; the new password counts from now on.
        QVERIFY(f.guard.passes(Kind::Entry, f.clock.now().addSecs(3599)));
        // The old password 123 is refused once the new one is saved.
        QVERIFY(!f.guard.accept(Kind::Entry, QStringLiteral("123"), f.clock.now()));
        QVERIFY(f.guard.accept(Kind::Entry, QStringLiteral("a'1"), f.clock.now()));
    }
};

// Creates the QApplication that the widgets need and runs each private slot in order.
QTEST_MAIN(OperationWindowsTest)
#include "tst_operation_windows.moc"
