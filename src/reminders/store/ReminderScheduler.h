#pragma once

#include "reminders/store/Reminder.h"

#include <QObject>
#include <QTimer>
#include <vector>

class Clock;
class ReminderStore;
struct Session;

// The due check: every 10 seconds while the administrator is logged in it fires the reminders
// whose time of day has passed (strictly) on a day they may fire, and records that they fired.
// It switches itself off when nothing more may fire today and on again at midnight.
class ReminderScheduler : public QObject
{
    Q_OBJECT

public:
    static constexpr int intervalMs = 10000;

    ReminderScheduler(ReminderStore& store, const Clock& clock, const Session& session,
                      QObject* parent = nullptr);

    // Starts the check for the administrator; for anyone else it stays off.
    void start();
    void stop();
    bool isChecking() const { return m_timer.isActive(); }

    // One check at the clock's time; the reminders it fired, in the order of the table.
    std::vector<Reminder> check();

    // Whether the reminder fires at this moment, given it has not fired on now's day: a one-off
    // one on its own day, a daily one on any day from its first, once now's time of day is later
    // than its own.
    static bool firesAt(const Reminder& reminder, const QDateTime& now);

signals:
    void fired(const std::vector<Reminder>& reminders);
    // Reading or marking failed; the text says why.
    void failed(const QString& message);

private:
    void armMidnight();

    ReminderStore& m_store;
    const Clock& m_clock;
    const Session& m_session;
    QTimer m_timer;
    QTimer m_midnight;
};
