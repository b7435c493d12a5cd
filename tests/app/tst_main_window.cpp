/*
 * Drives a MainWindow built on a fresh AppFixture context through Qt Test. It checks the initial
 * pages, the layout at common screen widths, close-to-tray and exit behaviour, the help links, the
 * background choice and navigation. Each slot builds its own fixture and window, so no window
 * state carries from one slot to the next, and most slots log in first through LoginSteps::logIn.
 * The static helpers read state back from the widget tree: PictureButton highlights, the header's
 * painted colour, tray menu actions and the on-screen geometry of tabs. Dialogs never block,
 * because answers are queued on the fixture's prompt before the action that asks, and the recorded
 * prompts are compared afterwards.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "app/HeaderBand.h"
#include "app/MainWindow.h"
#include "app/PictureButton.h"
#include "contacts/AddressBookWindow.h"
#include "ledger/LedgerPage.h"

#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QUrl>

// Holds the test slots; m_openedUrls is its only state, filled by openUrl while that slot is
// registered as the https handler.
class MainWindowTest : public QObject
{
    Q_OBJECT

    static PictureButton* picture(MainWindow& window, const QString& name)
    {
        // findChild searches recursively, so the button may sit at any depth below the window; the
        // first child with that object name is returned.
        return window.findChild<PictureButton*>(name);
    }

    // Returns the highlight state of the thumbnails Ilmtp1 to Ilmtp3 in that order, so {false,
    // true, false} means only the second is highlighted.
    static QList<bool> thumbnailHighlights(MainWindow& window)
    {
        QList<bool> result;
        for (int n = 1; n <= 3; ++n)
            result.append(picture(window, QStringLiteral("Ilmtp%1").arg(n))->isHighlighted());
        return result;
    }

    // Samples the single pixel at the centre of the header band's image and accepts it when each
    // of red, green and blue differs by less than 24; an expected (100, 150, 200) matches a shown
    // (120, 130, 210) but not (124, 150, 200).
    static bool headerShows(MainWindow& window, const QColor& expected)
    {
        auto* header = window.findChild<HeaderBand*>(QStringLiteral("headerBand"));
        // grab() renders the widget itself into a pixmap, so the colour read is what the header
        // paints, whatever lies over it on screen.
        const QColor shown = header->grab().toImage().pixelColor(header->width() / 2, header->height() / 2);
        return qAbs(shown.red() - expected.red()) < 24 && qAbs(shown.green() - expected.green()) < 24 &&
               qAbs(shown.blue() - expected.blue()) < 24;
    }

    // Looks up a tray menu action by exact text; returns null when none matches, and when texts
    // repeat the first in menu order wins.
    static QAction* trayAction(MainWindow& window, const QString& text)
    {
        // findChild without a name takes the first QSystemTrayIcon found below the window.
        const QList<QAction*> actions = window.findChild<QSystemTrayIcon*>()->contextMenu()->actions();
        for (QAction* action : actions) {
            if (action->text() == text)
                return action;
        }
        return nullptr;
    }

    // Simulates the pointer entering or leaving a widget without moving the real cursor; sendEvent
    // delivers synchronously, so the widget has reacted by the time this returns.
    static void hover(QWidget* widget, bool inside)
    {
        if (inside) {
            QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
            QCoreApplication::sendEvent(widget, &enter);
        } else {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(widget, &leave);
        }
    }

    // Tests only the minimised flag, so a window whose state holds both minimised and maximised
    // still counts as minimised.
    static bool minimised(const MainWindow& window)
    {
        return window.windowState().testFlag(Qt::WindowMinimized);
    }

    // Whether the widget is shown and lies wholly inside the window.
    static bool wholeInside(const MainWindow& window, const QWidget* widget)
    {
        // The widget's rectangle is mapped into window coordinates through its parents; a null or
        // hidden widget fails, and so does one sticking out by even one pixel: a widget at x =
        // 1000 that is 30 wide, in a 1024-wide window, reaches 1029 and fails.
        return widget && widget->isVisible() &&
               window.rect().contains(QRect(widget->mapTo(&window, QPoint(0, 0)), widget->size()));
    }

    // Whether the tab lies inside the window and within its bar, which shows it without scrolling.
    static bool tabInside(const MainWindow& window, const QTabBar* bar, int index)
    {
        // tabRect is in the bar's own coordinates, so the bar's rect must contain it (no part
        // scrolled away or clipped by the bar), and the window must contain it once it is shifted
        // by the bar's offset.
        const QRect tab = bar->tabRect(index);
        return wholeInside(window, bar) && bar->rect().contains(tab) &&
               window.rect().contains(tab.translated(bar->mapTo(&window, QPoint(0, 0))));
    }

    // Whether the whole tab shows: inside its bar and clear of the bar's scroll buttons, inside
    // every widget around it, and off the window's edges so that its border shows too.
    static bool tabWhole(const MainWindow& window, const QTabBar* bar, int index)
    {
        // Builds on tabInside; each further test rejects a tab that is partly covered or cut off.
        const QRect tab = bar->tabRect(index);
        if (!tabInside(window, bar, index))
            return false;
        // QTabBar adds scroll-arrow QToolButtons as children when its tabs do not fit; any visible
        // one overlapping the tab hides part of it.
        for (const QToolButton* button : bar->findChildren<QToolButton*>()) {
            if (button->isVisible() && button->geometry().intersects(tab))
                return false;
        }
        // Walks from the bar up through each parent to the window and maps the tab into each one,
        // because a parent narrower than the bar clips the tab even when the window is wide
        // enough.
        for (const QWidget* around = bar; around != &window; around = around->parentWidget()) {
            if (!around->rect().contains(tab.translated(bar->mapTo(around, QPoint(0, 0)))))
                return false;
        }
        // Shrinking the window rect by one pixel on every side demands a one-pixel gap, so a tab
        // that touches the window's edge, where its border would fall on the edge, fails.
        return window.rect()
            .adjusted(1, 1, -1, -1)
            .contains(tab.translated(bar->mapTo(&window, QPoint(0, 0))));
    }

    // URLs received by openUrl; the test object lives across all slots, so the list is cleared
    // before each use.
    QList<QUrl> m_openedUrls;

public slots:
    // Must stay a public slot: QDesktopServices::setUrlHandler calls it by name through the
    // meta-object system and passes the URL that would have gone to the browser.
    void openUrl(const QUrl& url) { m_openedUrls.append(url); }

private slots:
    // Checks the window straight after construction, before any login.
    void initialFrame()
    {
        AppFixture f;
        MainWindow window(f.context);
        QCOMPARE(window.windowTitle(), QStringLiteral("Fenwyx"));
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("pages"));
        QCOMPARE(pages->count(), 6);
        QCOMPARE(pages->currentIndex(), 0);
        QCOMPARE(pages->currentWidget(), window.findChild<LedgerPage*>());
        // Both parts inside the brackets are empty because no one has logged in yet; after login
        // the same label carries both, as everythingFitsCommonScreens checks.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("userPane"))->text(),
                 QStringLiteral("当前登录用户[|]"));

        auto* ledger = window.findChild<LedgerPage*>();
        // Only the first of the six ledger tabs shows with a caption; tabs 1 to 4 are hidden and
        // empty, and tab 5 keeps its caption while hidden.
        QCOMPARE(ledger->tabCaption(0), QStringLiteral("帐套1"));
        QVERIFY(ledger->isTabVisible(0));
        for (int tab = 1; tab < 5; ++tab) {
            QVERIFY(!ledger->isTabVisible(tab));
            QCOMPARE(ledger->tabCaption(tab), QString());
        }
        QVERIFY(!ledger->isTabVisible(5));
        QCOMPARE(ledger->tabCaption(5), QStringLiteral("高级查询页面"));

        QVERIFY(picture(window, QStringLiteral("navLedger"))->isHighlighted());
        for (const char* name :
             {"navLedger", "navBudget", "navCharts", "navReports", "navDiary", "navContacts"})
            QVERIFY(picture(window, QString::fromUtf8(name))->isEnabled());
        QVERIFY(picture(window, QStringLiteral("navReminders"))->isEnabled());
        QVERIFY(picture(window, QStringLiteral("navSystem"))->isEnabled());

        auto* tray = window.findChild<QSystemTrayIcon*>();
        QCOMPARE(tray->toolTip(), QStringLiteral("Fenwyxv6.2"));
        QStringList menu;
        // Separators are written as "-" so that the whole menu layout, including where the
        // separator falls, compares as one list.
        for (QAction* action : tray->contextMenu()->actions())
            menu.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(menu, (QStringList{"显示主界面", "隐藏主界面", "-", "退出"}));
    }

    // Each row gives the window width and the program's start date; the date decides which month
    // and day tabs are current and how many day tabs show.
    void everythingFitsCommonScreens_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QDate>("start");
        QTest::newRow("1024") << 1024 << QDate(2024, 3, 15);
        // The marker and the selection widen the last month tab, and all 31 day tabs show.
        QTest::newRow("1024, started on the last day of the year") << 1024 << QDate(2024, 12, 31);
        QTest::newRow("1366") << 1366 << QDate(2024, 3, 15);
    }

    void everythingFitsCommonScreens()
    {
        QFETCH(int, width);
        QFETCH(QDate, start);
        AppFixture f;
        // The clock and the session start date are both set, so the current month tab and the day
        // tabs follow the row's date.
        f.clock.set(QDateTime(start, QTime(9, 30)));
        f.session.startDate = start;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        // The window must allow 1024 pixels, otherwise the resize below would be clamped and the
        // size comparison would fail before any layout is checked.
        QVERIFY(window.minimumSizeHint().width() <= 1024);
        QVERIFY(window.minimumSize().width() <= 1024);

        // showNormal leaves any maximised state so that resize takes effect; QTRY_COMPARE then
        // retries until the window system has applied the new size.
        window.showNormal();
        window.resize(width, 768);
        QTRY_COMPARE(window.size(), QSize(width, 768));

        // The exit button is found by its text; if several match, the last in child order is kept,
        // and if none matches it stays null, which wholeInside rejects.
        QToolButton* exit = nullptr;
        for (QToolButton* candidate : window.findChildren<QToolButton*>()) {
            if (candidate->text() == QStringLiteral("退出"))
                exit = candidate;
        }
        QVERIFY(wholeInside(window, exit));
        QVERIFY(wholeInside(window, window.findChild<QToolButton*>(QStringLiteral("helpButton"))));
        for (const char* name : {"navLedger", "navBudget", "navCharts", "navReports", "navDiary",
                                 "navContacts", "navReminders", "navSystem"})
            QVERIFY2(wholeInside(window, picture(window, QString::fromUtf8(name))), name);

        // The user pane shows its whole text, not cut short.
        auto* userPane = window.findChild<QLabel*>(QStringLiteral("userPane"));
        QCOMPARE(userPane->text(), QStringLiteral("当前登录用户[管理员|admin]"));
        QVERIFY(wholeInside(window, userPane));
        // Comparing the content width with the pixel advance of the full text catches a label that
        // sits inside the window but is too narrow, which would clip its text.
        QVERIFY(userPane->contentsRect().width() >=
                userPane->fontMetrics().horizontalAdvance(userPane->text()));

        auto* months = window.findChild<QTabBar*>(QStringLiteral("monthTabs"));
        QCOMPARE(months->tabText(11), QStringLiteral("12月"));
        // Month tabs count from 0, so a March start date makes tab 2 current.
        QCOMPARE(months->currentIndex(), start.month() - 1);
        for (int month = 0; month < 12; ++month)
            QVERIFY2(tabWhole(window, months, month), qPrintable(months->tabText(month)));
        auto* days = window.findChild<QTabBar*>(QStringLiteral("dayTabs"));
        // The tab at index 31 must show exactly when the start month has 31 days; hidden day tabs
        // take no space and are skipped below.
        QCOMPARE(days->isTabVisible(31), start.daysInMonth() == 31);
        for (int day = 0; day < days->count(); ++day) {
            if (days->isTabVisible(day))
                QVERIFY2(tabWhole(window, days, day), qPrintable(days->tabText(day)));
        }
        auto* books = window.findChild<QTabBar*>(QStringLiteral("bookTabs"));
        // Only the first account tab is checked, and only against the window and its bar, not
        // against scroll buttons or the one-pixel margin used for month and day tabs.
        QVERIFY(tabInside(window, books, 0));
    }

    // Closing the window minimises it instead of quitting and asks nothing; the tray actions and
    // icon activation then restore or minimise it.
    void closeButtonHidesWithoutQuestion()
    {
        AppFixture f;
        MainWindow window(f.context);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        // The checks below expect no system tray, so the slot stops here when one exists rather
        // than run under a different setup.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());

        window.close();
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(minimised(window));
        QCOMPARE(quit.count(), 0);

        // Showing from the tray restores the window maximised, not at its earlier normal size.
        trayAction(window, QStringLiteral("显示主界面"))->trigger();
        QVERIFY(!minimised(window));
        QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(window.isVisible());

        trayAction(window, QStringLiteral("隐藏主界面"))->trigger();
        QVERIFY(minimised(window));

        auto* tray = window.findChild<QSystemTrayIcon*>();
        // Emitting activated by hand stands in for tray clicks: a single click leaves the window
        // minimised and only a double-click restores it.
        emit tray->activated(QSystemTrayIcon::Trigger);
        QVERIFY(minimised(window));
        emit tray->activated(QSystemTrayIcon::DoubleClick);
        QVERIFY(!minimised(window));
        QVERIFY(window.windowState().testFlag(Qt::WindowMaximized));
        QVERIFY(f.prompt.shown().isEmpty());
    }

    // The exit question can be reached from the tool bar action and from the tray menu entry; both
    // rows run the same checks.
    void exitAsks_data()
    {
        QTest::addColumn<bool>("fromTray");
        QTest::newRow("tool bar") << false;
        QTest::newRow("tray menu") << true;
    }

    void exitAsks()
    {
        QFETCH(bool, fromTray);
        AppFixture f;
        MainWindow window(f.context);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        QAction* exit = fromTray ? trayAction(window, QStringLiteral("退出"))
                                 : window.findChild<QAction*>(QStringLiteral("exitAction"));
        QVERIFY(exit);

        // The answer is queued before triggering, because the question is asked while trigger()
        // runs.
        f.prompt.queueAnswer(Prompt::Answer::No);
        exit->trigger();
        QCOMPARE(f.prompt.texts(), QStringList{"真的要退出Fenwyx吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        // After No, the window stays shown and not minimised, and quitRequested is not emitted.
        QVERIFY(window.isVisible());
        QVERIFY(!minimised(window));
        QCOMPARE(quit.count(), 0);

        // No turned the close-to-tray flag back on.
        window.close();
        // The close after the refusal asks nothing, so there is still one prompt, and the window
        // minimises as in closeButtonHidesWithoutQuestion.
        QCOMPARE(f.prompt.shown().size(), 1);
        QVERIFY(minimised(window));

        // After Yes, quitRequested is emitted once and the window is hidden.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        exit->trigger();
        QCOMPARE(f.prompt.shown().size(), 2);
        QCOMPARE(quit.count(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    // Clicks the real tool button with the mouse to show that it leads to the same exit path as
    // the action; the queued Yes lets the quit go through.
    void exitToolButtonIsClickable()
    {
        AppFixture f;
        MainWindow window(f.context);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        QToolButton* button = nullptr;
        for (QToolButton* candidate : window.findChildren<QToolButton*>()) {
            if (candidate->text() == QStringLiteral("退出"))
                button = candidate;
        }
        QVERIFY(button);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
    }

    void aboutOpensTheWebPage()
    {
        AppFixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* help = window.findChild<QToolButton*>(QStringLiteral("helpButton"));
        QCOMPARE(help->text(), QStringLiteral("帮助"));
        QCOMPARE(help->popupMode(), QToolButton::InstantPopup);
        QCOMPARE(help->menu()->actions().size(), 2);
        QCOMPARE(help->menu()->actions().first()->text(), QStringLiteral("使用说明"));
        QAction* about = help->menu()->actions().last();
        QCOMPARE(about->text(), QStringLiteral("关于..."));

        m_openedUrls.clear();
        // setUrlHandler routes https URLs to openUrl on this object instead of the desktop
        // browser; it is removed right after the trigger so that no later slot is affected.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        about->trigger();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QCOMPARE(m_openedUrls, QList<QUrl>{QUrl(QStringLiteral("https://fenwyx.example.org/docs/"))});
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void guideOpensItsPageOrSaysWhereItBelongs()
    {
        AppFixture f;
        MainWindow window(f.context);
        QList<QUrl> opened;
        bool browser = true;
        // The lambda records each URL and returns browser, which stands for whether a browser
        // could open it; it captures by reference, so setting browser later changes its answer.
        window.setUrlOpener([&](const QUrl& url) {
            opened.append(url);
            return browser;
        });
        const QString page = f.t.folder() + QStringLiteral("guide/index.html");
        window.setGuidePage(page);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* guide = window.findChild<QAction*>(QStringLiteral("guideAction"));
        QCOMPARE(guide->shortcut(), QKeySequence(QKeySequence::HelpContents));

        // With no guide file on disk nothing is opened, and an error names the expected path with
        // native separators.
        guide->trigger();
        QVERIFY(opened.isEmpty());
        QCOMPARE(f.prompt.texts(), QStringList{"找不到使用说明：" + QDir::toNativeSeparators(page)});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);

        // Once an empty file exists at the path it is opened as a local-file URL and no prompt
        // appears; an empty file is enough.
        QVERIFY(QDir().mkpath(f.t.folder() + QStringLiteral("guide")));
        QVERIFY(QFile(page).open(QIODevice::WriteOnly));
        // The earlier error is cleared so that the next texts() shows only what this trigger
        // produced.
        f.prompt.clear();
        guide->trigger();
        QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page)});
        QVERIFY(f.prompt.texts().isEmpty());

        // When the opener reports that no browser took the page, a different message asks the user
        // to open the path by hand.
        browser = false;
        guide->trigger();
        QCOMPARE(f.prompt.texts(), QStringList{"没有可以打开使用说明的浏览器，请用浏览器打开：" +
                                               QDir::toNativeSeparators(page)});
    }

    // When the opener fails for the about page, an information box replaces it, built from the
    // version line, a native-separator path from the fixture and the guide URL.
    void aboutWithoutBrowserShowsAboutBox()
    {
        AppFixture f;
        MainWindow window(f.context);
        QList<QUrl> tried;
        window.setUrlOpener([&tried](const QUrl& url) {
            tried.append(url);
            return false;
        });
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        window.findChild<QAction*>(QStringLiteral("aboutAction"))->trigger();
        QCOMPARE(tried, QList<QUrl>{QUrl(QStringLiteral("https://fenwyx.example.org/docs/"))});
        QCOMPARE(f.prompt.texts(),
                 QStringList{"Fenwyx v6.2\n数据库：" + QDir::toNativeSeparators(f.t.path()) +
                             "\n使用说明：https://fenwyx.example.org/docs/"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Information);
    }

    // The first window lives in its own block so that it is destroyed before the second is built
    // on the same fixture, which simulates a restart that reads the setting back.
    void backgroundChoiceSurvivesRestart()
    {
        AppFixture f;
        {
            MainWindow window(f.context);
            QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
            QCOMPARE(thumbnailHighlights(window), (QList<bool>{true, false, false}));
            QVERIFY(headerShows(window, AppFixture::backgroundColor(1)));

            // Clicking a thumbnail saves its number as a string under "bg", moves the highlight
            // and repaints the header.
            QTest::mouseClick(picture(window, QStringLiteral("Ilmtp2")), Qt::LeftButton);
            QCOMPARE(f.settings.value(QStringLiteral("bg")), QStringLiteral("2"));
            QCOMPARE(thumbnailHighlights(window), (QList<bool>{false, true, false}));
            QVERIFY(headerShows(window, AppFixture::backgroundColor(2)));
            // The chosen thumbnail stays highlighted when the mouse leaves it.
            hover(picture(window, QStringLiteral("Ilmtp2")), false);
            QVERIFY(picture(window, QStringLiteral("Ilmtp2"))->isHighlighted());
        }
        // The restarted window is shown without any login, yet it already shows the saved
        // background and highlight.
        MainWindow restarted(f.context);
        restarted.showMaximized();
        QCOMPARE(thumbnailHighlights(restarted), (QList<bool>{false, true, false}));
        QVERIFY(headerShows(restarted, AppFixture::backgroundColor(2)));
        QVERIFY(f.prompt.shown().isEmpty());
    }

    // Stored values outside 1 to 3, text and an empty string all fall back to the first
    // background.
    void backgroundSettingOutOfRangeShowsTheFirst_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("zero") << "0";
        QTest::newRow("four") << "4";
        QTest::newRow("negative") << "-2";
        QTest::newRow("text") << "blue";
        QTest::newRow("empty") << "";
    }

    void backgroundSettingOutOfRangeShowsTheFirst()
    {
        QFETCH(QString, stored);
        AppFixture f;
        f.settings.setValue(QStringLiteral("bg"), stored);
        MainWindow window(f.context);
        window.showMaximized();
        QCOMPARE(thumbnailHighlights(window), (QList<bool>{true, false, false}));
        QVERIFY(headerShows(window, AppFixture::backgroundColor(1)));
        QVERIFY(f.prompt.shown().isEmpty());
        // The fallback changes only what is shown; the stored value is left as it was.
        QCOMPARE(f.settings.value(QStringLiteral("bg")), stored);
    }

    void unreadableBackgroundIsReportedAndNotSaved_data()
    {
        QTest::addColumn<bool>("missing");
        QTest::newRow("missing file") << true;
        QTest::newRow("not a picture") << false;
    }

    // Background 3's file is either deleted or overwritten with bytes that are not an image;
    // clicking its thumbnail must report the path and keep background 1 in the setting, the header
    // and the highlights.
    void unreadableBackgroundIsReportedAndNotSaved()
    {
        QFETCH(bool, missing);
        AppFixture f;
        QFile file(f.backgroundPath(3));
        if (missing) {
            QVERIFY(file.remove());
        } else {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("this is no picture");
            file.close();
        }
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));

        QTest::mouseClick(picture(window, QStringLiteral("Ilmtp3")), Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("无法打开背景图片：") + f.backgroundPath(3)});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QCOMPARE(f.settings.value(QStringLiteral("bg")), QStringLiteral("1"));
        QVERIFY(headerShows(window, AppFixture::backgroundColor(1)));
        // The pointer is moved off the thumbnail first, so the check does not count a hover
        // highlight left by the click.
        hover(picture(window, QStringLiteral("Ilmtp3")), false);
        QCOMPARE(thumbnailHighlights(window), (QList<bool>{true, false, false}));
    }

    // A missing file for the saved background is reported at startup, yet that thumbnail still
    // shows as chosen; picking background 1 afterwards works and saves "1".
    void missingBackgroundAtStartIsReported()
    {
        AppFixture f;
        QVERIFY(QFile::remove(f.backgroundPath(2)));
        f.settings.setValue(QStringLiteral("bg"), QStringLiteral("2"));
        MainWindow window(f.context);
        window.showMaximized();
        QCOMPARE(f.prompt.texts(), QStringList{QStringLiteral("无法打开背景图片：") + f.backgroundPath(2)});
        QCOMPARE(thumbnailHighlights(window), (QList<bool>{false, true, false}));

        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        QTest::mouseClick(picture(window, QStringLiteral("Ilmtp1")), Qt::LeftButton);
        QCOMPARE(f.settings.value(QStringLiteral("bg")), QStringLiteral("1"));
        QVERIFY(headerShows(window, AppFixture::backgroundColor(1)));
    }

    void navigationSwitchesPages()
    {
        AppFixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* pages = window.findChild<QStackedWidget*>(QStringLiteral("pages"));
        const QStringList buttons{"navLedger", "navBudget", "navCharts", "navReports"};
        // Button order matches page index, and pages are visited as 2, 1, 3, 0 so that each click
        // leaves the previous page and the last returns to the start; after each click only the
        // clicked button is highlighted.
        for (int page : {2, 1, 3, 0}) {
            QTest::mouseClick(picture(window, buttons.at(page)), Qt::LeftButton);
            QCOMPARE(pages->currentIndex(), page);
            for (int other = 0; other < buttons.size(); ++other)
                QCOMPARE(picture(window, buttons.at(other))->isHighlighted(), other == page);
        }
        QVERIFY(f.prompt.shown().isEmpty());
    }

    // The contacts button opens the address book as a maximised, modal, stay-on-top window instead
    // of switching pages, so the page stack stays on 0.
    void contactsButtonOpensTheAddressBookAboveTheMainWindow()
    {
        AppFixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* book = window.findChild<AddressBookWindow*>(QStringLiteral("addressBookWindow"));
        QVERIFY(!book->isVisible());
        QTest::mouseClick(picture(window, QStringLiteral("navContacts")), Qt::LeftButton);
        QVERIFY(book->isVisible());
        QCOMPARE(book->windowTitle(), QStringLiteral("通讯录"));
        QVERIFY(book->isMaximized());
        QCOMPARE(QApplication::activeModalWidget(), book);
        QVERIFY(book->windowFlags() & Qt::WindowStaysOnTopHint);
        QCOMPARE(window.findChild<QStackedWidget*>(QStringLiteral("pages"))->currentIndex(), 0);
        book->close();
    }

    // The current page's button stays highlighted after the pointer leaves, while another button
    // is highlighted only while the pointer is inside; thumbnails follow the same rule and keep
    // the chosen one lit.
    void hoverHighlightsOnlyWhileInside()
    {
        AppFixture f;
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        PictureButton* ledger = picture(window, QStringLiteral("navLedger"));
        PictureButton* charts = picture(window, QStringLiteral("navCharts"));

        hover(ledger, true);
        hover(ledger, false);
        QVERIFY(ledger->isHighlighted());

        hover(charts, true);
        QVERIFY(charts->isHighlighted());
        hover(charts, false);
        QVERIFY(!charts->isHighlighted());
        QVERIFY(ledger->isHighlighted());

        hover(picture(window, QStringLiteral("Ilmtp3")), true);
        QCOMPARE(thumbnailHighlights(window), (QList<bool>{true, false, true}));
        hover(picture(window, QStringLiteral("Ilmtp3")), false);
        QCOMPARE(thumbnailHighlights(window), (QList<bool>{true, false, false}));
    }
};

// QTEST_MAIN creates the application object the widget tests need and runs every private slot in
// declaration order.
QTEST_MAIN(MainWindowTest)
#include "tst_main_window.moc"
