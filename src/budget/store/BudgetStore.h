#pragma once

#include "budget/store/BudgetLine.h"

#include <QList>
#include <optional>
#include <vector>

class Database;

// Every statement on the budget lines (table yusuanbiao) and the actual amounts they are
// measured against. A line's actual amount is the sum of the totals (zjia) of the records of its
// book, sign and month that meet each of its non-empty restrictions; overlapping lines each
// count the same records.
class BudgetStore
{
public:
    // The lines of one month, each with its figures, in the order the page lists them.
    struct MonthLines
    {
        std::vector<BudgetLine> expenditure;
        std::vector<BudgetLine> income;
    };

    explicit BudgetStore(Database& db);

    // Empty when the read failed; the database's read-failure handler has been told.
    std::optional<MonthLines> monthLines(int bookId, int year, int month);

    // Stores a new line (its id and figures are ignored) and gives it its id.
    bool add(BudgetLine& line);
    // Rewrites the stored columns of the line with its id; fails when the line is gone.
    bool update(const BudgetLine& line);
    // Deletes the lines in the given order, all or none.
    bool remove(const QList<qint64>& ids);
    // Adds a copy of every line of one month of a book to another month of the same book; the
    // two months may be the same, the copies then stand beside the originals.
    bool copyMonth(int bookId, int fromYear, int fromMonth, int toYear, int toMonth);

    // The years, and the months of a year, that hold lines of the book, ascending.
    QList<int> years(int bookId);
    QList<int> months(int bookId, int year);

private:
    QList<int> integers(const QString& sql, const QVariantList& values);

    Database& m_db;
};
