/*
 * Builds and runs the ledger's statements on table shouzhi. Period loads and the filter panel each
 * produce a RecordCondition of terms and bound values. selectStatement joins that condition to the
 * fixed column list and the SortSpec clause, and records reads the rows through RowReader by
 * column position. Writes bind the fields through recordValues, whose order matches the INSERT
 * column list; updateRecord removes the book value from that list and appends the id. Errors are
 * left in the Database and read back through lastError.
 */
#include "ledger/store/LedgerStore.h"

#include "data/Database.h"
#include "data/RowReader.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "ledger/store/SortSpec.h"

#include <QSqlQuery>
#include <optional>
#include <type_traits>
#include <utility>

namespace {

// The position of each column here is the index that records reads it by through RowReader, so
// changing this list means changing those indexes too.
const QString recordColumns = QStringLiteral(
    "id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, zjia");

// Parses count decimal digits starting at from and returns -1 at the first non-digit. For example,
// "2023-05-01" from 0 with count 4 gives 2023. The caller must make sure that from + count fits
// within text.
int digitsAt(const QString& text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The trimmed text of a criterion, or empty when it places no condition.
QString criterion(const QString& text)
{
    const QString trimmed = text.trimmed();
    // For example, " 全部 " trims to the any value and becomes empty, which places no condition,
    // while " 餐饮 " becomes "餐饮".
    return trimmed == LedgerFilter::anyValue() ? QString() : trimmed;
}

// A date that is no date binds NULL, which equals nothing: not even the rows stored without a date.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(SqlDialect::isoDate(date)) : QVariant();
}

void addRange(RecordCondition& condition, const SqlDialect::DateRange& range)
{
    // The range is half-open, so the first day of the next period is excluded and consecutive
    // periods never share a day.
    condition.add(QStringLiteral("datee >= ? AND datee < ?"), {range.first, range.next});
}

RecordCondition bookCondition(int bookId)
{
    RecordCondition condition;
    // Every condition the store builds starts with this term, so bookId is always the first bound
    // value.
    condition.add(QStringLiteral("zhangtao = ?"), {bookId});
    return condition;
}

// Position of zhangtao among the values below.
constexpr int bookValueIndex = 9;

QVariantList recordValues(const Record& record)
{
    // Eleven values in the INSERT's column order, with the date written as ISO text and zjia
    // computed last. For example, jine 2.5 and shuliang 4 bind zjia 10.
    return {record.szflag,
            SqlDialect::isoDate(record.datee),
            record.people,
            record.fangshi,
            record.leibie,
            record.xiang,
            record.jine,
            record.shuliang,
            record.beizhu,
            record.zhangtao,
            record.jine * record.shuliang};
}

} // namespace

LedgerStore::LedgerStore(Database& db) : m_db(db) {}

RecordCondition LedgerStore::monthCondition(int bookId, int year, int month)
{
    RecordCondition condition = bookCondition(bookId);
    addRange(condition, SqlDialect::monthRange(year, month));
    return condition;
}

RecordCondition LedgerStore::dayCondition(int bookId, const QDate& day)
{
    RecordCondition condition = bookCondition(bookId);
    // An invalid day binds NULL, so the load returns no rows instead of every row of the book.
    condition.add(QStringLiteral("datee = ?"), {dateValue(day)});
    return condition;
}

