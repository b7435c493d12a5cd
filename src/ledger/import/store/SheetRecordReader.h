#pragma once

#include "data/Record.h"
#include "data/spreadsheet/SheetRow.h"

#include <QString>

// Turns a row of an imported sheet into a record of a book. The sheet's columns A to I hold
// date, person, method, category, item, sign, unit price, quantity and note; every cell is taken
// as trimmed text (or as the date or number the cell holds). A cell that cannot become its field
// is refused with a message that names the row, the column and the text found.
class SheetRecordReader
{
public:
    // Whether a row holds nothing but blanks: it carries no record and is passed over.
    static bool isBlank(const SheetRow& row);
    // rowNumber is the row's number in the sheet (1 for the header row). False, with *error
    // set, when a cell cannot be taken.
    static bool read(const SheetRow& row, int rowNumber, int bookId, Record* record, QString* error);
    // What a cell shows as text: trimmed text, the shortest form of a number, a date as yyyy-MM-dd.
    static QString cellText(const QVariant& cell);
};
