/*
 * Answers ledger queries over a read-write SQLite connection with single prepared statements.
 * Record queries return Rows with income, expenditure and balance; budget queries return lines
 * with actual amounts and remainders. Record queries go through load, which binds the book to ?1
 * and the texts from ?2, and then through collect, which steps to the end, builds one Row per
 * result and finalises the statement. Both budget methods build lines with budgetRow and figures
 * with addFigures, in the same order. budgetMonth computes all the actual amounts in one
 * statement, while budgetMonthPerLine runs one sum per line, so the two results can be compared
 * line by line.
 */
#include "BareLedger.h"

#include <QDate>
#include <sqlite3.h>

namespace {
// A NULL column gives an empty string. The length comes from sqlite3_column_bytes, which is read
// after sqlite3_column_text, so bytes past an embedded NUL are kept.
std::string text(sqlite3_stmt* s, int column)
{
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return p ? std::string(p, size_t(sqlite3_column_bytes(s, column))) : std::string();
}
} // namespace

BareLedger::BareLedger(const QString& path)
{
    sqlite3_open_v2(path.toUtf8().constData(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
}

BareLedger::~BareLedger()
{
    sqlite3_close(m_db);
}

BareLedger::Result BareLedger::load(const char* sql, const std::vector<std::string>& texts, int book)
{
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    // texts[i] binds to ?(i+2), so the SQL must number its text parameters from ?2. The strings
    // outlive the statement because collect finalises it before load returns.
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_text(s, int(i) + 2, texts[i].c_str(), int(texts[i].size()), SQLITE_STATIC);
    return collect(s);
}

BareLedger::Result BareLedger::collect(sqlite3_stmt* s)
{
    Result result;
    while (sqlite3_step(s) == SQLITE_ROW) {
        // The SELECT column order differs from Row's field order, hence the indexes: beizhu is 9,
        // jine 7, shuliang 8, zjia 11 and zhangtao 10. Every record query must select these twelve
        // columns in exactly this order.
        Row r{sqlite3_column_int64(s, 0),
              text(s, 1),
              text(s, 2),
              text(s, 3),
              text(s, 4),
              text(s, 5),
              text(s, 6),
              text(s, 9),
              sqlite3_column_double(s, 7),
              sqlite3_column_double(s, 8),
              sqlite3_column_double(s, 11),
              sqlite3_column_int(s, 10)};
        // Sums use jine*shuliang, not the stored zjia: jine 12.5 and shuliang 3 give 37.5. A row
        // whose szflag is neither '-' nor '+' is still kept in rows but moves no sum.
        const double total = r.jine * r.shuliang;
        if (r.szflag == "-") {
            result.expenditure += total;
            result.balance -= total;
        } else if (r.szflag == "+") {
            result.income += total;
            result.balance += total;
        }
        result.rows.push_back(std::move(r));
    }
    sqlite3_finalize(s);
    return result;
}

BareLedger::Result BareLedger::month(int book, int year, int month, const char* order)
{
    // The range is half-open. December 2024 gives '2024-12-01' up to '2025-01-01', because
    // addMonths rolls the year, and ISO dates compare correctly as text.
    const QDate first(year, month, 1);
    // The order text is appended raw, so it must begin with a space.
    const std::string sql =
        std::string("SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, "
                    "beizhu, zhangtao, zjia FROM shouzhi WHERE zhangtao = ?1 AND datee >= ?2 "
                    "AND datee < ?3") +
        order;
    return load(
        sql.c_str(),
        {first.toString(Qt::ISODate).toStdString(), first.addMonths(1).toString(Qt::ISODate).toStdString()},
        book);
}

BareLedger::Result BareLedger::day(int book, const std::string& isoDate)
{
    return load(
        "SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, zjia "
        "FROM shouzhi WHERE zhangtao = ?1 AND datee = ?2 ORDER BY datee ASC",
        {isoDate}, book);
}

BareLedger::Result BareLedger::category(int book, const std::string& category)
{
    return load(
        "SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, zjia "
        "FROM shouzhi WHERE zhangtao = ?1 AND leibie = ?2 ORDER BY datee ASC",
        {category}, book);
}

BareLedger::Result BareLedger::permittedBooks(const std::string& user, const std::string& note)
{
    // Brackets make the match whole: '[user1]' is found in '[admin][user1]' but not in '[user12]'.
    // Unlike the summary query, instr here is case-sensitive.
    const std::string entry = "[" + user + "]";
    const std::string sql =
        std::string(
            "SELECT id, szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, beizhu, zhangtao, "
            "zjia FROM shouzhi WHERE zhangtao IN (SELECT id FROM zhangtao WHERE instr(quanxian, ?1) > 0)") +
        (note.empty() ? "" : " AND instr(beizhu, ?2) > 0") + " ORDER BY datee ASC";
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_text(s, 1, entry.c_str(), int(entry.size()), SQLITE_STATIC);
    if (!note.empty())
        sqlite3_bind_text(s, 2, note.c_str(), int(note.size()), SQLITE_STATIC);
    return collect(s);
}

BareLedger::Result BareLedger::login(const std::string& user, const std::string& digest, int year, int month)
{
    sqlite3_stmt* s = nullptr;
    int book = 0;
    // The stored psw is compared with the digest the caller passes. When no user matches, book
    // stays 0.
    sqlite3_prepare_v2(m_db, "SELECT quanxiang FROM users WHERE username = ?1 AND psw = ?2", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, user.c_str(), int(user.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, digest.c_str(), int(digest.size()), SQLITE_STATIC);
    if (sqlite3_step(s) == SQLITE_ROW)
        book = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    const std::string entry = "[" + user + "]";
    // Steps through every book whose quanxian holds the user's bracketed entry and collects their
    // names.
    sqlite3_prepare_v2(m_db, "SELECT name FROM zhangtao WHERE instr(quanxian, ?1) > 0", -1, &s, nullptr);
    sqlite3_bind_text(s, 1, entry.c_str(), int(entry.size()), SQLITE_STATIC);
    std::vector<std::string> names;
    while (sqlite3_step(s) == SQLITE_ROW)
        names.push_back(text(s, 0));
    sqlite3_finalize(s);
    // this-> is needed because the parameter month hides the member function month.
    return this->month(book, year, month);
}

namespace {

// Both budget statements select these ten columns first, so budgetRow's indexes 0 to 9 hold for
// each; budgetMonth adds the actual amount as column 10.
const char* const budgetColumns =
    "y.id, y.zhangtao, y.people, y.szflag, y.leibie, y.xiangmu, y.iyear, y.imonth, y.ysjine, y.fangshi";

// fangshi is column 9 but sits after xiangmu in BudgetRow. shiji and ye start at 0 until the
// caller fills them.
BareLedger::BudgetRow budgetRow(sqlite3_stmt* s)
{
    return {sqlite3_column_int64(s, 0),
            sqlite3_column_int(s, 1),
            text(s, 2),
            text(s, 3),
            text(s, 4),
            text(s, 5),
            text(s, 9),
            sqlite3_column_int(s, 6),
            sqlite3_column_int(s, 7),
            sqlite3_column_double(s, 8),
            0,
            0};
}

// For an expenditure line, the remainder is budget minus actual: a budget of 500 with 320 spent
// gives ye 180. For any other szflag it is actual minus budget: a budget of 500 with 620 received
// gives ye 120.
void addFigures(BareLedger::BudgetResult& result, BareLedger::BudgetRow& row)
{
    if (row.szflag == "-") {
        row.ye = row.ysjine - row.shiji;
        result.expenditure += row.shiji;
    } else {
        row.ye = row.shiji - row.ysjine;
        result.income += row.shiji;
    }
    result.remainders += row.ye;
}

std::pair<std::string, std::string> monthRange(int year, int month)
{
    const QDate first(year, month, 1);
    return {first.toString(Qt::ISODate).toStdString(),
            first.addMonths(1).toString(Qt::ISODate).toStdString()};
}

} // namespace

BareLedger::BudgetResult BareLedger::budgetMonth(int book, int year, int month)
{
    const auto [first, next] = monthRange(year, month);
    // The restrictions are turned into NULL-or-value once per line, not once per record and line.
    const std::string sql =
        std::string(
            "WITH records AS MATERIALIZED (SELECT szflag, people, fangshi, leibie, xiang, zjia FROM shouzhi "
            "WHERE zhangtao = ?1 AND datee >= ?2 AND datee < ?3), "
            "lines AS MATERIALIZED (SELECT *, nullif(people, '') AS p, nullif(fangshi, '') AS f, "
            "nullif(leibie, '') AS l, nullif(xiangmu, '') AS x FROM yusuanbiao "
            "WHERE zhangtao = ?1 AND iyear = ?4 AND imonth = ?5) SELECT ") +
        budgetColumns +
        ", (SELECT total(r.zjia) FROM records r WHERE r.szflag = y.szflag "
        "AND (y.p IS NULL OR r.people = y.p) AND (y.f IS NULL OR r.fangshi = y.f) "
        "AND (y.l IS NULL OR r.leibie = y.l) AND (y.x IS NULL OR r.xiang = y.x)) "
        "FROM lines y ORDER BY y.szflag, y.people DESC, y.fangshi DESC, y.leibie DESC, y.xiangmu DESC, y.id";
    BudgetResult result;
    sqlite3_stmt* s = nullptr;
    // The records CTE reads the month's records once. The lines CTE turns empty restrictions into
    // NULL, so NULL means that column is not restricted. total() yields 0.0 when no record
    // matches. The ORDER BY equals budgetMonthPerLine's, so both return the lines in the same
    // order.
    sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    sqlite3_bind_text(s, 2, first.c_str(), int(first.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 3, next.c_str(), int(next.size()), SQLITE_STATIC);
    sqlite3_bind_int(s, 4, year);
    sqlite3_bind_int(s, 5, month);
    while (sqlite3_step(s) == SQLITE_ROW) {
        BudgetRow row = budgetRow(s);
        // Column 10 is the correlated total for this line.
        row.shiji = sqlite3_column_double(s, 10);
        addFigures(result, row);
        result.lines.push_back(std::move(row));
    }
    sqlite3_finalize(s);
    return result;
}

BareLedger::BudgetResult BareLedger::budgetMonthPerLine(int book, int year, int month)
{
    const auto [first, next] = monthRange(year, month);
    BudgetResult result;
    sqlite3_stmt* s = nullptr;
    const std::string sql =
        std::string("SELECT ") + budgetColumns +
        " FROM yusuanbiao y WHERE y.zhangtao = ?1 AND y.iyear = ?2 AND y.imonth = ?3 "
        "ORDER BY y.szflag, y.people DESC, y.fangshi DESC, y.leibie DESC, y.xiangmu DESC, y.id";
    sqlite3_prepare_v2(m_db, sql.c_str(), -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    sqlite3_bind_int(s, 2, year);
    sqlite3_bind_int(s, 3, month);
    while (sqlite3_step(s) == SQLITE_ROW)
        result.lines.push_back(budgetRow(s));
    sqlite3_finalize(s);

    // Runs one sum for each line, built from only the restrictions that line sets.
    for (BudgetRow& row : result.lines) {
        std::string sum = "SELECT sum(zjia) FROM shouzhi WHERE zhangtao = ?1 AND szflag = ?2 AND datee >= ?3 "
                          "AND datee < ?4";
        std::vector<const std::string*> values;
        const std::pair<const char*, const std::string*> restrictions[] = {{"people", &row.people},
                                                                           {"fangshi", &row.fangshi},
                                                                           {"leibie", &row.leibie},
                                                                           {"xiang", &row.xiangmu}};
        for (const auto& [column, value] : restrictions) {
            if (value->empty())
                continue;
            values.push_back(value);
            // Placeholders are numbered from ?5 in the order of the non-empty restrictions. If
            // only fangshi and xiangmu are set, the SQL gets ' AND fangshi = ?5 AND xiang = ?6',
            // bound from values[0] and values[1].
            sum += std::string(" AND ") + column + " = ?" + std::to_string(values.size() + 4);
        }
        sqlite3_prepare_v2(m_db, sum.c_str(), -1, &s, nullptr);
        // row.zhangtao equals book, because the first query filtered on it.
        sqlite3_bind_int(s, 1, row.zhangtao);
        sqlite3_bind_text(s, 2, row.szflag.c_str(), int(row.szflag.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, first.c_str(), int(first.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 4, next.c_str(), int(next.size()), SQLITE_STATIC);
        for (size_t i = 0; i < values.size(); ++i)
            sqlite3_bind_text(s, int(i) + 5, values[i]->c_str(), int(values[i]->size()), SQLITE_STATIC);
        // sum() gives NULL when nothing matches, and that reads as 0.0, so shiji agrees with
        // total() in budgetMonth.
        if (sqlite3_step(s) == SQLITE_ROW)
            row.shiji = sqlite3_column_double(s, 0);
        sqlite3_finalize(s);
        addFigures(result, row);
    }
    return result;
}
