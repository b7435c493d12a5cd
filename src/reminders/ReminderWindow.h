#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTimeEdit;
class QTimer;
class ReminderScheduler;
class ReminderSound;
class ReminderStore;

// 提醒: adds and deletes the reminders. Adding one switches the due check on.
class ReminderWindow : public QDialog
{
    Q_OBJECT

public:
    ReminderWindow(AppContext& context, ReminderStore& store, ReminderScheduler& scheduler,
                   ReminderSound& sound, QWidget* parent = nullptr);

    // Shows the table as it is now, e.g. after reminders fired.
    void reload();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void showTime();
    void chooseSound(int index);
    void addReminder();
    void deleteReminders();

    AppContext& m_context;
    ReminderStore& m_store;
    ReminderScheduler& m_scheduler;
    ReminderSound& m_sound;
    QLabel* m_clockLine;
    QDateEdit* m_date;
    QTimeEdit* m_time;
    QComboBox* m_sounds;
    QLineEdit* m_text;
    QRadioButton* m_once;
    QRadioButton* m_daily;
    QListWidget* m_list;
    QTimer* m_tick;
    bool m_soundRestored = false;
};
