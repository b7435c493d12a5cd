/*
 * Writes a grid to an .xlsx sheet. write checks the row limit, opens the writer and puts the shown
 * columns' titles and widths in sheet row 0. It then hands every cell of every row to writeCell,
 * optionally passes the footer rows to writeFooter, and closes the writer, whose result decides
 * success. Sheet columns are numbered by position among the shown columns, not by the grid's
 * column index, so both helpers take that position separately.
 */
#include "data/grid/GridExporter.h"

#include "data/Format.h"
#include "data/RowModel.h"
#include "data/grid/DataGrid.h"
#include "data/grid/GridFooter.h"
#include "data/spreadsheet/SpreadsheetWriter.h"

#include <algorithm>

namespace {

// The most rows an .xlsx sheet holds, the title row included.
constexpr int SheetRowLimit = 1048576;

void writeCell(SpreadsheetWriter& writer, const DataGrid& grid, int row, int column, int sheetColumn)
{
    const GridColumn& declared = grid.columns().at(column);
    const QVariant value = grid.cellValue(row, column);
    // Sheet row 0 holds the titles, so grid row 0 lands on sheet row 1; empty values leave their
    // sheet cell blank.
    const int sheetRow = row + 1;
    if (!value.isValid() || value.isNull())
        return;
    // A lookup column writes the name the grid shows, not the stored key.
    if (declared.lookup) {
        writer.writeText(sheetRow, sheetColumn, grid.cellText(row, column));
        return;
    }
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Money and Number write a numeric cell when the value converts to a double, otherwise its raw
    // text; Date and Text fall through to the checks below.
    switch (declared.format) {
    case GridFormat::Money:
        if (isNumber)
            writer.writeMoney(sheetRow, sheetColumn, number);
        else
            writer.writeText(sheetRow, sheetColumn, value.toString());
        return;
    case GridFormat::Number:
        if (isNumber)
            writer.writeNumber(sheetRow, sheetColumn, number);
        else
            writer.writeText(sheetRow, sheetColumn, value.toString());
        return;
    case GridFormat::Date:
    case GridFormat::Text:
        break;
    }
    const QDate date = gridDateValue(value);
    // A QDate or QDateTime is written as a date in any format; a text becomes a date only in a
    // Date column, and only when its first ten characters parse as an ISO date.
    const bool isDate = value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime ||
                        (declared.format == GridFormat::Date && date.isValid());
    if (isDate)
        writer.writeDate(sheetRow, sheetColumn, date);
    else if (isNumeric(value))
        writer.writeNumber(sheetRow, sheetColumn, number);
    else
        writer.writeText(sheetRow, sheetColumn, grid.cellText(row, column));
}

void writeFooter(SpreadsheetWriter& writer, const DataGrid& grid, const QList<int>& shown, int firstSheetRow)
{
    for (int row = 0; row < grid.footerRowCount(); ++row) {
        for (int i = 0; i < shown.size(); ++i) {
            // Footer cells are found by the field of the shown column, so a cell declared under a
            // hidden column is not written; i is also the sheet column.
            const GridFooterCell* cell = grid.footer()->cell(row, grid.columns().at(shown.at(i)).field);
            if (!cell)
                continue;
            if (cell->kind == GridFooterCell::Kind::Text) {
                writer.writeText(firstSheetRow + row, i, cell->text);
                continue;
            }
            // The footer has worked these out already; a million rows are not summed again.
            const double sum = grid.footer()->sum(cell->sumField);
            if (cell->format == GridFormat::Money)
                writer.writeMoney(firstSheetRow + row, i, sum);
            else
                writer.writeNumber(firstSheetRow + row, i, sum);
        }
    }
}

} // namespace

bool GridExporter::write(const DataGrid& grid, const QString& path, QString* error, bool withFooter)
{
    const int rows = grid.model()->rowCount();
    const int footerRows = withFooter ? grid.footerRowCount() : 0;
    // The title row takes one sheet row, hence >=: 1048575 data rows and no footer fill the sheet
    // exactly, and one more fails. Each failure path writes through error, so it must point
    // somewhere.
    if (rows + footerRows >= SheetRowLimit) {
        *error = QStringLiteral("共有 %1 行，超过了电子表格一个工作表能容纳的行数").arg(rows);
        return false;
    }
    SpreadsheetWriter writer(path);
    if (!writer.isOpen()) {
        *error = writer.error();
        return false;
    }
    const QList<int> shown = grid.visibleColumns();
    for (int i = 0; i < shown.size(); ++i) {
        const GridColumn& declared = grid.columns().at(shown.at(i));
        writer.writeTitle(0, i, declared.title);
        // Screen pixels to the sheet's character widths, about seven pixels a character.
        writer.setColumnWidth(i, std::max(6.0, grid.columnWidth(shown.at(i)) / 7.0));
    }
    for (int row = 0; row < rows; ++row) {
        for (int i = 0; i < shown.size(); ++i)
            writeCell(writer, grid, row, shown.at(i), i);
    }
    if (withFooter)
        writeFooter(writer, grid, shown, rows + 1);
    if (!writer.close()) {
        *error = writer.error();
        return false;
    }
    return true;
}
