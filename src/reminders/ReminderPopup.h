#pragma once

#include "reminders/store/Reminder.h"

#include <QDialog>
#include <vector>

class QListWidget;

// 闹钟提醒: the reminders fired during this program run, newest last. A window of its own,
// always on top, so it shows even while the main window is hidden in the tray.
class ReminderPopup : public QDialog
{
    Q_OBJECT

public:
    explicit ReminderPopup(QWidget* parent = nullptr);

    // Adds the lines and shows the popup when it is hidden.
    void announce(const std::vector<Reminder>& reminders);

signals:
    // 添加提醒: the popup has closed.
    void addRequested();

private:
    QListWidget* m_list;
};
