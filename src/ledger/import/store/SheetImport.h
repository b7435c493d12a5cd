#pragma once

#include "data/Record.h"
#include "data/spreadsheet/SheetRow.h"

#include <QList>
#include <QString>
#include <vector>

// One import of a worksheet into a book: the file is read whole (load() may run on a worker
// thread, it touches nothing else), then its rows after the header become records a chunk at a
// time, so the caller can show progress and stop between chunks.
class SheetImport
{
public:
    explicit SheetImport(int bookId);

    // Reads the worksheet with the 1-based number; false with error() when the file or the sheet
    // cannot be read.
    bool load(const QString& path, int sheetNumber);
    // Rows after the header.
    int rowCount() const;
    // Rows taken so far, blank ones included.
    int position() const { return m_next; }
    bool atEnd() const { return m_next >= rowCount(); }

    // Turns up to count further rows into records appended to *records; blank rows are passed
    // over. False at a row that cannot be taken: the records before it are appended, error() names
    // the row, the column and the text, and the import goes no further.
    bool readNext(int count, std::vector<Record>* records);
    QString error() const { return m_error; }

private:
    int m_bookId;
    QList<SheetRow> m_rows;
    int m_next = 0;
    bool m_failed = false;
    QString m_error;
};
