#pragma once

#include "ledger/store/RecordTableModel.h"

#include <QList>
#include <vector>

// The records an import brought in and the user has not saved yet, in the order read, each
// marked when its book holds the same record already. Nothing here reaches the database.
class StagedRecords
{
public:
    RecordTableModel* model() { return &m_rows; }
    const std::vector<Record>& records() const { return m_rows.records(); }
    int count() const { return m_rows.rowCount(); }
    bool isDuplicate(int row) const { return m_duplicates.at(std::size_t(row)); }
    int duplicateCount() const;

    // marks holds one entry per record.
    void append(std::vector<Record> records, const std::vector<bool>& marks);
    // Takes out the rows with these numbers, in any order.
    void remove(QList<int> rows);
    // Takes out every marked row; how many went.
    int removeDuplicates();
    void clear();

private:
    RecordTableModel m_rows;
    std::vector<bool> m_duplicates;
};
