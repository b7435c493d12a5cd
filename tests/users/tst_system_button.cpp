/*
 * Tests what the main window's system button opens after a real login, and how the main window's
 * operation check shares acceptances with the guard switches in the administration window. The
 * administrator gets one administration window, made once and shown again on later clicks; any
 * other user gets the change-password window instead. LoginCheck stands at the password re-check
 * that administration actions bring up, and its times() counts those showings. The default locale
 * is set to Chinese once, before the first test runs.
 */
#include "AppFixture.h"
#include "LoginCheck.h"
#include "LoginSteps.h"
#include "UsersFixture.h"
#include "app/MainWindow.h"
#include "app/PictureButton.h"
#include "users/AdministrationWindow.h"
#include "users/ChangePasswordWindow.h"
#include "users/OperationCheckWindow.h"
#include "users/PasswordCheckWindow.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QTest>

using Kind = OperationGuard::Kind;

// The main window's system button and its operation-password check, through a real login.
class SystemButtonTest : public QObject
{
    Q_OBJECT

    static void clickSystem(MainWindow& window)
    {
        // A null button from findChild would crash here rather than fail.
        QTest::mouseClick(window.findChild<PictureButton*>(QStringLiteral("navSystem")), Qt::LeftButton);
    }

private slots:
    // Runs once before the first test; the default locale then holds for every test in this class.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void administratorGetsTheAdministrationWindow()
    {
        AppFixture f;
        // A book owned by admin, to see the rename carried into its permission string.
        const int book = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        clickSystem(window);
        auto* administration =
            window.findChild<AdministrationWindow*>(QStringLiteral("administrationWindow"));
        QVERIFY(administration);
        QVERIFY(administration->isVisible());
        QVERIFY(administration->isModal());
        QVERIFY(!window.findChild<ChangePasswordWindow*>());

        // Renaming the administrator shows in the user pane and keeps his books.
        UserSteps::type(administration, "adminName", QStringLiteral("boss"));
        LoginCheck check;
        // The rename brings up the password re-check once.
        UserSteps::click(administration, "changeAdminButton");
        QCOMPARE(check.times(), 1);
        QCOMPARE(f.prompt.texts(), QStringList{"修改成功"});
        // The user pane shows the new name at once.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("userPane"))->text(),
                 QStringLiteral("当前登录用户[管理员|boss]"));
        QCOMPARE(
            f.t.db().scalar(QStringLiteral("SELECT quanxian FROM zhangtao WHERE id = ?"), {book}).toString(),
            QStringLiteral("[boss]"));

        // Closed and opened again: the same window, and the password is asked again.
        administration->close();
        // Still one administration window, shown again; the next action asks the re-check again,
        // so the acceptance did not outlive the closing.
        clickSystem(window);
        QCOMPARE(window.findChildren<AdministrationWindow*>().size(), 1);
        QVERIFY(administration->isVisible());
        UserSteps::click(administration, "addUserButton");
        QCOMPARE(check.times(), 2);
    }

    void otherUsersChangeTheirOwnPassword()
    {
        AppFixture f;
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("pw"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("ann"), QStringLiteral("pw")));
        clickSystem(window);
        auto* change = window.findChild<ChangePasswordWindow*>(QStringLiteral("changePasswordWindow"));
        QVERIFY(change);
        QVERIFY(change->isVisible());
        QVERIFY(change->isModal());
        QVERIFY(!window.findChild<AdministrationWindow*>());
    }

    // Only the delete guard is on, with a one-minute period, so Entry passes without a window.
    void operationCheckSharesTheAcceptanceWithTheOptionBoxes()
    {
        AppFixture f;
        f.settings.setFlag(QStringLiteral("form3CheckBox4"), true);
        f.settings.setValue(QStringLiteral("scyxsj"), QStringLiteral("1分钟"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        QVERIFY(window.checkOperation(Kind::Entry));

        ModalAnswer<OperationCheckWindow> operation([](OperationCheckWindow* w) {
            UserSteps::type(w, "password", QStringLiteral("123"));
            UserSteps::click(w, "okButton");
        });
        QVERIFY(window.checkOperation(Kind::Delete));
        // 30 seconds is inside the minute, so the second Delete check asks nothing.
        f.clock.advanceSeconds(30);
        QVERIFY(window.checkOperation(Kind::Delete));
        QCOMPARE(operation.times(), 1);

        // Turning the delete guard off and on again withdraws the acceptance at once.
        clickSystem(window);
        auto* administration = window.findChild<AdministrationWindow*>();
        LoginCheck check;
        auto* box = administration->findChild<QCheckBox*>(QStringLiteral("form3CheckBox4"));
        QVERIFY(box->isChecked());
        // Two clicks on the indicator, 8 px from the left at half height: off, then on again.
        for (int click = 0; click < 2; ++click)
            QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(8, box->height() / 2));
        // The stored flag ends on again.
        QCOMPARE(f.settings.value(QStringLiteral("form3CheckBox4")), QStringLiteral("1"));
        administration->close();
        // Only 30 seconds have passed, yet the check asks again, so toggling the guard dropped the
        // acceptance.
        QVERIFY(window.checkOperation(Kind::Delete));
        QCOMPARE(operation.times(), 2);
        QVERIFY(f.prompt.shown().isEmpty());
    }
};

QTEST_MAIN(SystemButtonTest)
#include "tst_system_button.moc"
