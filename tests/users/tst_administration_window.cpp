/*
 * Tests the system administration window against a fresh database with the administrator logged
 * in. It covers the layout and saved options, adding, editing and deleting users, the
 * administrator's own name and password, and the operation-password window. The helpers find
 * widgets by object name and act as a user would. ScriptedPrompt records each message and supplies
 * queued answers, and LoginCheck answers the login-password window whenever it opens. Once the
 * check passes it covers the protected actions until the window is shown again; the set-passwords
 * button is the exception and asks every time.
 */
#include "InterruptedPrompt.h"
#include "LoginCheck.h"
#include "UsersFixture.h"
#include "VisibleBooks.h"
#include "data/PasswordDigest.h"
#include "data/grid/DataGrid.h"
#include "users/AddUserWindow.h"
#include "users/AdministrationWindow.h"
#include "users/EditUserWindow.h"
#include "users/OperationPasswordWindow.h"
#include "users/PasswordCheckWindow.h"
#include "users/store/UserStore.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

using namespace UserSteps;
using Kind = OperationGuard::Kind;

// Each private slot is one test function with its own fixture, so no state carries over from one
// test to the next.
class AdministrationWindowTest : public QObject
{
    Q_OBJECT

    static void show(AdministrationWindow& window)
    {
        window.show();
        // Waits until the window is mapped before any clicks. A failed QVERIFY returns only from
        // this helper.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static DataGrid* grid(AdministrationWindow& window)
    {
        return window.findChild<DataGrid*>(QStringLiteral("userGrid"));
    }

    static QStringList gridRows(AdministrationWindow& window) { return UserSteps::gridRows(grid(window)); }

    static void doubleClickRow(AdministrationWindow& window, int row)
    {
        UserSteps::doubleClickRow(grid(window), row);
    }

    static QCheckBox* box(AdministrationWindow& window, int number)
    {
        // The boxes are named form3CheckBox1 to form3CheckBox5, the same keys the settings use for
        // their flags.
        return window.findChild<QCheckBox*>(QStringLiteral("form3CheckBox%1").arg(number));
    }

    // On the indicator: a box reacts only to clicks on its indicator and caption.
    static void clickBox(AdministrationWindow& window, int number)
    {
        QCheckBox* target = box(window, number);
        // QPoint(8, height/2) aims at the indicator, which sits at the box's left edge and is
        // centred vertically.
        QTest::mouseClick(target, Qt::LeftButton, Qt::NoModifier, QPoint(8, target->height() / 2));
    }

    static QString permissions(UsersFixture& f, int book)
    {
        // The permission string is the run of bracketed user names, such as [ann][bob], read
        // straight from zhangtao.
        return f.t.db()
            .scalar(QStringLiteral("SELECT quanxian FROM zhangtao WHERE id = ?"), {book})
            .toString();
    }

    static QString displayNameOf(UsersFixture& f, const QString& userName)
    {
        return f.t.db()
            .scalar(QStringLiteral("SELECT truename FROM users WHERE username = ?"), {userName})
            .toString();
    }

    static int userCount(UsersFixture& f)
    {
        // The count includes the administrator's row, so one added user gives 2.
        return f.t.db().scalar(QStringLiteral("SELECT COUNT(*) FROM users")).toInt();
    }

    static void fillUser(QWidget* form, const QString& displayName, const QString& userName,
                         const QString& password)
    {
        // An empty text clears a field, because replaceText deletes the selection and then types
        // nothing.
        type(form, "displayName", displayName);
        type(form, "userName", userName);
        type(form, "password", password);
    }

    // A user the add or edit window refuses: its message and the field that gets the focus.
    struct UserAttempt
    {
        QString displayName;
        QString userName;
        QString message;
        // The object name of the QLineEdit that should hold the focus after the refusal.
        const char* focus;
    };

    // Saves each attempt in turn in the same window: one error message each, the field at fault focused.
    static void saveRefused(UsersFixture& f, QWidget* form, const QList<UserAttempt>& attempts)
    {
        for (const UserAttempt& attempt : attempts) {
            // clear() empties only the record of what was shown; queued answers and the count of
            // unexpected questions remain.
            f.prompt.clear();
            // The password is left empty, and each refusal comes before any question, so no answer
            // needs to be queued.
            fillUser(form, attempt.displayName, attempt.userName, QString());
            click(form, "saveButton");
            QCOMPARE(f.prompt.texts(), QStringList{attempt.message});
            QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
            // focusWidget() returns the form's last focused child even when the form is not the
            // active window.
            QCOMPARE(form->focusWidget(), form->findChild<QLineEdit*>(QString::fromUtf8(attempt.focus)));
        }
    }

private slots:
    void showsAdministratorUsersAndOptions()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        // The name o'%_ contains a quote and both LIKE wildcards, and it must be listed exactly as
        // stored.
        f.t.addUser(QStringLiteral("o'%_"), QStringLiteral("奥"), QStringLiteral("1"));
        f.settings.setFlag(QStringLiteral("form3CheckBox2"), true);
        // These are the settings read into the boxes: 2 and 4 come up checked and the rest
        // unchecked, which matches states below.
        f.settings.setFlag(QStringLiteral("form3CheckBox4"), true);
        AdministrationWindow window(f.context, f.guard);
        show(window);

        QCOMPARE(window.windowTitle(), QStringLiteral("系统管理"));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminName"))->text(), QStringLiteral("admin"));
        QCOMPARE(window.focusWidget(), window.findChild<QLineEdit*>(QStringLiteral("adminPassword")));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminPassword"))->echoMode(),
                 QLineEdit::Password);
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminRepeat"))->echoMode(),
                 QLineEdit::Password);
        // The administrator is never among the grid rows; only ordinary users are listed.
        QCOMPARE(gridRows(window), (QStringList{"ann|安", "o'%_|奥"}));
        QCOMPARE(grid(window)->toolTip(), QStringLiteral("双击修改"));
        QCOMPARE(grid(window)->columnWidth(grid(window)->visibleColumns().first()), 120);

        const QStringList captions{"不需要输入用户名和密码，自动登录（自动登录会以管理员的帐号登录）",
                                   "登录时在登录框中列举出用户名", "录入", "删除", "修改"};
        const QList<bool> states{false, true, false, true, false};
        for (int n = 1; n <= 5; ++n) {
            QCOMPARE(box(window, n)->text(), captions.at(n - 1));
            QCOMPARE(box(window, n)->isChecked(), states.at(n - 1));
        }
        QStringList groups;
        // Only direct children are counted, in the window's child order, so nested group boxes do
        // not appear.
        for (QGroupBox* group : window.findChildren<QGroupBox*>(Qt::FindDirectChildrenOnly))
            groups.append(group->title());
        QCOMPARE(groups,
                 (QStringList{"管理员", "普通用户", "安全设置", "密码操作（只限于收支数据）", "数据备份"}));

        // Loaded once a run; the password boxes are emptied at every showing.
        type(&window, "adminPassword", QStringLiteral("x"));
        // The user and the setting change made after the first show must not appear after the
        // window is shown again.
        type(&window, "adminRepeat", QStringLiteral("y"));
        f.t.addUser(QStringLiteral("late"), QStringLiteral("迟"), QStringLiteral("1"));
        f.settings.setFlag(QStringLiteral("form3CheckBox2"), false);
        window.hide();
        show(window);
        QCOMPARE(gridRows(window), (QStringList{"ann|安", "o'%_|奥"}));
        QVERIFY(box(window, 2)->isChecked());
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminPassword"))->text(), QString());
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminRepeat"))->text(), QString());
        // Neither showing the window nor typing in it raised a message or a question.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void userNameTakenMeanwhileIsRefusedAsTaken()
    {
        UsersFixture f;
        // Another run of the program adds the name while this one asks its question.
        InterruptedPrompt prompt;
        // Runs at the save question, after the form's own duplicate check has passed, so the save
        // has to check again and refuse.
        prompt.meanwhile = [&f] {
            f.t.addUser(QStringLiteral("carl"), QStringLiteral("卡"), QStringLiteral("x"));
        };
        // Uses a context of its own so the window talks to the interrupting prompt instead of
        // f.prompt.
        AppContext context{f.t.db(), f.settings, f.session, prompt, f.clock};
        AdministrationWindow window(context, f.guard);
        show(window);
        LoginCheck check;
        click(&window, "addUserButton");
        auto* add = window.findChild<AddUserWindow*>(QStringLiteral("addUserWindow"));
        QVERIFY(add && add->isVisible());
        fillUser(add, QStringLiteral("卡尔"), QStringLiteral("Carl"), QString());
        // Yes answers the save question; meanwhile runs before this answer is taken.
        prompt.queueAnswer(Prompt::Answer::Yes);
        click(add, "saveButton");
        // Carl differs from carl only in case and is still refused, so user names are compared
        // regardless of case.
        QCOMPARE(prompt.texts(), (QStringList{"真的要保存该用户吗？", "已存在该用户名，不能添加"}));
        // The count is 2: the administrator and the carl added meanwhile. Carl was not saved.
        QCOMPARE(userCount(f), 2);
    }

    void addUserRefusalsInOrderThenSaves()
    {
        UsersFixture f;
        // mrMima holds the default password for a user saved with an empty password field; the
        // note shows its value.
        f.settings.setValue(QStringLiteral("mrMima"), QStringLiteral("908172"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;
        click(&window, "addUserButton");
        // Opening the add window asks for the login password once.
        QCOMPARE(check.prompts, QStringList{"请输入登录密码"});
        auto* add = window.findChild<AddUserWindow*>(QStringLiteral("addUserWindow"));
        QVERIFY(add->isVisible());
        QCOMPARE(add->windowTitle(), QStringLiteral("新增用户"));
        QCOMPARE(add->findChild<QLabel*>(QStringLiteral("note"))->text(),
                 QStringLiteral("保留密码为空，则默认密码为908172"));
        QCOMPARE(add->findChild<QLineEdit*>(QStringLiteral("password"))->echoMode(), QLineEdit::Password);

        // Each attempt passes the checks before the one it should fail. The order is: display name
        // 管理员, a blank user name (spaces only), a taken name (ADMIN matches admin regardless of
        // case), then a name containing ].
        const QList<UserAttempt> attempts{
            {QStringLiteral("管理员"), QStringLiteral("carl"), QStringLiteral("姓名不能为管理员"),
             "displayName"},
            {QStringLiteral("卡尔"), QStringLiteral("   "), QStringLiteral("用户名不能为空"), "userName"},
            {QStringLiteral("卡尔"), QStringLiteral("ADMIN"), QStringLiteral("已存在该用户名，不能添加"),
             "userName"},
            {QStringLiteral("卡尔"), QStringLiteral("c[x]"), QStringLiteral("用户名不能含有“]”"), "userName"},
        };
        saveRefused(f, add, attempts);
        // saveRefused's QCOMPARE returns only from that helper, so this line stops the test after
        // a failed attempt.
        if (QTest::currentTestFailed())
            return;
        // Only the administrator remains: no refused attempt saved anything.
        QCOMPARE(userCount(f), 1);

        f.prompt.clear();
        fillUser(add, QStringLiteral(" 卡尔 "), QStringLiteral(" carl%_ "), QString());
        // No answer is queued, so ScriptedPrompt answers the question No and counts it as
        // unexpected; nothing is saved.
        click(add, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要保存该用户吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(userCount(f), 1);
        // Answering No leaves the typed text as it was, surrounding spaces included.
        QCOMPARE(add->findChild<QLineEdit*>(QStringLiteral("userName"))->text(), QStringLiteral(" carl%_ "));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(add, "saveButton");
        // The names are saved trimmed, and the empty password field gave the user mrMima's 908172.
        QCOMPARE(displayNameOf(f, QStringLiteral("carl%_")), QStringLiteral("卡尔"));
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("carl%_"), QStringLiteral("908172")));
        for (const char* field : {"displayName", "userName", "password"})
            QCOMPARE(add->findChild<QLineEdit*>(QString::fromUtf8(field))->text(), QString());
        // After a save the fields are cleared and the window stays open for the next user.
        QVERIFY(add->isVisible());
        QCOMPARE(gridRows(window), QStringList{"carl%_|卡尔"});

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        fillUser(add, QStringLiteral("多拉"), QStringLiteral("dora"), QStringLiteral(" pw 1 "));
        click(add, "saveButton");
        // Only the outer spaces of " pw 1 " are trimmed; the inner space is kept.
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("dora"), QStringLiteral("pw 1")));
        QCOMPARE(gridRows(window), (QStringList{"carl%_|卡尔", "dora|多拉"}));
        // One check covered the whole opening, however many saves followed.
        QCOMPARE(check.times(), 1);
        // The single unexpected question is the one answered No above.
        QCOMPARE(f.prompt.unexpectedQuestions(), 1);
    }

    void editUserRefusalsInOrderThenRenamesWithGrants()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("bob"), QStringLiteral("鲍勃"), QStringLiteral("1"));
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("annpw"));
        f.t.addUser(QStringLiteral("anna"), QStringLiteral("安娜"), QStringLiteral("1"));
        // Book A holds both ann and anna. Since anna begins with ann, a rename must replace only
        // the whole bracketed [ann].
        const int owned = f.t.addBook(QStringLiteral("A"), QStringLiteral("[ann][anna][bob]"));
        const int granted = f.t.addBook(QStringLiteral("B"), QStringLiteral("[bob][ann]"));
        const int others = f.t.addBook(QStringLiteral("C"), QStringLiteral("[anna][bob]"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;
        // Rows follow insertion order, so row 1 is ann.
        doubleClickRow(window, 1);
        QCOMPARE(check.times(), 1);
        auto* edit = window.findChild<EditUserWindow*>(QStringLiteral("editUserWindow"));
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->windowTitle(), QStringLiteral("修改用户"));
        QCOMPARE(edit->findChild<QLabel*>(QStringLiteral("note"))->text(),
                 QStringLiteral("保留密码为空，则密码不被修改"));
        QCOMPARE(edit->findChild<QLineEdit*>(QStringLiteral("displayName"))->text(), QStringLiteral("安"));
        QCOMPARE(edit->findChild<QLineEdit*>(QStringLiteral("userName"))->text(), QStringLiteral("ann"));
        QCOMPARE(edit->findChild<QLineEdit*>(QStringLiteral("password"))->text(), QString());

        // BOB and Admin are taken regardless of case, and the administrator's name counts as
        // taken. ann] is refused because ] closes each [name] entry in a permission string.
        const QList<UserAttempt> attempts{
            {QStringLiteral("管理员"), QStringLiteral("ann"), QStringLiteral("姓名不能为管理员"),
             "displayName"},
            {QStringLiteral("安"), QString(), QStringLiteral("用户名不能为空"), "userName"},
            {QStringLiteral("安"), QStringLiteral("BOB"), QStringLiteral("已存在该用户名，不能修改"),
             "userName"},
            {QStringLiteral("安"), QStringLiteral("Admin"), QStringLiteral("已存在该用户名，不能修改"),
             "userName"},
            {QStringLiteral("安"), QStringLiteral("ann]"), QStringLiteral("用户名不能含有“]”"), "userName"},
        };
        saveRefused(f, edit, attempts);
        if (QTest::currentTestFailed())
            return;

        f.prompt.clear();
        fillUser(edit, QStringLiteral("安妮"), QStringLiteral("o'ann_%"), QString());
        // No answer is queued, so the question gets No and the permission strings stay unchanged.
        click(edit, "saveButton");
        QCOMPARE(f.prompt.texts(), QStringList{"真的要修改该用户吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(permissions(f, owned), QStringLiteral("[ann][anna][bob]"));

        f.prompt.clear();
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(edit, "saveButton");
        QCOMPARE(f.prompt.texts(), (QStringList{"真的要修改该用户吗？", "修改成功"}));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);
        // The rename replaces [ann] in every book that lists it, keeps its place in each string,
        // and leaves [anna] alone.
        QCOMPARE(permissions(f, owned), QStringLiteral("[o'ann_%][anna][bob]"));
        QCOMPARE(permissions(f, granted), QStringLiteral("[bob][o'ann_%]"));
        QCOMPARE(permissions(f, others), QStringLiteral("[anna][bob]"));
        // The password field was empty, so the renamed user keeps the old password annpw.
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("o'ann_%"), QStringLiteral("annpw")));
        QCOMPARE(gridRows(window), (QStringList{"bob|鲍勃", "o'ann_%|安妮", "anna|安娜"}));
        // The renamed user keeps row 1 and stays the current row.
        QCOMPARE(grid(window)->currentRow(), 1);
        QVERIFY(edit->isVisible());

        // A second save goes on from the new name, and a typed password replaces the old one.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // The rename now starts from o'ann_%; the stored name becomes Ann and the password becomes
        // 新 once trimmed.
        fillUser(edit, QStringLiteral("安妮"), QStringLiteral("Ann"), QStringLiteral(" 新 "));
        click(edit, "saveButton");
        QCOMPARE(permissions(f, owned), QStringLiteral("[Ann][anna][bob]"));
        QCOMPARE(permissions(f, granted), QStringLiteral("[bob][Ann]"));
        // Looking up ann finds the user now named Ann, so user names are matched regardless of
        // case.
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("ann"), QStringLiteral("新")));
        // ann sees books A and B, which both list Ann, but not C.
        QCOMPARE(visibleBookNames(f.t.db(), QStringLiteral("ann")), (QStringList{"A", "B"}));
        // Every save in this opening shared the one check.
        QCOMPARE(check.times(), 1);
    }

    void deleteUser()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        f.t.addUser(QStringLiteral("anna"), QStringLiteral("安娜"), QStringLiteral("1"));
        // ann is first in A's permission string and anna is not; this makes ann the book's owner
        // here.
        const int book = f.t.addBook(QStringLiteral("A"), QStringLiteral("[ann][anna][bob]"));
        const int other = f.t.addBook(QStringLiteral("B"), QStringLiteral("[bob][anna][ann]"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;

        // The owner of a book: refused before any question or password.
        grid(window)->setCurrentRow(0);
        // Row 0 is ann, the first user inserted.
        click(&window, "deleteUserButton");
        QCOMPARE(f.prompt.texts(), QStringList{"用户[ann]拥有私人帐套，不能被删除"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(check.times(), 0);

        // Answering No keeps the user and asks no password.
        f.prompt.clear();
        grid(window)->setCurrentRow(1);
        click(&window, "deleteUserButton");
        // No answer is queued, so the question is answered No.
        QCOMPARE(f.prompt.texts(), QStringList{"真的要删除用户[anna]吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(check.times(), 0);
        // The count of 3 is the administrator, ann and anna.
        QCOMPARE(userCount(f), 3);

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&window, "deleteUserButton");
        // The password check comes only after the question has been answered Yes.
        QCOMPARE(check.times(), 1);
        QCOMPARE(userCount(f), 2);
        // Only anna's entry is removed from each book; the other names keep their order.
        QCOMPARE(permissions(f, book), QStringLiteral("[ann][bob]"));
        QCOMPARE(permissions(f, other), QStringLiteral("[bob][ann]"));
        QCOMPARE(gridRows(window), QStringList{"ann|安"});
    }

    void cancelledCheckKeepsTheUser()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        // The delete question is answered Yes but the check is cancelled, so ann stays and no
        // further message follows.
        LoginCheck check(std::nullopt);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&window, "deleteUserButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(userCount(f), 2);
        QCOMPARE(f.prompt.texts(), QStringList{"真的要删除用户[ann]吗？"});
    }

    void loggedInUserCannotBeDeleted()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        // ANN differs from ann only in case and is still refused, so the comparison ignores case.
        f.session.userName = QStringLiteral("ANN");
        AdministrationWindow window(f.context, f.guard);
        show(window);
        click(&window, "deleteUserButton");
        // The refusal comes before any question, which is why no LoginCheck is needed here.
        QCOMPARE(f.prompt.texts(), QStringList{"不能删除当前登录的用户"});
        QCOMPARE(userCount(f), 2);
    }

    void emptyGridDoesNothing()
    {
        UsersFixture f;
        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;
        click(&window, "deleteUserButton");
        // With no rows in the grid, the delete click and the double-click on blank space both find
        // no user.
        QTest::mouseClick(grid(window)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::mouseDClick(grid(window)->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QCOMPARE(check.times(), 0);
        QVERIFY(f.prompt.shown().isEmpty());
        // The edit window exists from the start as a hidden child, so an unnamed findChild finds
        // it.
        QVERIFY(!window.findChild<EditUserWindow*>()->isVisible());
    }

    void passwordAskedOncePerOpening()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        // Three wrong passwords, then the right one: three messages, then accepted.
        QStringList messagesDuringCheck;
        int wrong = 0;
        // The action runs once, inside the check window's own event loop. Wrong passwords keep the
        // window open, so all four tries count as one opening.
        ModalAnswer<PasswordCheckWindow> check([&](PasswordCheckWindow* w) {
            for (; wrong < 3; ++wrong) {
                type(w, "password", QStringLiteral("12345"));
                click(w, "okButton");
                QVERIFY(w->isVisible());
                // After each refusal the focus returns to the password field.
                QCOMPARE(w->focusWidget(), w->findChild<QLineEdit*>(QStringLiteral("password")));
            }
            messagesDuringCheck = f.prompt.texts();
            // The spaces around 123456 are trimmed before comparing, so this password is accepted.
            type(w, "password", QStringLiteral("  123456 "));
            click(w, "okButton");
        });
        click(&window, "addUserButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(messagesDuringCheck, (QStringList{"密码错误", "密码错误", "密码错误"}));
        // All three errors appeared during the check, and none came after it.
        QCOMPARE(f.prompt.shown().size(), 3);
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        window.findChild<AddUserWindow*>()->close();

        doubleClickRow(window, 0);
        QVERIFY(window.findChild<EditUserWindow*>()->isVisible());
        window.findChild<EditUserWindow*>()->close();
        clickBox(window, 2);
        // The option box is saved as "1" without a new check, because this opening already passed
        // it.
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox2")), QStringLiteral("1"));
        QCOMPARE(check.times(), 1);

        window.hide();
        show(window);
        click(&window, "addUserButton");
        // Hiding and showing the window drops the acceptance, so the next add asks again.
        QCOMPARE(check.times(), 2);
        window.findChild<AddUserWindow*>()->close();
        doubleClickRow(window, 0);
        // The new acceptance then covers the edit as well.
        QCOMPARE(check.times(), 2);
    }

    void optionBoxSavesAfterTheCheck()
    {
        UsersFixture f;
        AdministrationWindow window(f.context, f.guard);
        show(window);
        {
            // The scope ends this answer's polling before the accepting one is created, so each
            // opening is answered by only one of them.
            LoginCheck cancel(std::nullopt);
            clickBox(window, 3);
            QCOMPARE(cancel.times(), 1);
        }
        QVERIFY(!box(window, 3)->isChecked());
        // A cancelled check leaves the box unchecked, and the stored value reads "0".
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox3")), QStringLiteral("0"));

        LoginCheck check;
        clickBox(window, 3);
        QVERIFY(box(window, 3)->isChecked());
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox3")), QStringLiteral("1"));
        clickBox(window, 1);
        // Box 1 is saved without another check.
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox1")), QStringLiteral("1"));
        clickBox(window, 3);
        QVERIFY(!box(window, 3)->isChecked());
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox3")), QStringLiteral("0"));
        QCOMPARE(check.times(), 1);
        // No message or question appeared at any step.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void optionBoxWithdrawsAcceptance_data()
    {
        QTest::addColumn<int>("number");
        // Kinds are stored as int because a test data column needs a type known to the meta-type
        // system.
        QTest::addColumn<int>("withdrawn");
        QTest::newRow("automatic login") << 1 << int(Kind::Entry);
        QTest::newRow("user names") << 2 << int(Kind::Entry);
        QTest::newRow("entry") << 3 << int(Kind::Entry);
        QTest::newRow("delete") << 4 << int(Kind::Delete);
        QTest::newRow("modify") << 5 << int(Kind::Modify);
    }

    void optionBoxWithdrawsAcceptance()
    {
        QFETCH(int, number);
        QFETCH(int, withdrawn);
        UsersFixture f;
        // Turns boxes 3 to 5 on and gives each of the three time settings 60分钟, so each accepted
        // kind passes for the whole test.
        for (const char* key : {"form3CheckBox3", "form3CheckBox4", "form3CheckBox5"})
            f.settings.setFlag(QString::fromUtf8(key), true);
        for (const char* key : {"lryxsj", "scyxsj", "xgyxsj"})
            f.settings.setValue(QString::fromUtf8(key), QStringLiteral("60分钟"));
        const QDateTime now = f.clock.now();
        // Accepts all three kinds with 123 before the window opens.
        for (Kind kind : {Kind::Entry, Kind::Delete, Kind::Modify})
            QVERIFY(f.guard.accept(kind, QStringLiteral("123"), now));

        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;
        // Off and on again: the setting is as before, the acceptance is gone.
        clickBox(window, number);
        // The second click restores the box to its setting. The check asked at the first click
        // does not come back for the second.
        clickBox(window, number);
        // One minute later every kind still passes except the one this box withdrew.
        for (Kind kind : {Kind::Entry, Kind::Delete, Kind::Modify})
            QCOMPARE(f.guard.passes(kind, now.addSecs(60)), int(kind) != withdrawn);
    }

    void administratorChangeRefusalsInOrder()
    {
        UsersFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("1"));
        AdministrationWindow window(f.context, f.guard);
        show(window);
        LoginCheck check;

        struct Attempt
        {
            QString userName;
            QString password;
            QString repeat;
            QString message;
            const char* focus;
        };
        // Each attempt is valid up to the check it should fail. The order is: blank name, a name
        // taken regardless of case, a name containing ], then two passwords that differ.
        const QList<Attempt> attempts{
            {QStringLiteral("  "), QString(), QString(), QStringLiteral("管理员的用户名不能为空"),
             "adminName"},
            {QStringLiteral("ANN"), QString(), QString(), QStringLiteral("已存在该用户名，不能修改"),
             "adminName"},
            {QStringLiteral("boss]"), QString(), QString(), QStringLiteral("用户名不能含有“]”"), "adminName"},
            {QStringLiteral("boss"), QStringLiteral("a"), QStringLiteral("b"),
             QStringLiteral("两次输入密码不一样，请重输"), "adminPassword"},
        };
        for (const Attempt& attempt : attempts) {
            f.prompt.clear();
            type(&window, "adminName", attempt.userName);
            type(&window, "adminPassword", attempt.password);
            type(&window, "adminRepeat", attempt.repeat);
            click(&window, "changeAdminButton");
            QCOMPARE(f.prompt.texts(), QStringList{attempt.message});
            QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
            QCOMPARE(window.focusWidget(), window.findChild<QLineEdit*>(QString::fromUtf8(attempt.focus)));
        }
        // All the refusals come before the old-password check.
        QCOMPARE(check.times(), 0);
        QCOMPARE(UserStore(f.t.db()).administratorUserName(), QStringLiteral("admin"));
    }

    void returnInAFieldPressesNoButton()
    {
        UsersFixture f;
        AdministrationWindow window(f.context, f.guard);
        show(window);
        type(&window, "adminName", QStringLiteral("boss"));
        // Return is pressed both in the name field and on the window itself; the test checks that
        // neither press shows a prompt nor hides the window.
        QTest::keyClick(window.findChild<QLineEdit*>(QStringLiteral("adminName")), Qt::Key_Return);
        QTest::keyClick(&window, Qt::Key_Return);
        QCOMPARE(f.prompt.texts(), QStringList{});
        QVERIFY(window.isVisible());
    }

    void administratorChangeConfirmsTheOldPassword()
    {
        UsersFixture f;
        const int book = f.t.addBook(QStringLiteral("A"), QStringLiteral("[admin][ann]"));
        AdministrationWindow window(f.context, f.guard);
        // Counts administratorRenamed emissions, one per successful change.
        QSignalSpy renamed(&window, &AdministrationWindow::administratorRenamed);
        show(window);
        type(&window, "adminName", QStringLiteral(" boss "));
        type(&window, "adminPassword", QStringLiteral(" 新 "));
        // " 新 " and "新" match once trimmed, as the later passwordMatches with 新 confirms.
        type(&window, "adminRepeat", QStringLiteral("新"));
        {
            LoginCheck cancel(std::nullopt);
            click(&window, "changeAdminButton");
            // This change asks for the old password instead of the login password.
            QCOMPARE(cancel.prompts, QStringList{"请输入旧密码"});
        }
        QCOMPARE(f.prompt.texts(), QStringList{"修改失败"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(UserStore(f.t.db()).administratorUserName(), QStringLiteral("admin"));
        QCOMPARE(renamed.count(), 0);

        f.prompt.clear();
        LoginCheck check;
        click(&window, "changeAdminButton");
        QCOMPARE(check.prompts, QStringList{"请输入旧密码"});
        QCOMPARE(f.prompt.texts(), QStringList{"修改成功"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Information);
        QCOMPARE(UserStore(f.t.db()).administratorUserName(), QStringLiteral("boss"));
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("boss"), QStringLiteral("新")));
        QCOMPARE(permissions(f, book), QStringLiteral("[boss][ann]"));
        // The rename also updates the book's permission string and the session's user name.
        QCOMPARE(f.session.userName, QStringLiteral("boss"));
        QCOMPARE(window.findChild<QLineEdit*>(QStringLiteral("adminName"))->text(), QStringLiteral("boss"));
        // The name field shows the trimmed name boss.
        QCOMPARE(renamed.count(), 1);

        // Verified now: a question instead of the password; both boxes empty keep the password.
        f.prompt.clear();
        type(&window, "adminName", QStringLiteral("chief"));
        type(&window, "adminPassword", QString());
        type(&window, "adminRepeat", QString());
        click(&window, "changeAdminButton");
        // No answer is queued, so the question gets No and the name stays boss.
        QCOMPARE(f.prompt.texts(), QStringList{"真的要修改用户名或密码吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(UserStore(f.t.db()).administratorUserName(), QStringLiteral("boss"));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        click(&window, "changeAdminButton");
        QCOMPARE(UserStore(f.t.db()).administratorUserName(), QStringLiteral("chief"));
        QVERIFY(UserStore(f.t.db()).passwordMatches(QStringLiteral("chief"), QStringLiteral("新")));
        QCOMPARE(permissions(f, book), QStringLiteral("[chief][ann]"));
        QCOMPARE(f.session.userName, QStringLiteral("chief"));
        // The old-password check passed once and was not asked again.
        QCOMPARE(check.times(), 1);
        QCOMPARE(renamed.count(), 2);
    }

    void setPasswordsAlwaysAsks()
    {
        UsersFixture f;
        AdministrationWindow window(f.context, f.guard);
        show(window);
        // The operation-password window exists as a hidden child before the button is clicked.
        auto* passwords =
            window.findChild<OperationPasswordWindow*>(QStringLiteral("operationPasswordWindow"));
        {
            LoginCheck cancel(std::nullopt);
            click(&window, "setPasswordsButton");
            QCOMPARE(cancel.prompts, QStringList{"请输入登录密码"});
        }
        // A cancelled check leaves the window closed.
        QVERIFY(!passwords->isVisible());

        LoginCheck check;
        click(&window, "setPasswordsButton");
        QVERIFY(passwords->isVisible());
        passwords->close();
        click(&window, "setPasswordsButton");
        // Unlike the other actions, setPasswordsButton asks on every click: two clicks, two
        // checks.
        QCOMPARE(check.times(), 2);
        // Its acceptance counts for the other protected actions of this opening.
        click(&window, "addUserButton");
        // No third check was asked.
        QCOMPARE(check.times(), 2);
        QVERIFY(window.findChild<AddUserWindow*>()->isVisible());
    }
};

// QTEST_MAIN creates the application object the widgets need and runs each private slot in turn.
QTEST_MAIN(AdministrationWindowTest)
#include "tst_administration_window.moc"
