/*
 * Runs grouped SQL against a database opened read-only and folds every result row into a Result of
 * income, expenditure and row count. The constructor opens the connection and the destructor
 * closes it. Each method prepares, binds, steps and finalises its own statement, so the methods
 * can be called in any order.
 */
#include "BareAnalysis.h"

#include <sqlite3.h>

BareAnalysis::BareAnalysis(const std::string& path)
{
    sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READONLY, nullptr);
}

BareAnalysis::~BareAnalysis()
{
    sqlite3_close(m_db);
}

BareAnalysis::Result BareAnalysis::periods(const char* sql, int book, const std::string& person,
                                           const std::string& first, const std::string& next, int keyLength)
{
    Result result;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    // Parameter numbers move with the person: with one, the date bounds bind to ?3 and ?4; without
    // one, they bind to ?2 and ?3. The caller's SQL must be numbered to match.
    int parameter = 2;
    if (!person.empty())
        sqlite3_bind_text(s, parameter++, person.c_str(), int(person.size()), SQLITE_STATIC);
    // With an empty first, the date parameters stay unbound, and SQLite reads them as NULL.
    if (!first.empty()) {
        sqlite3_bind_text(s, parameter++, first.c_str(), int(first.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, parameter, next.c_str(), int(next.size()), SQLITE_STATIC);
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Keeps only keys of the wanted length: with keyLength 10, '2024-03-05' is summed and a
        // month key such as '2024-03' is skipped.
        if (sqlite3_column_bytes(s, 0) != keyLength)
            continue;
        // Column 0 is the key, 1 the expenditure and 2 the income. A NULL sum reads as 0.0.
        result.expenditure += sqlite3_column_double(s, 1);
        result.income += sqlite3_column_double(s, 2);
        ++result.rows;
    }
    sqlite3_finalize(s);
    return result;
}

BareAnalysis::Result BareAnalysis::categories(const char* sql, int book, const std::string& first,
                                              const std::string& next)
{
    Result result;
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(m_db, sql, -1, &s, nullptr);
    sqlite3_bind_int(s, 1, book);
    if (!first.empty()) {
        sqlite3_bind_text(s, 2, first.c_str(), int(first.size()), SQLITE_STATIC);
        sqlite3_bind_text(s, 3, next.c_str(), int(next.size()), SQLITE_STATIC);
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        // Only column 1 is read, so income stays 0 for categories.
        result.expenditure += sqlite3_column_double(s, 1);
        ++result.rows;
    }
    sqlite3_finalize(s);
    return result;
}

BareAnalysis::Result BareAnalysis::summary(const std::string& userEntry, const std::string& first,
                                           const std::string& next)
{
    Result result;
    sqlite3_stmt* s = nullptr;
    // Both sides get a leading ']' and are lowercased. For example, quanxian '[Admin][user1]'
    // becomes '][admin][user1]', and that holds the entry '[USER1]' as '][user1]'. Groups are
    // (zhangtao, people), rows with NULL people are left out, and rows counts groups rather than
    // records.
    sqlite3_prepare_v2(
        m_db,
        "SELECT zhangtao, people, sum(CASE WHEN szflag = '-' THEN zjia END), "
        "sum(CASE WHEN szflag = '+' THEN zjia END) FROM shouzhi WHERE datee >= ?2 AND datee < ?3 "
        "AND zhangtao IN (SELECT id FROM zhangtao WHERE instr(lower(']' || quanxian), "
        "lower(']' || ?1)) > 0) AND people IS NOT NULL GROUP BY zhangtao, people",
        -1, &s, nullptr);
    sqlite3_bind_text(s, 1, userEntry.c_str(), int(userEntry.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 2, first.c_str(), int(first.size()), SQLITE_STATIC);
    sqlite3_bind_text(s, 3, next.c_str(), int(next.size()), SQLITE_STATIC);
    while (sqlite3_step(s) == SQLITE_ROW) {
        result.expenditure += sqlite3_column_double(s, 2);
        result.income += sqlite3_column_double(s, 3);
        ++result.rows;
    }
    sqlite3_finalize(s);
    return result;
}
