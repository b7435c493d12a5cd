/*
 * Holds every statement on table tixing. datee is stored as text in yyyy-MM-dd HH:mm:ss and lastt
 * as an ISO date. Writes that must go together run under a Transaction. Every read goes through
 * read(), which maps the seven selected columns to Reminder fields and reports a failure as an
 * empty optional. chongfu marks a daily reminder and flag a fired one-off.
 */
#include "reminders/store/ReminderStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QSqlQuery>

namespace {

const QString columns =
    QStringLiteral("SELECT id, datee, shengyin, neirong, chongfu, flag, lastt FROM tixing");
const QString dateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

} // namespace

ReminderStore::ReminderStore(Database& db) : m_db(db) {}

std::optional<std::vector<Reminder>> ReminderStore::all()
{
    return read(columns + QStringLiteral(" ORDER BY id"), {});
}

ReminderStore::AddOutcome ReminderStore::add(Reminder& reminder)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return AddOutcome::Failed;
    // Counting inside the transaction keeps the count and the insert together.
    const QVariant count = m_db.scalar(QStringLiteral("SELECT count(*) FROM tixing"));
    if (!count.isValid())
        return AddOutcome::Failed;
    // With 12 rows stored, a 13th is refused, since 12 >= 12.
    if (count.toInt() >= maximumCount)
        return AddOutcome::Full;
    // lastt is the day before the first day, so a daily reminder may fire on its first day.
    const QString lastt = reminder.datee.date().addDays(-1).toString(Qt::ISODate);
    if (!m_db.execute(QStringLiteral("INSERT INTO tixing (datee, shengyin, neirong, chongfu, lastt) "
                                     "VALUES (?, ?, ?, ?, ?)"),
                      {reminder.datee.toString(dateTimeFormat), reminder.shengyin, reminder.neirong,
                       reminder.daily ? 1 : 0, lastt}))
        return AddOutcome::Failed;
    // Read before the commit so that it gives the id of this insert.
    const qint64 id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    if (!transaction.commit())
        return AddOutcome::Failed;
    // The caller's struct gets the stored values only after a successful commit.
    reminder.id = id;
    reminder.fired = false;
    reminder.lastt = reminder.datee.date().addDays(-1);
    return AddOutcome::Added;
}

bool ReminderStore::remove(const QList<qint64>& ids)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // The first failing delete, including an id that is no longer present, returns before the
    // commit, so no delete is committed.
    for (const qint64 id : ids) {
        if (!m_db.executeChange(QStringLiteral("DELETE FROM tixing WHERE id = ?"), {id},
                                QStringLiteral("提醒已不存在。")))
            return false;
    }
    return transaction.commit();
}

std::optional<std::vector<Reminder>> ReminderStore::dueToday(const QDate& today)
{
    const QString day = today.toString(Qt::ISODate);
    // date(datee) takes only the day part of the stored text, so the time of day plays no part
    // here. For 2015-03-05, a daily reminder with lastt 2015-03-04 qualifies and one with lastt
    // 2015-03-05 does not.
    return read(columns + QStringLiteral(" WHERE (date(datee) = ? AND chongfu = 0 AND flag = 0)"
                                         " OR (date(datee) <= ? AND chongfu = 1 AND date(lastt) < ?)"
                                         " ORDER BY id"),
                {day, day, day});
}

bool ReminderStore::markFired(const Reminder& reminder, const QDate& today)
{
    // A daily reminder records the day in lastt and stays active; a one-off one gets flag 1 and
    // leaves dueToday for good.
    if (reminder.daily)
        return m_db.executeChange(QStringLiteral("UPDATE tixing SET lastt = ? WHERE id = ?"),
                                  {today.toString(Qt::ISODate), reminder.id},
                                  QStringLiteral("提醒已不存在。"));
    return m_db.executeChange(QStringLiteral("UPDATE tixing SET flag = 1 WHERE id = ?"), {reminder.id},
                              QStringLiteral("提醒已不存在。"));
}

std::optional<std::vector<Reminder>> ReminderStore::read(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = m_db.query(sql, values);
    std::vector<Reminder> reminders;
    while (q.next()) {
        Reminder r;
        r.id = q.value(0).toLongLong();
        r.datee = QDateTime::fromString(q.value(1).toString(), dateTimeFormat);
        r.shengyin = q.value(2).toString();
        r.neirong = q.value(3).toString();
        r.daily = q.value(4).toInt() != 0;
        r.fired = q.value(5).toInt() != 0;
        // left(10) keeps only the date, even if lastt was stored with a time.
        r.lastt = QDate::fromString(q.value(6).toString().left(10), Qt::ISODate);
        reminders.push_back(r);
    }
    // A query that ended in error gives nullopt instead of the rows read so far.
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return reminders;
}
