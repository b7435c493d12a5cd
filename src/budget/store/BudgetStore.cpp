/*
 * Runs the budget lines' SQL through the shared Database. One read builds a month's lines with
 * their actual amounts. Single statements add, update and copy lines, and deletions run inside one
 * transaction. Two distinct-value queries list years and months. monthLines splits the rows by
 * sign after computing each remainder, and add writes the new id back into the caller's line.
 */
#include "budget/store/BudgetStore.h"

#include "data/Database.h"
#include "data/RowReader.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"

#include <QSqlQuery>

namespace {

// The month's records of the book are read once, through the (zhangtao, datee) index, into a
// table of their own; each line then sums those of its sign that meet its non-empty restrictions.
// That is the per-line rule in one statement instead of one per line. Columns compare as stored
// (without regard to letter case); an empty restriction, NULL included, accepts every value.
const QString monthLinesStatement = QStringLiteral(
    "WITH records AS MATERIALIZED ("
    " SELECT szflag, people, fangshi, leibie, xiang, zjia FROM shouzhi"
    " WHERE zhangtao = ? AND datee >= ? AND datee < ?), "
    "lines AS MATERIALIZED ("
    " SELECT id, zhangtao, people, szflag, leibie, xiangmu, iyear, imonth, ysjine, fangshi,"
    " nullif(coalesce(people, ''), '') AS p, nullif(coalesce(fangshi, ''), '') AS f,"
    " nullif(coalesce(leibie, ''), '') AS l, nullif(coalesce(xiangmu, ''), '') AS x"
    " FROM yusuanbiao WHERE zhangtao = ? AND iyear = ? AND imonth = ? AND szflag IN ('-', '+')) "
    "SELECT y.id, y.zhangtao, y.people, y.szflag, y.leibie, y.xiangmu, y.iyear, y.imonth, y.ysjine, "
    "y.fangshi,"
    " (SELECT coalesce(sum(r.zjia), 0) FROM records r WHERE r.szflag = y.szflag"
    "  AND (y.p IS NULL OR r.people = y.p) AND (y.f IS NULL OR r.fangshi = y.f)"
    "  AND (y.l IS NULL OR r.leibie = y.l) AND (y.x IS NULL OR r.xiang = y.x)) "
    "FROM lines y ORDER BY y.people DESC, y.fangshi DESC, y.leibie DESC, y.xiangmu DESC, y.id");

// "全部" is stored as an empty text, never as NULL: Qt binds a null QString as NULL.
QString restriction(const QString& value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

// Values in the column order shared by the INSERT and the UPDATE; update appends the id for its
// WHERE placeholder.
QVariantList storedValues(const BudgetLine& line)
{
    return {line.zhangtao,
            restriction(line.people),
            line.szflag,
            restriction(line.leibie),
            restriction(line.xiangmu),
            line.iyear,
            line.imonth,
            line.ysjine,
            restriction(line.fangshi)};
}

} // namespace

BudgetStore::BudgetStore(Database& db) : m_db(db) {}

std::optional<BudgetStore::MonthLines> BudgetStore::monthLines(int bookId, int year, int month)
{
    // The range is bound as a half-open pair to match datee >= ? AND datee < ?, so the month's
    // last day counts in full.
    const SqlDialect::DateRange range = SqlDialect::monthRange(year, month);
    MonthLines lines;
    // Binding follows the placeholders: the records part takes book and range, and the lines part
    // takes book, year and month.
    RowReader rows(m_db, monthLinesStatement, {bookId, range.first, range.next, bookId, year, month});
    while (rows.next()) {
        BudgetLine line;
        line.id = rows.int64(0);
        line.zhangtao = rows.int32(1);
        line.people = rows.text(2);
        line.szflag = rows.text(3);
        line.leibie = rows.text(4);
        line.xiangmu = rows.text(5);
        line.iyear = rows.int32(6);
        line.imonth = rows.int32(7);
        line.ysjine = rows.real(8);
        line.fangshi = rows.text(9);
        line.shiji = rows.real(10);
        // ye is never stored, so it is derived here. The statement yields only '-' and '+' lines,
        // so anything that is not expenditure lands in income.
        line.ye = BudgetLine::remainder(line.szflag, line.ysjine, line.shiji);
        (line.szflag == BudgetLine::expenditure() ? lines.expenditure : lines.income).push_back(line);
    }
    // A read that stops early discards the rows already gathered instead of showing part of a
    // month.
    if (!rows.completed())
        return std::nullopt;
    return lines;
}

bool BudgetStore::add(BudgetLine& line)
{
    const QSqlQuery q = m_db.query(
        QStringLiteral(
            "INSERT INTO yusuanbiao(zhangtao, people, szflag, leibie, xiangmu, iyear, imonth, ysjine, "
            "fangshi) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        storedValues(line));
    if (!q.isActive())
        return false;
    // The id is written back only after an active insert; on failure the line keeps the id it had.
    line.id = q.lastInsertId().toLongLong();
    return true;
}

bool BudgetStore::update(const BudgetLine& line)
{
    QVariantList values = storedValues(line);
    values.append(line.id);
    return m_db.executeChange(
        QStringLiteral("UPDATE yusuanbiao SET zhangtao = ?, people = ?, szflag = ?, leibie = ?, xiangmu = ?, "
                       "iyear = ?, imonth = ?, ysjine = ?, fangshi = ? WHERE id = ?"),
        values, QStringLiteral("该预算已被删除"));
}

bool BudgetStore::remove(const QList<qint64>& ids)
{
    // A failed delete returns before commit, which keeps the all-or-none rule; an empty list skips
    // the loop and just commits.
    Transaction tx(m_db);
    if (!tx.isActive())
        return false;
    for (qint64 id : ids) {
        if (!m_db.executeChange(QStringLiteral("DELETE FROM yusuanbiao WHERE id = ?"), {id},
                                QStringLiteral("该预算已被删除")))
            return false;
    }
    return tx.commit();
}

bool BudgetStore::copyMonth(int bookId, int fromYear, int fromMonth, int toYear, int toMonth)
{
    // The target year and month are bound first and replace iyear and imonth in the copies, and id
    // is left for the database to assign. ORDER BY id inserts the copies in the originals' order.
    return m_db.execute(
        QStringLiteral(
            "INSERT INTO yusuanbiao(zhangtao, people, szflag, fangshi, leibie, xiangmu, iyear, imonth, "
            "ysjine) SELECT zhangtao, people, szflag, fangshi, leibie, xiangmu, ?, ?, ysjine "
            "FROM yusuanbiao WHERE iyear = ? AND imonth = ? AND zhangtao = ? ORDER BY id"),
        {toYear, toMonth, fromYear, fromMonth, bookId});
}

QList<int> BudgetStore::years(int bookId)
{
    return integers(QStringLiteral("SELECT DISTINCT iyear FROM yusuanbiao WHERE zhangtao = ? ORDER BY iyear"),
                    {bookId});
}

QList<int> BudgetStore::months(int bookId, int year)
{
    return integers(
        QStringLiteral(
            "SELECT DISTINCT imonth FROM yusuanbiao WHERE zhangtao = ? AND iyear = ? ORDER BY imonth"),
        {bookId, year});
}

// Reads the first column of each row as an int and returns what was read, whatever readCompleted
// makes of the query.
QList<int> BudgetStore::integers(const QString& sql, const QVariantList& values)
{
    QList<int> result;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        result.append(q.value(0).toInt());
    m_db.readCompleted(q);
    return result;
}
