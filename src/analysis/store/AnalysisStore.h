#pragma once

#include "analysis/store/CategoryTotal.h"
#include "analysis/store/Owner.h"
#include "analysis/store/PeriodTotal.h"
#include "analysis/store/SummaryRow.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Database;

// The sums behind the charts, the daily, monthly and yearly reports and the monthly summary.
// Each figure set comes from one grouped statement and is handed back in memory: nothing is
// written, so two users building reports at once never see each other's rows. An empty optional
// means the read failed (the database's lastError() says why).
class AnalysisStore
{
public:
    enum class PieScope
    {
        Month,
        Year,
        Total
    };

    explicit AnalysisStore(Database& db);

    // Every year with records in any book, ascending.
    std::optional<QList<int>> years();
    // The distinct persons of a book's records.
    std::optional<QStringList> people(int bookId);

    // One entry per day of the month (leap years respected), days without records included.
    std::optional<QList<PeriodTotal>> days(const Owner& owner, int year, int month);
    // Twelve entries, months without records included.
    std::optional<QList<PeriodTotal>> months(const Owner& owner, int year);
    // One entry per given year, in the given order, 0 where the owner has no records.
    std::optional<QList<PeriodTotal>> yearTotals(const Owner& owner, const QList<int>& years);
    // Expenditure by category, ordered by category.
    std::optional<QList<CategoryTotal>> categories(const Owner& owner, PieScope scope, int year, int month);

    // For each book the user may see and each person with records in it that month: the
    // person's expenditure and income. Books in the order they are listed, persons by name.
    std::optional<QList<SummaryRow>> monthlySummary(const QString& userName, int year, int month);

private:
    // Sums both signs grouped by the key expression over the owner's records in [first, next);
    // an empty first means every date.
    std::optional<QHash<QString, PeriodTotal>> grouped(const Owner& owner, const QString& keyExpression,
                                                       const QString& first, const QString& next);

    Database& m_db;
};
