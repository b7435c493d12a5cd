/*
 * Keeps the staged rows in a table model and a parallel vector of duplicate marks, so that row i
 * of the model always pairs with mark i; each change edits both sides.
 */
#include "ledger/import/store/StagedRecords.h"

#include <algorithm>
#include <functional>

int StagedRecords::duplicateCount() const
{
    return int(std::count(m_duplicates.begin(), m_duplicates.end(), true));
}

void StagedRecords::append(std::vector<Record> records, const std::vector<bool>& marks)
{
    m_duplicates.insert(m_duplicates.end(), marks.begin(), marks.end());
    m_rows.appendRecords(std::move(records));
}

void StagedRecords::remove(QList<int> rows)
{
    // From the bottom up, so that the rows still to go keep their numbers.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // Drops repeated numbers, so {5, 2, 2} erases two rows rather than also erasing a third row
    // that slid into place.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    for (int row : rows) {
        // Numbers out of range are skipped.
        if (row < 0 || row >= count())
            continue;
        m_duplicates.erase(m_duplicates.begin() + row);
        m_rows.removeRows(row, 1);
    }
}

int StagedRecords::removeDuplicates()
{
    const int before = count();
    std::vector<Record> kept;
    kept.reserve(std::size_t(before - duplicateCount()));
    for (int row = 0; row < before; ++row) {
        if (!isDuplicate(row))
            kept.push_back(m_rows.record(row));
    }
    // Every kept row was unmarked, so the marks restart as all false.
    m_duplicates.assign(kept.size(), false);
    m_rows.setRecords(std::move(kept));
    return before - count();
}

void StagedRecords::clear()
{
    m_duplicates.clear();
    m_rows.setRecords({});
}
