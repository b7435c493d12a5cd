#pragma once

#include "reminders/store/Reminder.h"

#include <QList>
#include <optional>
#include <vector>

class Database;

// Every statement on table tixing. A reminder fires at most once: a one-off one on its day, a
// daily one once a day from its first day on; what has fired is stored, so a restart never fires
// it again.
class ReminderStore
{
public:
    static constexpr int maximumCount = 12;

    enum class AddOutcome
    {
        Added,
        Full,
        Failed
    };

    explicit ReminderStore(Database& db);

    // All reminders in the order they were added; empty when the read failed (the database's
    // read-failure handler has been told).
    std::optional<std::vector<Reminder>> all();
    // Stores a new reminder not yet fired: its id, flag and lastt are set here. Refused when
    // maximumCount reminders are stored already.
    AddOutcome add(Reminder& reminder);
    // Deletes the reminders in the given order, all or none.
    bool remove(const QList<qint64>& ids);

    // The reminders that may fire today: one-off ones of today not yet fired and daily ones whose
    // first day has come and that have not fired today, whatever their time of day.
    std::optional<std::vector<Reminder>> dueToday(const QDate& today);
    // Records that the reminder fired today.
    bool markFired(const Reminder& reminder, const QDate& today);

private:
    std::optional<std::vector<Reminder>> read(const QString& sql, const QVariantList& values);

    Database& m_db;
};
