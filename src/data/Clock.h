/*
 * Abstract time source: code asks now() or today(), SystemClock answers from the system clock, and
 * SettableClock holds a fixed time that set() and advanceSeconds() move.
 */
#pragma once

#include <QDateTime>

// Source of the current local time; tests use a settable one.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    // The local date of whatever now() returns.
    QDate today() const { return now().date(); }
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class SettableClock : public Clock
{
public:
    explicit SettableClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& now) { m_now = now; }
    void advanceSeconds(qint64 seconds) { m_now = m_now.addSecs(seconds); }

private:
    QDateTime m_now;
};
