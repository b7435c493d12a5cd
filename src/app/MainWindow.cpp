/*
 * Builds the program's main frame, wires its pages, bars, tray icon and dialogs together, and runs
 * the login and exit sequence. The constructor stacks six pages; the ledger page hands its books
 * and current selection to the budget, charts and reports pages, and the navigation bar either
 * switches pages or opens windows. On the first show, the saved background and ledger settings
 * load, and a single-shot timer opens the login window. When a login is accepted, the
 * administrator buttons are set, the daily backup runs and the ledger is filled. Closing hides the
 * window to the tray while m_closeToTray is set; exitProgram clears that flag, and closeEvent asks
 * before emitting quitRequested, except during a restart. Dialogs are created on first use and
 * kept.
 */
#include "app/MainWindow.h"

#include "analysis/ChartsPage.h"
#include "analysis/MonthlySummaryWindow.h"
#include "analysis/ReportsPage.h"
#include "app/HeaderBand.h"
#include "app/LoginWindow.h"
#include "app/NavigationBar.h"
#include "app/PictureButton.h"
#include "app/ProgramInfo.h"
#include "app/StatusPane.h"
#include "budget/BudgetPage.h"
#include "common/AppContext.h"
#include "common/Prompt.h"
#include "contacts/AddressBookWindow.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "ledger/EntryWindow.h"
#include "ledger/LedgerPage.h"
#include "diary/DiaryWindow.h"
#include "ledger/RecordCommands.h"
#include "ledger/RecordEditWindow.h"
#include "ledger/query/AdvancedQueryWindow.h"
#include "ledger/import/SpreadsheetCommands.h"
#include "ledger/store/BookDirectory.h"
#include "reminders/ReminderCenter.h"
#include "users/AdministrationWindow.h"
#include "users/BookEditorWindow.h"
#include "users/ChangePasswordWindow.h"
#include "users/OperationCheckWindow.h"
#include "users/store/UserStore.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QMenu>
#include <QProcess>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