RecordCondition LedgerStore::filterCondition(const LedgerFilter& filter)
{
    RecordCondition condition = bookCondition(filter.bookId);
    // Each mode adds at most one date term, and All adds none, which leaves only the book
    // condition.
    switch (filter.dateMode) {
    case LedgerFilter::DateMode::Year:
        addRange(condition, SqlDialect::yearRange(filter.year));
        break;
    case LedgerFilter::DateMode::Month:
        addRange(condition, SqlDialect::monthRange(filter.year, filter.month));
        break;
    case LedgerFilter::DateMode::Day:
        condition.add(QStringLiteral("datee = ?"), {dateValue(filter.day)});
        break;
    case LedgerFilter::DateMode::Range:
        // BETWEEN includes both ends, unlike the half-open ranges of the other modes. If either
        // end is invalid it binds NULL and the term matches nothing.
        condition.add(QStringLiteral("datee BETWEEN ? AND ?"),
                      {dateValue(filter.from), dateValue(filter.to)});
        break;
    case LedgerFilter::DateMode::All:
        break;
    }
    // Each pair holds a fixed term and the filter field bound to it. Terms are therefore always
    // program text, and the pointers avoid copying the strings.
    const std::pair<const char*, const QString*> equalities[] = {
        {"szflag = ?", &filter.szflag}, {"people = ?", &filter.people}, {"fangshi = ?", &filter.fangshi},
        {"leibie = ?", &filter.leibie}, {"xiang = ?", &filter.xiang},
    };
    for (const auto& [term, text] : equalities) {
        // A criterion that trims to empty or to "全部" adds no term at all, rather than binding an
        // empty value.
        const QString value = criterion(*text);
        if (!value.isEmpty())
            condition.add(QString::fromLatin1(term), {value});
    }
    const QString note = criterion(filter.beizhu);
    // The note is the only criterion tested by containment instead of equality.
    if (!note.isEmpty())
        condition.add(QStringLiteral("beizhu LIKE ?"), {SqlDialect::containsPattern(note)});
    return condition;
}

QString LedgerStore::selectStatement(const RecordCondition& condition, const SortSpec& sort)
{
    return QStringLiteral("SELECT ") + recordColumns + QStringLiteral(" FROM shouzhi") +
           condition.whereClause() + sort.clause();
}

std::optional<std::vector<Record>> LedgerStore::records(const RecordCondition& condition,
                                                        const SortSpec& sort)
{
    // No count first: on a filter that scans the book it would double the work, and a growing
    // vector only moves its records, which costs far less than reading them.
    static_assert(std::is_nothrow_move_constructible_v<Record>);
    std::vector<Record> result;
    // RowReader binds condition.values in the order the terms were added, which matches the order
    // of the placeholders in the statement.
    RowReader rows(m_db, selectStatement(condition, sort), condition.values);
    while (rows.next()) {
        // The record is placed in the vector first and then filled in field by field, so no
        // temporary record is built for each row.
        Record& r = result.emplace_back();
        r.id = rows.int64(0);
        r.szflag = rows.sharedText(1);
        r.datee = rows.isoDate(2);
        r.people = rows.sharedText(3);
        r.fangshi = rows.sharedText(4);
        r.leibie = rows.sharedText(5);
        r.xiang = rows.sharedText(6);
        r.jine = rows.real(7);
        r.shuliang = rows.real(8);
        r.beizhu = rows.text(9);
        r.zhangtao = rows.int32(10);
        r.zjia = rows.real(11);
    }
    // This is checked only after the loop, so rows read before a failure are discarded and the
    // caller gets no result at all.
    if (!rows.completed())
        return std::nullopt;
    return result;
}

std::optional<std::vector<Record>> LedgerStore::monthRecords(int bookId, int year, int month,
                                                             const SortSpec& sort)
{
    return records(monthCondition(bookId, year, month), sort);
}

std::optional<std::vector<Record>> LedgerStore::dayRecords(int bookId, const QDate& day, const SortSpec& sort)
{
    return records(dayCondition(bookId, day), sort);
}

std::optional<std::vector<Record>> LedgerStore::filteredRecords(const LedgerFilter& filter,
                                                                const SortSpec& sort)
{
    // A year or month filter without a year gives an empty, successful result and runs no query,
    // so the caller sees no rows instead of a failure.
    if (filter.lacksYear())
        return std::vector<Record>();
    return records(filterCondition(filter), sort);
}

QList<int> LedgerStore::years(int bookId)
{
    // One index seek per year instead of reading every date of the book.
    QList<int> years;
    // The search starts at the text "0", and each later probe moves lowest past the year just
    // found.
    QString lowest = QStringLiteral("0");
    for (;;) {
        // This fetches the smallest stored date at or above lowest; a NULL result means no date is
        // left, which ends the loop.
        const QVariant first =
            m_db.scalar(QStringLiteral("SELECT min(datee) FROM shouzhi WHERE zhangtao = ? AND datee >= ?"),
                        {bookId, lowest});
        if (first.isNull())
            break;
        const QString text = first.toString();
        // For example, "2023-05-01" gives 2023, and lowest then becomes "2024", so every other
        // date of 2023 is skipped in one step.
        const int year = text.size() >= 4 ? digitsAt(text, 0, 4) : -1;
        if (year < 0) {
            // A text that is no date names no year; go on just after it.
            lowest = text + QChar(1);
            continue;
        }
        // A year of 0000 is not listed, but the search still moves on to 0001.
        if (year > 0)
            years.append(year);
        // The loop stops at 9999 because year + 1 would give a five-digit bound.
        if (year == 9999)
            break;
        // The bound is padded to four digits so that text comparison orders it correctly; for
        // example, year 5 gives "0006".
        lowest = QStringLiteral("%1").arg(year + 1, 4, 10, QLatin1Char('0'));
    }
    return years;
}

