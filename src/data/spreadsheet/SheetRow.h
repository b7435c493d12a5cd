#pragma once

#include <QList>
#include <QVariant>
#include <initializer_list>

// One row of a sheet as read from a file: only the cells that hold something, by column
// (from 0). The empty columns between them take no room, so a lone cell far to the right
// costs no more than one at the left.
class SheetRow
{
public:
    SheetRow() = default;
    // The cells from column 0 on; an invalid QVariant leaves its column empty.
    SheetRow(std::initializer_list<QVariant> cells);

    // The cell at column; an invalid QVariant when it is empty.
    QVariant value(int column) const;
    // One past the last column that holds something; 0 for an empty row.
    int columnCount() const;
    int cellCount() const { return int(m_cells.size()); }
    bool isEmpty() const { return m_cells.isEmpty(); }

    // Puts value at column, replacing what was there; an invalid value empties the column.
    // Cheapest when the columns come from left to right.
    void set(int column, const QVariant& value);

    bool operator==(const SheetRow& other) const;
    bool operator!=(const SheetRow& other) const { return !(*this == other); }

private:
    struct Cell
    {
        int column = 0;
        QVariant value;
    };

    QList<Cell> m_cells; // in column order, no empty values
};