MainWindow::MainWindow(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_header(new HeaderBand(this)), m_pages(new QStackedWidget(this)),
      m_ledger(new LedgerPage(context, this)), m_charts(new ChartsPage(context, this)),
      m_reports(new ReportsPage(context, this)), m_reminders(new ReminderCenter(context, this)),
      m_contacts(new AddressBookWindow(context, this)), m_loginTimer(new QTimer(this)),
      m_operationGuard(context.settings), m_openUrl(&QDesktopServices::openUrl), m_startAgain([] {
          // mid(1) drops argument 0, the program path, so the new run gets the same options as
          // this one.
          return QProcess::startDetached(QCoreApplication::applicationFilePath(),
                                         QCoreApplication::arguments().mid(1));
      })
{
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(ProgramInfo::title());
    setWindowIcon(QIcon(QStringLiteral(":/icons/fenwyx.png")));
    resize(1024, 700);

    m_pages->setObjectName(QStringLiteral("pages"));
    // Page order matters: NavigationBar emits its Button value straight into setCurrentIndex, so
    // Ledger 0, Budget 1, Charts 2 and Reports 3 must be added in exactly this order.
    m_pages->addWidget(m_ledger);
    // The budget page copies the ledger's selector each time it shows.
    m_pages->addWidget(new BudgetPage(
        context, [this] { return m_ledger->books(); }, [this] { return m_ledger->currentBookId(); },
        m_pages));
    m_pages->addWidget(m_charts);
    m_pages->addWidget(m_reports);
    // The diary and address book are windows of their own, so pages 5 and 6 stay empty.
    m_pages->addWidget(new QWidget(m_pages));
    m_pages->addWidget(new QWidget(m_pages));
    // The analysis pages take the ledger's books and selection each time they are shown.
    connect(m_pages, &QStackedWidget::currentChanged, this, [this] {
        // currentChanged fires only when the index really changes. The ledger at index 0 is
        // current from the start, so charts and reports load on the first switch to them and on
        // every later switch back.
        if (m_pages->currentWidget() == m_charts)
            m_charts->showPage(m_ledger->books(), m_ledger->currentBookId());
        else if (m_pages->currentWidget() == m_reports)
            m_reports->showPage(m_ledger->books(), m_ledger->currentBookId());
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(createTopStrip());
    layout->addWidget(m_header);
    // Stretch factor 1 gives all extra height to the pages; the top strip and bottom bar keep
    // their fixed 25 pixels.
    layout->addWidget(m_pages, 1);
    layout->addWidget(createBottomBar());
    createTrayIcon();
    // A reminder that wants the frame brings it back from the tray or from a minimized state.
    connect(m_reminders, &ReminderCenter::mainWindowWanted, this, &MainWindow::showFromTray);

    // Single-shot and started only by the first showEvent, so the login opens once, 200 ms after
    // the first show, and not again when the frame returns from the tray.
    m_loginTimer->setSingleShot(true);
    m_loginTimer->setInterval(200);
    connect(m_loginTimer, &QTimer::timeout, this, &MainWindow::showLogin);

    using Kind = OperationGuard::Kind;
    // All three checks go through checkOperation, so entering, deleting and modifying share the
    // one OperationGuard and its run-long acceptance.
    auto* records = new RecordCommands(context, *m_ledger,
                                       {[this] { return checkOperation(Kind::Entry); },
                                        [this] { return checkOperation(Kind::Delete); },
                                        [this] { return checkOperation(Kind::Modify); }},
                                       this);
    // Registering these windows makes editBooks refuse while the entry or record edit window is
    // visible.
    addEditingWindow(records->entryWindow());
    addEditingWindow(records->editWindow());
    new SpreadsheetCommands(context, *m_ledger, this);

    auto* query = new AdvancedQueryWindow(context, *m_ledger, this);
    addEditingWindow(query);
    // Closing the ledger's query tab also closes the advanced query window.
    connect(m_ledger, &LedgerPage::queryTabClosed, query, &QWidget::close);

    m_ledger->setCommandAvailable(LedgerCommand::EditBooks, true);
    m_ledger->setCommandAvailable(LedgerCommand::MonthlySummary, true);
    m_ledger->setCommandAvailable(LedgerCommand::AdvancedQuery, true);
    // Only these three commands are handled here; any other LedgerCommand reaching this lambda
    // does nothing.
    connect(m_ledger, &LedgerPage::commandRequested, this, [this, query](LedgerCommand command) {
        if (command == LedgerCommand::EditBooks)
            editBooks();
        else if (command == LedgerCommand::MonthlySummary)
            showMonthlySummary();
        else if (command == LedgerCommand::AdvancedQuery)
            query->showWindow();
    });
}

QWidget* MainWindow::createTopStrip()
{
    auto* strip = new QWidget(this);
    strip->setFixedHeight(25);
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(6, 0, 2, 0);
    layout->setSpacing(4);
    // number runs from 1 to 3. That number, not the index, goes to chooseBackground, which reads
    // m_thumbnails at number - 1.
    for (int i = 0; i < 3; ++i) {
        const int number = i + 1;
        auto* thumbnail = new PictureButton(QStringLiteral(":/icons/thumb%1.png").arg(number),
                                            QStringLiteral("背景%1").arg(number), strip);
        thumbnail->setObjectName(QStringLiteral("Ilmtp%1").arg(number));
        thumbnail->setFixedSize(20, 20);
        connect(thumbnail, &PictureButton::clicked, this, [this, number] { chooseBackground(number); });
        layout->addWidget(thumbnail);
        m_thumbnails[i] = thumbnail;
    }
    layout->addStretch();

    auto* helpMenu = new QMenu(strip);
    QAction* guide = helpMenu->addAction(QStringLiteral("使用说明"));
    guide->setObjectName(QStringLiteral("guideAction"));
    // A shortcut fires only while its action belongs to a shown widget. Adding the action to the
    // frame with application context makes the help key work from every window of the program
    // without opening the menu.
    guide->setShortcut(QKeySequence::HelpContents);
    guide->setShortcutContext(Qt::ApplicationShortcut);
    addAction(guide);
    connect(guide, &QAction::triggered, this, &MainWindow::showGuide);
    QAction* about = helpMenu->addAction(QStringLiteral("关于..."));
    about->setObjectName(QStringLiteral("aboutAction"));
    connect(about, &QAction::triggered, this, &MainWindow::showAbout);
    auto* help = new QToolButton(strip);
    help->setObjectName(QStringLiteral("helpButton"));
    help->setText(QStringLiteral("帮助"));
    help->setMenu(helpMenu);
    // InstantPopup opens the menu on any click, because the button has no action of its own.
    help->setPopupMode(QToolButton::InstantPopup);

    auto* toolBar = new QToolBar(strip);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setIconSize(QSize(16, 16));
    toolBar->addWidget(help);
    QAction* exitAction = toolBar->addAction(QStringLiteral("退出"));
    exitAction->setObjectName(QStringLiteral("exitAction"));
    // This goes through exitProgram, so it skips the hide-to-tray branch of closeEvent but still
    // asks the question.
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    layout->addWidget(toolBar);
    return strip;
}

QWidget* MainWindow::createBottomBar()
{
    auto* bar = new QWidget(this);
    bar->setFixedHeight(25);
    auto* layout = new QHBoxLayout(bar);
    layout->setContentsMargins(2, 0, 4, 0);
    layout->setSpacing(2);

    // The panes give way to the navigation bar so that the window fits a 1024 pixel wide screen.
    auto* version = new StatusPane(QStringLiteral("版本") + ProgramInfo::version(), 80, bar);
    // The empty brackets stay until showLoggedInUser fills them as [display name|user name].
    m_userPane = new StatusPane(QStringLiteral("当前登录用户[|]"), 240, bar);
    m_userPane->setObjectName(QStringLiteral("userPane"));
    layout->addWidget(version);
    layout->addWidget(m_userPane);
    layout->addStretch();

    m_navigation = new NavigationBar(bar);
    m_navigation->setObjectName(QStringLiteral("navigation"));
    connect(m_navigation, &NavigationBar::pageChosen, m_pages, &QStackedWidget::setCurrentIndex);
    connect(m_navigation, &NavigationBar::systemChosen, this, &MainWindow::openSystemWindow);
    connect(m_navigation, &NavigationBar::diaryChosen, this, &MainWindow::openDiary);
    connect(m_navigation, &NavigationBar::remindersChosen, m_reminders, &ReminderCenter::openWindow);
    connect(m_navigation, &NavigationBar::contactsChosen, m_contacts, &AddressBookWindow::openWindow);
    layout->addWidget(m_navigation);
    return bar;
}

void MainWindow::createTrayIcon()
{
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("trayMenu"));
    connect(menu->addAction(QStringLiteral("显示主界面")), &QAction::triggered, this,
            &MainWindow::showFromTray);
    connect(menu->addAction(QStringLiteral("隐藏主界面")), &QAction::triggered, this,
            &MainWindow::hideToTray);
    menu->addSeparator();
    connect(menu->addAction(QStringLiteral("退出")), &QAction::triggered, this, &MainWindow::exitProgram);

    m_tray = new QSystemTrayIcon(windowIcon(), this);
    m_tray->setObjectName(QStringLiteral("trayIcon"));
    m_tray->setToolTip(ProgramInfo::title() + ProgramInfo::version());
    m_tray->setContextMenu(menu);
    // Only a double click restores the frame; the right-click menu comes from setContextMenu.
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::DoubleClick)
            showFromTray();
    });
    // The icon object exists either way and is shown only when a tray is present; hideToTray
    // checks the same condition.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        m_tray->show();
}

void MainWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // m_shown limits the start work to the first show; later shows from the tray skip it.
    if (m_shown)
        return;
    m_shown = true;
    restoreBackground();
    m_ledger->loadSortSettings();
    m_ledger->refreshBookNames();
    m_reports->showEmptySheet();
    m_loginTimer->start();
}

void MainWindow::restoreBackground()
{
    int number = m_context.settings.number(QStringLiteral("bg"));
    // Only 1 to 3 name a picture; anything else shows the first.
    if (number < 1 || number > 3)
        number = 1;
    loadBackground(number);
    // The thumbnail is highlighted but not kept, and the number is not written back, even when it
    // was out of range or the picture failed to load.
    m_thumbnails[number - 1]->setHighlighted(true);
}

void MainWindow::chooseBackground(int number)
{
    // A failed load changes nothing: the previous highlight and the saved setting stay.
    if (!loadBackground(number))
        return;
    for (PictureButton* thumbnail : m_thumbnails)
        thumbnail->setHighlighted(false);
    m_thumbnails[number - 1]->setHighlighted(true);
    // Kept so that moving the mouse off the chosen thumbnail does not clear its highlight.
    m_thumbnails[number - 1]->keepHighlight();
    if (!m_context.settings.setValue(QStringLiteral("bg"), QString::number(number)))
        m_context.prompt.error(m_context.db.lastError());
}

