/*
 * Runs read-only sums over the shouzhi records. ownerCondition and grouped turn an owner and an
 * optional date range into one GROUP BY statement with bound values. days, months and yearTotals
 * look up that hash for every period they must list, so periods without records come back as
 * zeros. Every public method returns an empty optional when Database::readCompleted reports the
 * query failed. Dates are compared as text, with the year read from characters 1 to 4 and the
 * month from 6 to 7.
 */
#include "analysis/store/AnalysisStore.h"

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "ledger/store/BookDirectory.h"

#include <QDate>
#include <QHash>
#include <QSqlQuery>

namespace {

// Both signs in one pass; a sign without records sums to NULL, read as 0.
const QString signSums = QStringLiteral("sum(CASE WHEN szflag = '-' THEN zjia END), "
                                        "sum(CASE WHEN szflag = '+' THEN zjia END)");

// Appends the bound values in placeholder order, so callers must append their own values after
// this call. An empty person limits the sum to the book alone.
QString ownerCondition(const Owner& owner, QVariantList& values)
{
    values.append(owner.bookId);
    if (owner.person.isEmpty())
        return QStringLiteral("zhangtao = ?");
    values.append(owner.person);
    return QStringLiteral("zhangtao = ? AND people = ?");
}

} // namespace

AnalysisStore::AnalysisStore(Database& db) : m_db(db) {}

// The first four characters of each date form the year. Text that is not a number, or that gives
// 0, is skipped.
std::optional<QList<int>> AnalysisStore::years()
{
    QList<int> years;
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT DISTINCT substr(datee, 1, 4) AS y FROM shouzhi ORDER BY y"));
    while (q.next()) {
        bool ok = false;
        const int year = q.value(0).toString().toInt(&ok);
        if (ok && year > 0)
            years.append(year);
    }
    // readCompleted is checked after the loop, so a failure part way through discards the years
    // already read.
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return years;
}

std::optional<QStringList> AnalysisStore::people(int bookId)
{
    QStringList people;
    // Records whose person is NULL are left out, so they never appear as a choice.
    QSqlQuery q = m_db.query(
        QStringLiteral(
            "SELECT DISTINCT people FROM shouzhi WHERE zhangtao = ? AND people IS NOT NULL ORDER BY people"),
        {bookId});
    while (q.next())
        people.append(q.value(0).toString());
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return people;
}

// The hash is keyed by the key expression's text, and the returned entries keep key 0; callers
// look them up and set the key themselves.
std::optional<QHash<QString, PeriodTotal>> AnalysisStore::grouped(const Owner& owner,
                                                                  const QString& keyExpression,
                                                                  const QString& first, const QString& next)
{
    QVariantList values;
    QString sql = QStringLiteral("SELECT %1 AS k, %2 FROM shouzhi WHERE ").arg(keyExpression, signSums) +
                  ownerCondition(owner, values);
    if (!first.isEmpty()) {
        // The range is half-open: first is included and next is not.
        sql += QStringLiteral(" AND datee >= ? AND datee < ?");
        values << first << next;
    }
    sql += QStringLiteral(" GROUP BY k");
    QHash<QString, PeriodTotal> totals;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        totals.insert(q.value(0).toString(), {0, q.value(1).toDouble(), q.value(2).toDouble()});
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return totals;
}

std::optional<QList<PeriodTotal>> AnalysisStore::days(const Owner& owner, int year, int month)
{
    // monthRange gives the first day of the month and the first day of the next month as the two
    // bounds.
    const SqlDialect::DateRange range = SqlDialect::monthRange(year, month);
    // Grouped by the stored text: a value with a time of day is no day's record, as a day's
    // statement compares the whole date.
    const auto totals = grouped(owner, QStringLiteral("datee"), range.first, range.next);
    if (!totals)
        return std::nullopt;
    QList<PeriodTotal> days;
    // daysInMonth makes February 2016 yield 29 entries and February 2015 yield 28.
    const int count = QDate(year, month, 1).daysInMonth();
    for (int day = 1; day <= count; ++day) {
        // A day with no matching key gets value()'s default PeriodTotal, which holds zeros.
        PeriodTotal total = totals->value(SqlDialect::isoDate(QDate(year, month, day)));
        total.key = day;
        days.append(total);
    }
    return days;
}

