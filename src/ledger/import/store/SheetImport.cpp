/*
 * Holds one worksheet's rows and a cursor. load() resets both and fills the rows, and readNext()
 * turns rows into records in chunks through SheetRecordReader. A failure in either sticks, so
 * later readNext() calls return false until the next load().
 */
#include "ledger/import/store/SheetImport.h"

#include "data/spreadsheet/SpreadsheetReader.h"
#include "ledger/import/store/SheetRecordReader.h"

#include <algorithm>

SheetImport::SheetImport(int bookId) : m_bookId(bookId) {}

bool SheetImport::load(const QString& path, int sheetNumber)
{
    m_rows.clear();
    m_next = 0;
    m_failed = false;
    m_error.clear();
    // The caller's sheet number is 1-based; the reader takes a 0-based index.
    if (!SpreadsheetReader::read(path, sheetNumber - 1, &m_rows, &m_error)) {
        m_rows.clear();
        m_failed = true;
        return false;
    }
    return true;
}

int SheetImport::rowCount() const
{
    // The first row holds the column titles.
    return std::max(0, int(m_rows.size()) - 1);
}

bool SheetImport::readNext(int count, std::vector<Record>* records)
{
    if (m_failed)
        return false;
    // Example: 250 data rows, m_next at 200 and count 100 give an end of 250.
    const int end = std::min(rowCount(), m_next + count);
    for (; m_next < end; ++m_next) {
        const SheetRow& row = m_rows.at(m_next + 1);
        if (SheetRecordReader::isBlank(row))
            continue;
        Record record;
        // The sheet numbers its rows from 1, the header being row 1.
        if (!SheetRecordReader::read(row, m_next + 2, m_bookId, &record, &m_error)) {
            m_failed = true;
            return false;
        }
        records->push_back(std::move(record));
    }
    return true;
}
