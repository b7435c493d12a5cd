/*
 * Logs in through the real login window that the main window opens, and checks what the session,
 * the user pane, the ledger and the navigation buttons show afterwards. The fixture data uses user
 * and book names with quotes, `%`, `_` and `[`, which shows that names are compared literally
 * rather than as patterns. `LoginWatcher` listens application-wide from before the window exists,
 * so the automatic login's short show-and-close is seen however fast it happens. Other tests cover
 * the window's layout and focus, its keys, the optional user list, failed attempts and leaving the
 * program from the login window.
 */
#include "AppFixture.h"
#include "LoginSteps.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"
#include "app/NavigationBar.h"
#include "app/PictureButton.h"
#include "ledger/LedgerPage.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QSignalSpy>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

// Watches the login window from its first showing, so that a window closing by itself is seen
// whatever the machine's load, without racing its timer.
class LoginWatcher : public QObject
{
public:
    // The filter is installed on the application object, so it sees events of a login window
    // created after the watcher. The destructor removes it.
    LoginWatcher() { qApp->installEventFilter(this); }
    ~LoginWatcher() override { qApp->removeEventFilter(this); }

    bool shown = false;
    bool hidden = false;
    int closeTimeouts = 0;
    QPointer<LoginWindow> login;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<LoginWindow*>(watched);
        // Only the first Show is recorded. That is when the close timer is hooked to count how
        // many times it fires.
        if (window && event->type() == QEvent::Show && !shown) {
            shown = true;
            login = window;
            connect(window->findChild<QTimer*>(QStringLiteral("closeTimer")), &QTimer::timeout, this,
                    [this] { ++closeTimeouts; });
        } else if (window && event->type() == QEvent::Hide && shown) {
            hidden = true;
        }
        // Returning false passes every event on unchanged.
        return false;
    }
};

class LoginTest : public QObject
{
    Q_OBJECT

    static QString pane(MainWindow& window)
    {
        // The pane reads `[display|user]` inside its label text and is empty between the brackets
        // before login.
        return window.findChild<QLabel*>(QStringLiteral("userPane"))->text();
    }

    static LedgerPage* ledger(MainWindow& window) { return window.findChild<LedgerPage*>(); }

    static bool navigationVisible(MainWindow& window, const char* name)
    {
        // `isHidden` tells whether the button was hidden itself, whatever its parent's state.
        return !window.findChild<PictureButton*>(QString::fromUtf8(name))->isHidden();
    }

    // Books and users whose names carry the characters that patterns and quoting trip over.
    static void addBooksAndUsers(AppFixture& f)
    {
        // The second argument lists a book's members in brackets. The book axb, with member [axb],
        // would match user a_b if `_` were treated as a wildcard; the book with [[x] should match
        // only user [x.
        const int home = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin][o'brien]"));
        const int firm = f.t.addBook(QStringLiteral("公司"), QStringLiteral("[张三][admin]"));
        const int mine = f.t.addBook(QStringLiteral("It's mine"), QStringLiteral("[o'brien]"));
        f.t.addBook(QStringLiteral("百分"), QStringLiteral("[%]"));
        f.t.addBook(QStringLiteral("下划线"), QStringLiteral("[a_b]"));
        f.t.addBook(QStringLiteral("括号"), QStringLiteral("[[x]"));
        f.t.addBook(QStringLiteral("axb"), QStringLiteral("[axb]"));
        // Makes 公司 the admin's current book, which is then selected after login.
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ? WHERE username = 'admin'"), {firm});
        // The last argument is the user's current book. User % gets home, which it cannot see, so
        // the first visible book, 百分, is selected instead.
        f.t.addUser(QStringLiteral("O'Brien"), QStringLiteral("奥布莱恩"), QStringLiteral("pw"), mine);
        f.t.addUser(QStringLiteral("%"), QStringLiteral("百分号"), QStringLiteral("pw"), home);
        f.t.addUser(QStringLiteral("a_b"), QStringLiteral("下划线"), QStringLiteral("pw"));
        f.t.addUser(QStringLiteral("[x"), QStringLiteral("方括号"), QStringLiteral("pw"));
        f.t.addUser(QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("密码"), firm);
        // This user has an empty password and belongs to no book.
        f.t.addUser(QStringLiteral("nobody"), QStringLiteral("无帐套"), QString());
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void loginWindowLayout()
    {
        AppFixture f;
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        // The window is 528×323, frameless and modal.
        QCOMPARE(login->size(), QSize(528, 323));
        QVERIFY(login->windowFlags().testFlag(Qt::FramelessWindowHint));
        QVERIFY(login->isModal());
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("password"));
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        QVERIFY(login->findChild<QComboBox*>(QStringLiteral("userName"))->isEditable());
        // The password field comes first in the tab order; without a name the window opens on the name.
        auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
        // Focus opens on the name. The password's next widget in the chain is the name, so the
        // password comes before the name in tab order.
        QCOMPARE(login->focusWidget(), user);
        QCOMPARE(password->nextInFocusChain(), user);
        // The session's date separator is '/' under the Chinese locale set in `initTestCase`.
        QCOMPARE(f.session.dateSeparator, QLatin1Char('/'));
        QCOMPARE(pane(window), QStringLiteral("当前登录用户[|]"));
    }

