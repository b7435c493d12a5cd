#pragma once

#include "reminders/store/Reminder.h"

#include <QObject>
#include <memory>
#include <vector>

struct AppContext;
class QWidget;
class ReminderPopup;
class ReminderScheduler;
class ReminderSound;
class ReminderStore;
class ReminderWindow;

// The reminders of a program run: the due check, its sounds and popup, and the reminder window.
class ReminderCenter : public QObject
{
    Q_OBJECT

public:
    // The reminder window belongs to windowParent; the popup is a window of its own.
    ReminderCenter(AppContext& context, QWidget* windowParent);
    ~ReminderCenter() override;

    // After a login: the check runs for the administrator only.
    void sessionChanged();
    void openWindow();

    ReminderScheduler& scheduler() { return *m_scheduler; }
    ReminderPopup* popup() { return m_popup.get(); }
    ReminderWindow* window() { return m_window; }

signals:
    // 添加提醒 of the popup: the main window comes back from the tray before the window opens.
    void mainWindowWanted();

private:
    void announce(const std::vector<Reminder>& reminders);

    AppContext& m_context;
    QWidget* m_windowParent;
    std::unique_ptr<ReminderStore> m_store;
    ReminderSound* m_sound;
    ReminderScheduler* m_scheduler;
    std::unique_ptr<ReminderPopup> m_popup;
    ReminderWindow* m_window = nullptr;
};
