/*
 * Runs the due check on a repeating 10-second timer and a single-shot midnight timer. check()
 * reads today's candidates, then fires and marks those whose time has passed. When none are left
 * for today it stops the repeating timer and arms the midnight timer, whose timeout calls start()
 * again. A timer is started only while the session is the administrator's.
 */
#include "reminders/store/ReminderScheduler.h"

#include "data/Clock.h"
#include "data/Session.h"
#include "reminders/store/ReminderStore.h"

ReminderScheduler::ReminderScheduler(ReminderStore& store, const Clock& clock, const Session& session,
                                     QObject* parent)
    : QObject(parent), m_store(store), m_clock(clock), m_session(session), m_timer(this), m_midnight(this)
{
    m_midnight.setObjectName(QStringLiteral("midnight"));
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ReminderScheduler::check);
    m_midnight.setSingleShot(true);
    connect(&m_midnight, &QTimer::timeout, this, &ReminderScheduler::start);
}

void ReminderScheduler::start()
{
    if (!m_session.isAdministrator())
        return;
    m_midnight.stop();
    m_timer.start();
}

void ReminderScheduler::stop()
{
    m_timer.stop();
    m_midnight.stop();
}

std::vector<Reminder> ReminderScheduler::check()
{
    std::vector<Reminder> firedNow;
    if (!m_session.isAdministrator()) {
        stop();
        return firedNow;
    }
    const QDateTime now = m_clock.now();
    const auto candidates = m_store.dueToday(now.date());
    if (!candidates) {
        emit failed(QStringLiteral("无法读取提醒。"));
        return firedNow;
    }
    bool moreToday = false;
    for (const Reminder& reminder : *candidates) {
        // A candidate whose time is still ahead keeps the timer running, since it can fire later
        // today.
        if (!firesAt(reminder, now)) {
            moreToday = true;
            continue;
        }
        // A reminder that cannot be marked is not announced: it would fire again at every check.
        if (!m_store.markFired(reminder, now.date())) {
            emit failed(QStringLiteral("无法记录已到期的提醒。"));
            continue;
        }
        firedNow.push_back(reminder);
    }
    // For example, at 23:59:55 with nothing left, the midnight timer is set to 5000 ms and then
    // restarts the 10-second check.
    if (!moreToday) {
        m_timer.stop();
        armMidnight();
    }
    if (!firedNow.empty())
        emit fired(firedNow);
    return firedNow;
}

bool ReminderScheduler::firesAt(const Reminder& reminder, const QDateTime& now)
{
    const QDate day = reminder.datee.date();
    // A daily reminder may fire on any day from its first one, a one-off only on its own day;
    // dueToday's filter on lastt and flag keeps either from firing twice.
    const bool onItsDay = reminder.daily ? day <= now.date() : day == now.date();
    return onItsDay && now.time() > reminder.datee.time();
}

void ReminderScheduler::armMidnight()
{
    const QDateTime now = m_clock.now();
    const QDateTime nextDay(now.date().addDays(1), QTime(0, 0));
    // Clamped at zero so that a negative interval can never be passed; it then restarts at once.
    m_midnight.start(int(std::max<qint64>(0, now.msecsTo(nextDay))));
}