    void logsInAndOpensVisibleBooks_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedPassword");
        QTest::addColumn<QString>("userName");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QStringList>("books");
        QTest::addColumn<QString>("selected");

        const QStringList adminBooks{"家庭", "公司"};
        // Each row gives what is typed, the stored name and display name the session should get,
        // the books the ledger should list in order and the one selected.
        QTest::newRow("admin, current book") << "admin"
                                             << "123456"
                                             << "admin"
                                             << "管理员" << adminBooks << "公司";
        // Name matching ignores letter case, and the session takes the stored spelling.
        QTest::newRow("other letter case") << "ADMIN"
                                           << "123456"
                                           << "admin"
                                           << "管理员" << adminBooks << "公司";
        // Blanks around both the name and the password are ignored.
        QTest::newRow("blanks around both") << "  Admin "
                                            << "  123456  "
                                            << "admin"
                                            << "管理员" << adminBooks << "公司";
        QTest::newRow("quote") << "o'brien"
                               << "pw"
                               << "O'Brien"
                               << "奥布莱恩" << QStringList{"家庭", "It's mine"} << "It's mine";
        // The current book is not among this user's visible books, so the first visible one is
        // selected.
        QTest::newRow("percent, current book not visible") << "%"
                                                           << "pw"
                                                           << "%"
                                                           << "百分号" << QStringList{"百分"} << "百分";
        QTest::newRow("underscore, no current book") << "a_b"
                                                     << "pw"
                                                     << "a_b"
                                                     << "下划线" << QStringList{"下划线"} << "下划线";
        QTest::newRow("bracket") << "[x"
                                 << "pw"
                                 << "[x"
                                 << "方括号" << QStringList{"括号"} << "括号";
        QTest::newRow("chinese") << "张三"
                                 << "密码"
                                 << "张三"
                                 << "张三" << QStringList{"公司"} << "公司";
        // With no visible book, the login still succeeds but the ledger is empty and no book is
        // selected.
        QTest::newRow("no visible book, empty password") << "nobody"
                                                         << ""
                                                         << "nobody"
                                                         << "无帐套" << QStringList{} << "";
    }

    void logsInAndOpensVisibleBooks()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedPassword);
        QFETCH(QString, userName);
        QFETCH(QString, displayName);
        QFETCH(QStringList, books);
        QFETCH(QString, selected);

        AppFixture f;
        addBooksAndUsers(f);
        MainWindow window(f.context);
        // `logIn` is true only when the login window has closed.
        QVERIFY(LoginSteps::logIn(window, typedName, typedPassword));

        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(f.session.userName, userName);
        QCOMPARE(f.session.displayName, displayName);
        QCOMPARE(pane(window), QStringLiteral("当前登录用户[") + displayName + "|" + userName + "]");
        QCOMPARE(ledger(window)->bookNames(), books);
        QCOMPARE(ledger(window)->currentBookName(), selected);
        QCOMPARE(ledger(window)->activeTab(), 0);
        // The selected book opens as the first tab, and the tab carries its name.
        QCOMPARE(ledger(window)->tabCaption(0), selected);
        // The typed password does not stay in the hidden window.
        QCOMPARE(window.findChild<LoginWindow*>()->findChild<QLineEdit*>(QStringLiteral("password"))->text(),
                 QString());

        // Only users whose display name is 管理员 see these three buttons; the system button shows
        // for everyone.
        const bool administrator = displayName == QStringLiteral("管理员");
        for (const char* name : {"navDiary", "navContacts", "navReminders"})
            QCOMPARE(navigationVisible(window, name), administrator);
        QVERIFY(navigationVisible(window, "navSystem"));
    }

    void selectorIgnoresTheMouseWheel()
    {
        AppFixture f;
        addBooksAndUsers(f);
        MainWindow window(f.context);
        QVERIFY(LoginSteps::logIn(window, QStringLiteral("admin"), QStringLiteral("123456")));
        auto* selector = window.findChild<QComboBox*>(QStringLiteral("bookSelector"));
        QCOMPARE(selector->currentText(), QStringLiteral("公司"));
        // Two wheel steps of 120, one notch each, sent straight to the selector; the selection
        // must stay 公司.
        for (int delta : {120, 120}) {
            QWheelEvent wheel(QPointF(5, 5), selector->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, delta),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(selector, &wheel);
        }
        QCOMPARE(selector->currentText(), QStringLiteral("公司"));
    }

    void wrongPasswordKeepsFieldsAndAllowsRetry()
    {
        AppFixture f;
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        // Each of the three wrong attempts brings one error prompt and leaves both fields as
        // typed.
        for (int attempt = 0; attempt < 3; ++attempt) {
            LoginSteps::type(login, QStringLiteral("admin"), QStringLiteral("12345"));
            LoginSteps::clickLogin(login);
        }
        QCOMPARE(f.prompt.shown().size(), 3);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("用户名或密码有误"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QVERIFY(login->isVisible());
        QCOMPARE(login->findChild<QComboBox*>(QStringLiteral("userName"))->currentText(),
                 QStringLiteral("admin"));
        QCOMPARE(login->findChild<QLineEdit*>(QStringLiteral("password"))->text(), QStringLiteral("12345"));
        QCOMPARE(f.session.userName, QString());
        QCOMPARE(pane(window), QStringLiteral("当前登录用户[|]"));
        QVERIFY(ledger(window)->bookNames().isEmpty());

        // Typing 6 after the kept 12345 gives 123456, which logs in, so a failed attempt can be
        // corrected without retyping.
        QTest::keyClick(login->findChild<QLineEdit*>(QStringLiteral("password")), Qt::Key_6);
        LoginSteps::clickLogin(login);
        QVERIFY(!login->isVisible());
        QCOMPARE(f.session.userName, QStringLiteral("admin"));
    }

    void escapeDoesNotDismissTheLogin()
    {
        AppFixture f;
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        // Neither Esc nor a call to `close` hides the login window, and nobody is logged in.
        QTest::keyClick(login, Qt::Key_Escape);
        login->close();
        QVERIFY(login->isVisible());
        QCOMPARE(f.session.userName, QString());
    }

    // The form3CheckBox2 setting turns the list of user names on ("1") or off ("0").
    void userListOption_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("on") << "1" << QStringList{"admin", "O'Brien", "张三"};
        QTest::newRow("off") << "0" << QStringList{};
    }

    void userListOption()
    {
        QFETCH(QString, option);
        QFETCH(QStringList, listed);
        AppFixture f;
        f.t.addUser(QStringLiteral("O'Brien"), QStringLiteral("奥布莱恩"), QStringLiteral("pw"));
        f.t.addUser(QStringLiteral("张三"), QStringLiteral("张三"), QStringLiteral("pw"));
        f.settings.setValue(QStringLiteral("form3CheckBox2"), option);
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
        QStringList items;
        for (int i = 0; i < user->count(); ++i)
            items.append(user->itemText(i));
        QCOMPARE(items, listed);
        // Even with the list on, the name field starts empty.
        QCOMPARE(user->currentText(), QString());

        // A listed name is picked rather than typed.
        if (!listed.isEmpty()) {
            // Index 2 is 张三 in the expected list, so picking it and typing pw logs that user in.
            user->setCurrentIndex(2);
            QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("pw"));
            LoginSteps::clickLogin(login);
            QCOMPARE(f.session.userName, QStringLiteral("张三"));
        }
    }

    // With form3CheckBox1 on, the login window shows and then closes by itself after one timeout
    // of its 500 ms single-shot timer, logging in as admin. Only the book listing admin is opened;
    // the book whose member is lee is left out.
    void automaticLoginClosesByItself()
    {
        AppFixture f;
        const int book = f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        f.t.addBook(QStringLiteral("别人的"), QStringLiteral("[lee]"));
        f.t.db().execute(QStringLiteral("UPDATE users SET quanxiang = ?"), {book});
        f.settings.setValue(QStringLiteral("form3CheckBox1"), QStringLiteral("1"));
        MainWindow window(f.context);
        LoginWatcher watcher;
        window.showMaximized();
        // Waits until the watcher has seen the window hidden after its first show.
        QTRY_VERIFY(watcher.hidden);
        // It was shown, then its own half-second timer closed it.
        QVERIFY(watcher.shown);
        QCOMPARE(watcher.closeTimeouts, 1);
        const QTimer* closeTimer = watcher.login->findChild<QTimer*>(QStringLiteral("closeTimer"));
        QCOMPARE(closeTimer->interval(), 500);
        QVERIFY(closeTimer->isSingleShot());
        QVERIFY(!watcher.login->isVisible());
        QCOMPARE(f.session.userName, QStringLiteral("admin"));
        QCOMPARE(pane(window), QStringLiteral("当前登录用户[管理员|admin]"));
        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(ledger(window)->bookNames(), QStringList{"家庭"});
        QCOMPARE(ledger(window)->tabCaption(0), QStringLiteral("家庭"));
        QVERIFY(navigationVisible(window, "navDiary"));
    }

    // The stored display name is changed away from 管理员. The window still closes after one timeout,
    // but no user name is set: the session shows 管理员 only as its display name, and the ledger
    // opens no book.
    void automaticLoginWithoutAdministrator()
    {
        AppFixture f;
        f.t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        f.t.db().execute(QStringLiteral("UPDATE users SET truename = '老板'"));
        f.settings.setValue(QStringLiteral("form3CheckBox1"), QStringLiteral("1"));
        MainWindow window(f.context);
        LoginWatcher watcher;
        window.showMaximized();
        QTRY_VERIFY(watcher.hidden);
        QCOMPARE(watcher.closeTimeouts, 1);
        QCOMPARE(f.session.userName, QString());
        QCOMPARE(f.session.displayName, QStringLiteral("管理员"));
        QCOMPARE(pane(window), QStringLiteral("当前登录用户[管理员|]"));
        QVERIFY(ledger(window)->bookNames().isEmpty());
        QCOMPARE(ledger(window)->tabCaption(0), QString());
    }

    // A listed name that merely starts with what was typed is not taken for it.
    void typedNameIsTakenAsTyped()
    {
        AppFixture f;
        // Renaming the admin to root means the list holds root, ann and a, with ann before a, so
        // typing "a" could complete to ann.
        f.t.db().execute(QStringLiteral("UPDATE users SET username = 'root'"));
        f.t.addUser(QStringLiteral("ann"), QStringLiteral("安"), QStringLiteral("ann pw"));
        f.t.addUser(QStringLiteral("a"), QStringLiteral("阿"), QStringLiteral("a pw"));
        f.settings.setValue(QStringLiteral("form3CheckBox2"), QStringLiteral("1"));
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
        QCOMPARE(user->itemText(1), QStringLiteral("ann"));
        QCOMPARE(user->itemText(2), QStringLiteral("a"));

        // Typed into the focused field of the active window, as a user types: only there does the list
        // offer its completions. The offscreen platform leaves the main window active.
        QApplication::setActiveWindow(login);
        user->setFocus();
        QVERIFY(user->hasFocus());
        QTest::keyClicks(user->lineEdit(), QStringLiteral("a"));
        // The field keeps exactly "a", and the password for a then logs in user a.
        QCOMPARE(user->currentText(), QStringLiteral("a"));
        QTest::keyClicks(login->findChild<QLineEdit*>(QStringLiteral("password")), QStringLiteral("a pw"));
        LoginSteps::clickLogin(login);
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(!login->isVisible());
        QCOMPARE(f.session.userName, QStringLiteral("a"));
        QCOMPARE(f.session.displayName, QStringLiteral("阿"));
    }

    // Return or keypad Enter in the name field moves focus to the password without a prompt, even
    // while the name is empty. Return in the password field logs in.
    void enterInTheNameGoesOnToThePassword()
    {
        AppFixture f;
        MainWindow window(f.context);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        QApplication::setActiveWindow(login);
        auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
        auto* password = login->findChild<QLineEdit*>(QStringLiteral("password"));
        // Keys go where the focus is, as the user's do.
        const auto press = [](Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        };
        QCOMPARE(QApplication::focusWidget(), user);
        press(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), password);
        QVERIFY(f.prompt.shown().isEmpty());

        user->setFocus();
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("admin"));
        QCOMPARE(user->currentText(), QStringLiteral("admin"));
        press(Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(QApplication::focusWidget(), password);
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(login->isVisible());
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("123456"));
        press(Qt::Key_Return);
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(!login->isVisible());
        QCOMPARE(f.session.userName, QStringLiteral("admin"));
    }

    // The login window is built on its own here. Once a name has been typed, showing the window
    // again puts focus on the password instead of the name.
    void aNameThereOpensOnThePassword()
    {
        AppFixture f;
        LoginWindow login(f.context);
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        auto* user = login.findChild<QComboBox*>(QStringLiteral("userName"));
        QCOMPARE(login.focusWidget(), user);
        UserTyping::typeText(user->lineEdit(), QStringLiteral("admin"));
        login.hide();
        login.show();
        QVERIFY(QTest::qWaitForWindowExposed(&login));
        QCOMPARE(login.focusWidget(), login.findChild<QLineEdit*>(QStringLiteral("password")));
    }

    void exitFromLoginAnsweredNoKeepsLoginOpen()
    {
        AppFixture f;
        MainWindow window(f.context);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        // Answering No keeps both windows open and does not emit `quitRequested`.
        f.prompt.queueAnswer(Prompt::Answer::No);
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("exitButton")), Qt::LeftButton);
        QCOMPARE(f.prompt.texts(), QStringList{"真的要退出Fenwyx吗？"});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Question);
        QVERIFY(login->isVisible());
        QVERIFY(window.isVisible());
        QCOMPARE(quit.count(), 0);

        // The close-to-tray flag is on again: logging in and closing asks nothing.
        LoginSteps::type(login, QStringLiteral("admin"), QStringLiteral("123456"));
        LoginSteps::clickLogin(login);
        QVERIFY(!login->isVisible());
        window.close();
        // Closing the main window after login adds no prompt to the one already shown and still
        // does not ask to quit.
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(quit.count(), 0);
    }

    // Answering Yes emits `quitRequested` once and hides both windows without logging anyone in.
    void exitFromLoginAnsweredYesEndsTheProgram()
    {
        AppFixture f;
        MainWindow window(f.context);
        QSignalSpy quit(&window, &MainWindow::quitRequested);
        LoginWindow* login = LoginSteps::start(window);
        QVERIFY(login);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("exitButton")), Qt::LeftButton);
        QCOMPARE(quit.count(), 1);
        QVERIFY(!login->isVisible());
        QVERIFY(!window.isVisible());
        QCOMPARE(f.session.userName, QString());
    }
};

QTEST_MAIN(LoginTest)
#include "tst_login.moc"