QList<int> LedgerStore::allYears()
{
    QList<int> years;
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT DISTINCT substr(datee, 1, 4) AS y FROM shouzhi ORDER BY y"));
    while (q.next()) {
        const QString text = q.value(0).toString();
        const int year = text.size() == 4 ? digitsAt(text, 0, 4) : -1;
        if (year > 0)
            years.append(year);
    }
    // The completion result is not checked, so after a failed read the years gathered so far are
    // returned.
    m_db.readCompleted(q);
    return years;
}

bool LedgerStore::addRecord(Record& record)
{
    // An invalid date is refused with an error set on the Database, before any statement runs.
    if (!record.datee.isValid()) {
        m_db.setError(QStringLiteral("日期无效"));
        return false;
    }
    const QVariantList values = recordValues(record);
    if (!m_db.execute(
            QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
                           "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            values))
        return false;
    // last_insert_rowid is SQLite's function for the row id of the most recent insert on this
    // connection.
    record.id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    // zjia is taken from the bound values, so the record holds exactly what was stored.
    record.zjia = values.last().toDouble();
    return true;
}

bool LedgerStore::updateRecord(Record& record)
{
    if (!record.datee.isValid()) {
        m_db.setError(QStringLiteral("日期无效"));
        return false;
    }
    // The book stays as stored: a record is moved only by a book transfer, never by a row on
    // a tab that was loaded before it.
    QVariantList values = recordValues(record);
    // Removing index 9 leaves ten values for the ten SET columns, and the id is appended for the
    // WHERE clause.
    values.removeAt(bookValueIndex);
    values.append(record.id);
    if (!m_db.executeChange(
            QStringLiteral(
                "UPDATE shouzhi SET szflag = ?, datee = ?, people = ?, fangshi = ?, "
                "leibie = ?, xiang = ?, jine = ?, shuliang = ?, beizhu = ?, zjia = ? WHERE id = ?"),
            values, recordGone()))
        return false;
    // The book is read back because the statement leaves it untouched, while the record in memory
    // may name a different one.
    record.zhangtao =
        m_db.scalar(QStringLiteral("SELECT zhangtao FROM shouzhi WHERE id = ?"), {record.id}).toInt();
    // zjia is recomputed the same way recordValues bound it.
    record.zjia = record.jine * record.shuliang;
    return true;
}

QString LedgerStore::recordGone()
{
    return QStringLiteral("该记录已被删除");
}

bool LedgerStore::deleteRecord(qint64 id)
{
    return m_db.executeChange(QStringLiteral("DELETE FROM shouzhi WHERE id = ?"), {id}, recordGone());
}

bool LedgerStore::matches(qint64 id, const RecordCondition& condition)
{
    // The condition is copied, so the caller's condition is left unchanged. The id term and its
    // value both go last, which keeps the values in term order.
    RecordCondition withId = condition;
    withId.add(QStringLiteral("id = ?"), {id});
    return m_db.scalar(QStringLiteral("SELECT 1 FROM shouzhi") + withId.whereClause(), withId.values)
        .isValid();
}

bool LedgerStore::deleteRecords(const QList<qint64>& ids)
{
    // All the deletes share one transaction. Returning early skips the commit, which is how the
    // header's all-or-none rule holds.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (qint64 id : ids) {
        // Because deleteRecord fails on an id that is no longer stored, one missing id stops the
        // whole batch.
        if (!deleteRecord(id))
            return false;
    }
    return transaction.commit();
}

QString LedgerStore::lastError() const
{
    return m_db.lastError();
}
