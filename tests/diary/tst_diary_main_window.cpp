/*
 * Drives the main window after a real login to check how the diary opens: the navDiary picture
 * button shows a single DiaryWindow child, maximised, modal and titled 日记, and closing that window
 * only hides it. A second case logs in as a user added to the fixture and checks that the button
 * is hidden for them.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "app/PictureButton.h"
#include "diary/DiaryTab.h"
#include "diary/DiaryWindow.h"

#include <QLocale>
#include <QTest>

class DiaryMainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void navigationOpensTheDiaryMaximisedAndModal()
    {
        AppFixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        // No DiaryWindow child exists before the first click, so the click is what builds it.
        QCOMPARE(window.findChild<DiaryWindow*>(), nullptr);
        auto* button = window.findChild<PictureButton*>(QStringLiteral("navDiary"));
        QVERIFY(button->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        auto* diary = window.findChild<DiaryWindow*>(QStringLiteral("diaryWindow"));
        QVERIFY(diary);
        QVERIFY(diary->isVisible());
        QVERIFY(diary->isModal());
        QVERIFY(diary->windowState() & Qt::WindowMaximized);
        QCOMPARE(diary->windowTitle(), QStringLiteral("日记"));

        // Closing only hides it: the next opening shows the same tabs, unsaved text included.
        diary->newDocument();
        diary->activeTab()->setCaption(QStringLiteral("未保存"));
        diary->close();
        QVERIFY(!diary->isVisible());
        QTest::mouseClick(button, Qt::LeftButton);
        // There is still one DiaryWindow child after the second click, so the hidden window is
        // shown again rather than a new one being built.
        QCOMPARE(window.findChildren<DiaryWindow*>().size(), 1);
        QVERIFY(diary->isVisible());
        QCOMPARE(diary->tabCount(), 2);
        QCOMPARE(diary->activeTab()->caption(), QStringLiteral("未保存"));
        // Closing with an unsaved tab asked nothing, so no prompt was recorded.
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void onlyTheAdministratorHasTheDiary()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[lee]"));
        f.t.addUser(QStringLiteral("lee"), QStringLiteral("李"), QStringLiteral("pw"));
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("lee"), QStringLiteral("pw")));
        // Logged in as lee rather than admin, the navigation button stays hidden.
        QVERIFY(!window.findChild<PictureButton*>(QStringLiteral("navDiary"))->isVisible());
    }
};

QTEST_MAIN(DiaryMainWindowTest)
#include "tst_diary_main_window.moc"
