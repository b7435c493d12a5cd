#pragma once

#include "data/Record.h"
#include "ledger/query/store/AdvancedQuery.h"
#include "ledger/query/store/QueryList.h"
#include "ledger/store/RecordCondition.h"

#include <QList>
#include <QStringList>
#include <optional>
#include <vector>

class Database;
class SortSpec;

// The statements of the advanced query: the records of every book a user may see that meet the
// conditions, and the values of the pop-up lists. Never a record or a value of a book that is not
// granted to the user, whatever is typed into 帐套.
class AdvancedQueryStore
{
public:
    explicit AdvancedQueryStore(Database& db);

    // The condition on table shouzhi; none when the query can find nothing: the user sees no book,
    // no book typed into 帐套 is one the user sees, or the year or month tab has no year.
    std::optional<RecordCondition> condition(const AdvancedQuery& query, const QString& userName) const;
    // The matching records in the sort order. None when the read failed (the database has told the
    // user why).
    std::optional<std::vector<Record>> records(const AdvancedQuery& query, const QString& userName,
                                               const SortSpec& sort);

    // The values a pop-up list offers: the names of the user's books, or the distinct entries of a
    // lookup list (every category's items for Items) over those books, in the order first entered.
    QStringList listValues(QueryList list, const QString& userName) const;

private:
    QList<int> visibleBookIds(const QString& userName) const;

    Database& m_db;
};
