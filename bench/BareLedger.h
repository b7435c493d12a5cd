#pragma once

#include <QString>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The same work as the program's ledger operations, done with the bare SQLite C API
// and the best single statement for each: the yardstick for our own code.
class BareLedger
{
public:
    explicit BareLedger(const QString& path);
    ~BareLedger();
    BareLedger(const BareLedger&) = delete;
    BareLedger& operator=(const BareLedger&) = delete;

    struct Row
    {
        long long id;
        std::string szflag, datee, people, fangshi, leibie, xiang, beizhu;
        double jine, shuliang, zjia;
        int zhangtao;
    };
    struct Result
    {
        std::vector<Row> rows;
        double income = 0;
        double expenditure = 0;
        double balance = 0;
    };

    // A budget line with its actual amount (sum of the matching records' zjia) and remainder.
    struct BudgetRow
    {
        long long id;
        int zhangtao;
        std::string people, szflag, leibie, xiangmu, fangshi;
        int iyear, imonth;
        double ysjine, shiji, ye;
    };
    struct BudgetResult
    {
        std::vector<BudgetRow> lines;
        double income = 0;      // actual amounts of the income lines
        double expenditure = 0; // actual amounts of the expenditure lines
        double remainders = 0;  // ye of every line
    };

    // Name and digest check, the visible books and the current book, then its month.
    Result login(const std::string& user, const std::string& digest, int year, int month);
    Result month(int book, int year, int month, const char* order = " ORDER BY datee ASC");
    Result day(int book, const std::string& isoDate);
    Result category(int book, const std::string& category);
    // Every record of the books whose permission string holds the user's entry, by date; with a
    // note, only the records whose note contains it.
    Result permittedBooks(const std::string& user, const std::string& note = {});

    // The month's budget lines of a book with their actual amounts, in one statement that reads
    // the month's records once and sums them for each line.
    BudgetResult budgetMonth(int book, int year, int month);
    // The same lines and figures by the per-line rule: one indexed sum per line, its restrictions
    // added only when non-empty. The reference the other figures must equal.
    BudgetResult budgetMonthPerLine(int book, int year, int month);

private:
    Result load(const char* sql, const std::vector<std::string>& texts, int book);
    // Steps a prepared statement of the record columns to its end and finalises it.
    Result collect(sqlite3_stmt* s);

    sqlite3* m_db = nullptr;
};