bool MainWindow::loadBackground(int number)
{
    // programFolder is joined without a separator, so it must end with one. For example, number 2
    // gives programFolder followed by bg/lc2.jpg.
    const QString path = m_context.session.programFolder + QStringLiteral("bg/lc%1.jpg").arg(number);
    if (m_header->load(path))
        return true;
    m_context.prompt.error(QStringLiteral("无法打开背景图片：") + QDir::toNativeSeparators(path));
    return false;
}

void MainWindow::showLogin()
{
    // The window is built and connected once, so repeated calls do not duplicate connections.
    if (!m_login) {
        m_login = new LoginWindow(m_context, this);
        connect(m_login, &LoginWindow::loggedIn, this, &MainWindow::showLoggedInUser);
        connect(m_login, &LoginWindow::exitRequested, this, &MainWindow::exitProgram);
        connect(m_login, &QDialog::accepted, this, &MainWindow::finishLogin);
    }
    // Modality is set before show, so the login blocks input to every other window of the program.
    m_login->setWindowModality(Qt::ApplicationModal);
    m_login->show();
}

void MainWindow::showLoggedInUser()
{
    const Session& session = m_context.session;
    m_userPane->setText(QStringLiteral("当前登录用户[") + session.displayName + QLatin1Char('|') +
                        session.userName + QLatin1Char(']'));
}

void MainWindow::finishLogin()
{
    const Session& session = m_context.session;
    // Set on every login, so a later non-administrator login hides buttons that an administrator's
    // login had shown.
    m_navigation->setAdministratorButtonsVisible(session.isAdministrator());
    m_reminders->sessionChanged();
    makeDailyBackup();

    // The ledger gets only the books this user may see, with the current book stored for the user
    // selected.
    m_ledger->showBooks(BookDirectory(m_context.db).visibleBooks(session.userName),
                        UserStore(m_context.db).currentBookId(session.userName));
}

void MainWindow::restartProgram()
{
    // A new run reads the restored database from the start; this one ends without asking.
    if (!m_startAgain())
        m_context.prompt.warning(QStringLiteral("程序无法自动重新启动，请手动启动。"));
    // Set before exitProgram so closeEvent skips the question. The exit goes ahead even when the
    // restart failed, after the warning.
    m_restarting = true;
    exitProgram();
}

void MainWindow::setRestarter(std::function<bool()> startAgain)
{
    m_startAgain = std::move(startAgain);
}

void MainWindow::makeDailyBackup()
{
    DatabaseBackup backup(m_context.db, m_context.clock);
    // The backup decides whether today's copy is still due, so logging in repeatedly makes at most
    // the copies it allows.
    if (!backup.dailyCopyDue())
        return;
    QString error;
    // An empty result counts as failure, and the filled error is shown as a warning; the login
    // finishes either way.
    if (backup.makeDated(&error).isEmpty())
        m_context.prompt.warning(QStringLiteral("自动备份数据库失败：") + error);
}

void MainWindow::exitProgram()
{
    // Clearing the flag makes the following close() reach the question instead of hiding to the
    // tray.
    m_closeToTray = false;
    close();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (m_closeToTray) {
        event->ignore();
        hideToTray();
        return;
    }
    if (!m_restarting && !m_context.prompt.askYesNo(QStringLiteral("真的要退出") + ProgramInfo::title() +
                                                    QStringLiteral("吗？"))) {
        // Declining restores hide-to-tray for later window closes, and ignoring the event keeps
        // the frame open.
        m_closeToTray = true;
        event->ignore();
        return;
    }
    event->accept();
    if (m_login)
        m_login->hide();
    emit quitRequested();
}

void MainWindow::hideToTray()
{
    // Without a tray the program could not be reached again once hidden.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        hide();
    else
        showMinimized();
}

