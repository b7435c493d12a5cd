#pragma once

#include "users/store/OperationGuard.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

struct AppContext;
class AddressBookWindow;
class AdministrationWindow;
class BookEditorWindow;
class ChartsPage;
class ChangePasswordWindow;
class DiaryWindow;
class HeaderBand;
class LedgerPage;
class LoginWindow;
class MonthlySummaryWindow;
class NavigationBar;
class OperationCheckWindow;
class PictureButton;
class ReminderCenter;
class ReportsPage;
class StatusPane;
class QStackedWidget;
class QSystemTrayIcon;
class QTimer;
class QUrl;

// The program's frame: top strip with background thumbnails and tool bar, header band, the pages,
// the bottom bar with the user pane and navigation, and the tray icon. Closing hides it into the
// tray; only the exit commands end the program, after a question.
class MainWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext& context, QWidget* parent = nullptr);

    // The exit command of the tool bar, the tray menu and the login window.
    void exitProgram();

    // The operation-password check of entering, deleting and modifying records: true when the kind's
    // guard is off or its password is still accepted, otherwise when the user gives it now.
    bool checkOperation(OperationGuard::Kind kind);

    // The entry, record edit and advanced-query windows: while one of them shows, the account
    // books cannot be edited.
    void addEditingWindow(QWidget* window);
    bool isEditingWindowOpen() const;

    // How 关于... opens a web page; false when no browser took it. The system's by default.
    void setUrlOpener(std::function<bool(const QUrl&)> opener);
    // How the program starts again after a restore; QProcess by default, tests count the calls.
    void setRestarter(std::function<bool()> startAgain);
    // The page 帮助 → 使用说明 opens.
    void setGuidePage(const QString& path);

signals:
    // The user confirmed ending the program.
    void quitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* createTopStrip();
    QWidget* createBottomBar();
    void createTrayIcon();

    void restoreBackground();
    void chooseBackground(int number);
    bool loadBackground(int number);
    void showLogin();
    void showLoggedInUser();
    void finishLogin();
    void hideToTray();
    void showFromTray();
    void openSystemWindow();
    void editBooks();
    void showAbout();
    void showGuide();
    void makeDailyBackup();
    void restartProgram();
    void showMonthlySummary();
    void openDiary();

    AppContext& m_context;
    std::array<PictureButton*, 3> m_thumbnails{};
    HeaderBand* m_header;
    QStackedWidget* m_pages;
    LedgerPage* m_ledger;
    ChartsPage* m_charts;
    ReportsPage* m_reports;
    ReminderCenter* m_reminders;
    // Created with the frame: its columns and contacts load a few seconds after start.
    AddressBookWindow* m_contacts;
    // Created at its first opening and kept, with its open tabs, for the run.
    DiaryWindow* m_diary = nullptr;
    StatusPane* m_userPane = nullptr;
    NavigationBar* m_navigation = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QTimer* m_loginTimer;
    LoginWindow* m_login = nullptr;
    bool m_closeToTray = true;
    bool m_shown = false;
    // Acceptance of the operation passwords lasts for the run.
    OperationGuard m_operationGuard;
    OperationCheckWindow* m_operationCheck = nullptr;
    AdministrationWindow* m_administration = nullptr;
    ChangePasswordWindow* m_changePassword = nullptr;
    BookEditorWindow* m_bookEditor = nullptr;
    MonthlySummaryWindow* m_monthlySummary = nullptr;
    QList<QPointer<QWidget>> m_editingWindows;
    std::function<bool(const QUrl&)> m_openUrl;
    QString m_guidePage;
    std::function<bool()> m_startAgain;
    bool m_restarting = false;
};