std::optional<QList<PeriodTotal>> AnalysisStore::months(const Owner& owner, int year)
{
    const SqlDialect::DateRange range = SqlDialect::yearRange(year);
    const auto totals = grouped(owner, QStringLiteral("substr(datee, 6, 2)"), range.first, range.next);
    if (!totals)
        return std::nullopt;
    QList<PeriodTotal> months;
    for (int month = 1; month <= 12; ++month) {
        // Month 3 is padded to "03" to match substr(datee, 6, 2).
        PeriodTotal total = totals->value(QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')));
        total.key = month;
        months.append(total);
    }
    return months;
}

std::optional<QList<PeriodTotal>> AnalysisStore::yearTotals(const Owner& owner, const QList<int>& years)
{
    // No date range is used here; one statement sums every year of the owner's records.
    const auto totals = grouped(owner, QStringLiteral("substr(datee, 1, 4)"), QString(), QString());
    if (!totals)
        return std::nullopt;
    QList<PeriodTotal> result;
    for (int year : years) {
        // The year is padded to four digits to match the four-character key of the statement.
        PeriodTotal total = totals->value(QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')));
        total.key = year;
        result.append(total);
    }
    return result;
}

// Sums only expenditure ('-'). For the Total scope, year and month are ignored and every date
// counts.
std::optional<QList<CategoryTotal>> AnalysisStore::categories(const Owner& owner, PieScope scope, int year,
                                                              int month)
{
    QVariantList values;
    QString sql = QStringLiteral("SELECT leibie, sum(zjia) FROM shouzhi WHERE szflag = '-' AND ") +
                  ownerCondition(owner, values);
    if (scope != PieScope::Total) {
        const SqlDialect::DateRange range =
            scope == PieScope::Month ? SqlDialect::monthRange(year, month) : SqlDialect::yearRange(year);
        sql += QStringLiteral(" AND datee >= ? AND datee < ?");
        values << range.first << range.next;
    }
    sql += QStringLiteral(" GROUP BY leibie ORDER BY leibie");
    QList<CategoryTotal> slices;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        slices.append({q.value(0).toString(), q.value(1).toDouble()});
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return slices;
}

std::optional<QList<SummaryRow>> AnalysisStore::monthlySummary(const QString& userName, int year, int month)
{
    // With no visible books, the result is an empty list rather than a failure, and no statement
    // runs.
    const QList<BookName> books = BookDirectory(m_db).visibleBooks(userName);
    QList<SummaryRow> rows;
    if (books.isEmpty())
        return rows;
    const SqlDialect::DateRange range = SqlDialect::monthRange(year, month);
    // The two range bounds bind the first two placeholders, and one "?" per book id follows for
    // IN, so three books give "?, ?, ?".
    QVariantList values{range.first, range.next};
    QStringList marks;
    for (const BookName& book : books) {
        marks.append(QStringLiteral("?"));
        values.append(book.id);
    }
    const QString sql =
        QStringLiteral(
            "SELECT zhangtao, people, %1 FROM shouzhi WHERE datee >= ? AND datee < ? "
            "AND zhangtao IN (%2) AND people IS NOT NULL GROUP BY zhangtao, people ORDER BY people")
            .arg(signSums, marks.join(QStringLiteral(", ")));
    // Rows are collected per book so the output follows the visible-books order, while keeping the
    // by-person order of the statement within each book.
    QHash<int, QList<SummaryRow>> byBook;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        byBook[q.value(0).toInt()].append(
            {QString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble()});
    if (!m_db.readCompleted(q))
        return std::nullopt;
    for (const BookName& book : books) {
        // Each row is a copy that takes the book's name; books without records that month add no
        // rows.
        for (SummaryRow row : byBook.value(book.id)) {
            row.book = book.name;
            rows.append(row);
        }
    }
    return rows;
}
