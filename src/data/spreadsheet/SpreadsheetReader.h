#pragma once

#include "data/spreadsheet/SheetRow.h"

#include <QList>
#include <QString>
#include <QVariant>

// Reads the cells of a spreadsheet file: .xlsx, .xls or .csv, told apart by their content
// (a zip package, an OLE compound file) and, for plain text, by the .csv or .txt extension.
class SpreadsheetReader
{
public:
    // The cells of the first sheet, row by row; numbers as double, text as QString, empty cells as invalid
    // QVariant (SheetRow::value). Empty rows at the end may be left out. False with *error set when the file
    // cannot be read or is beyond SheetLimits. Cells formatted as dates come as QDate (QDateTime with a time
    // of day, QTime for a time alone); .csv cells are the texts as written.
    static bool read(const QString& path, QList<SheetRow>* rows, QString* error);
    // The same for the sheet at sheetIndex (from 0); false with *error when the workbook has no such sheet.
    static bool read(const QString& path, int sheetIndex, QList<SheetRow>* rows, QString* error);
};
