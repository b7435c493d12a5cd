#pragma once

#include <QString>

class DataGrid;

// Writes what a DataGrid shows to an .xlsx file: the shown columns in their on-screen order
// with their titles in bold, and every row of the grid, selected or not. Numbers stay
// numbers, money keeps two decimals, dates are dates, lookup columns write the shown names.
// The footer rows may follow under the rows: fixed texts as text, sums as numbers.
class GridExporter
{
public:
    static bool write(const DataGrid& grid, const QString& path, QString* error, bool withFooter = false);
};