void MainWindow::showFromTray()
{
    // Only the minimized bit is cleared, so a maximized state survives; raise and activateWindow
    // bring the frame in front.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

bool MainWindow::checkOperation(OperationGuard::Kind kind)
{
    if (!m_operationCheck)
        m_operationCheck = new OperationCheckWindow(m_context, m_operationGuard, this);
    return m_operationCheck->check(kind);
}

void MainWindow::openSystemWindow()
{
    // Anyone who is not the administrator gets only the change-password window.
    if (!m_context.session.isAdministrator()) {
        if (!m_changePassword)
            m_changePassword = new ChangePasswordWindow(m_context, this);
        m_changePassword->open();
        return;
    }
    if (!m_administration) {
        m_administration = new AdministrationWindow(m_context, m_operationGuard, this);
        // Renaming the administrator updates the user pane, and a restored database restarts the
        // program.
        connect(m_administration, &AdministrationWindow::administratorRenamed, this,
                &MainWindow::showLoggedInUser);
        connect(m_administration, &AdministrationWindow::databaseRestored, this, &MainWindow::restartProgram);
    }
    m_administration->open();
}

void MainWindow::addEditingWindow(QWidget* window)
{
    m_editingWindows.append(window);
}

bool MainWindow::isEditingWindowOpen() const
{
    for (const QPointer<QWidget>& window : m_editingWindows) {
        // QPointer becomes null once its window is deleted, so deleted windows are skipped. Hidden
        // windows do not count either.
        if (window && window->isVisible())
            return true;
    }
    return false;
}

void MainWindow::setUrlOpener(std::function<bool(const QUrl&)> opener)
{
    m_openUrl = std::move(opener);
}

void MainWindow::setGuidePage(const QString& path)
{
    m_guidePage = path;
}

void MainWindow::showGuide()
{
    const QString page = QDir::toNativeSeparators(m_guidePage);
    // An unset or missing path fails this check and gets the not-found message, before any browser
    // is tried.
    if (!QFileInfo::exists(m_guidePage)) {
        m_context.prompt.error(QStringLiteral("找不到使用说明：") + page);
        return;
    }
    if (!m_openUrl(QUrl::fromLocalFile(m_guidePage)))
        m_context.prompt.error(QStringLiteral("没有可以打开使用说明的浏览器，请用浏览器打开：") + page);
}

void MainWindow::showAbout()
{
    if (m_openUrl(QUrl(ProgramInfo::documentationAddress())))
        return;
    // Without a browser the user still learns what runs, on which data, and where help is.
    m_context.prompt.info(ProgramInfo::title() + QLatin1Char(' ') + ProgramInfo::version() +
                          QStringLiteral("\n数据库：") +
                          QDir::toNativeSeparators(m_context.db.connection().databaseName()) +
                          QStringLiteral("\n使用说明：") + ProgramInfo::documentationAddress());
}

void MainWindow::editBooks()
{
    // The refusal covers the entry, record edit and advanced query windows registered in the
    // constructor.
    if (isEditingWindowOpen()) {
        m_context.prompt.error(QStringLiteral("请先关闭当前对话框"));
        return;
    }
    if (!m_bookEditor) {
        m_bookEditor = new BookEditorWindow(m_context, this);
        connect(m_bookEditor, &BookEditorWindow::bookAnnounced, m_ledger, &LedgerPage::announceBook);
        connect(m_bookEditor, &BookEditorWindow::bookRenamed, m_ledger, &LedgerPage::renameBook);
        connect(m_bookEditor, &BookEditorWindow::bookRemoved, m_ledger, &LedgerPage::removeBook);
        connect(m_bookEditor, &BookEditorWindow::recordsMoved, m_ledger, [this](int sourceId, int targetId) {
            // Both books are reloaded, because the move changed the records of the source and the
            // target.
            m_ledger->reloadBook(sourceId);
            m_ledger->reloadBook(targetId);
        });
        // The grids' 帐套 columns name every book, so they follow what the editor changed.
        connect(m_bookEditor, &QDialog::finished, m_ledger, &LedgerPage::refreshBookNames);
    }
    m_bookEditor->open();
}

void MainWindow::showMonthlySummary()
{
    if (!m_monthlySummary)
        m_monthlySummary = new MonthlySummaryWindow(m_context, this);
    // showMonth receives the selection one-based: index 0 becomes 1.
    m_monthlySummary->showMonth(m_ledger->selectedMonthIndex() + 1);
}

void MainWindow::openDiary()
{
    if (!m_diary)
        m_diary = new DiaryWindow(m_context, this);
    // The maximized bit is added before every opening, so a diary the user had restored opens
    // maximized again.
    m_diary->setWindowState(m_diary->windowState() | Qt::WindowMaximized);
    m_diary->open();
}
