/*
 * Keeps a row's non-empty cells in a list sorted by column, so a lookup is a binary search and a
 * cell added to the right of all others is appended without one.
 */
#include "data/spreadsheet/SheetRow.h"

#include <algorithm>

SheetRow::SheetRow(std::initializer_list<QVariant> cells)
{
    int column = 0;
    for (const QVariant& cell : cells)
        set(column++, cell);
}

QVariant SheetRow::value(int column) const
{
    const auto it = std::lower_bound(m_cells.cbegin(), m_cells.cend(), column,
                                     [](const Cell& cell, int c) { return cell.column < c; });
    // lower_bound finds the first cell at or after column; it is the wanted cell only when its
    // column matches, otherwise that column is empty.
    return it != m_cells.cend() && it->column == column ? it->value : QVariant();
}

int SheetRow::columnCount() const
{
    // The last cell has the highest column because the list stays sorted.
    return m_cells.isEmpty() ? 0 : m_cells.last().column + 1;
}

void SheetRow::set(int column, const QVariant& value)
{
    // Fast path: a value to the right of every stored cell is appended without a search.
    if (value.isValid() && (m_cells.isEmpty() || m_cells.last().column < column)) {
        m_cells.append({column, value});
        return;
    }
    const auto it = std::lower_bound(m_cells.begin(), m_cells.end(), column,
                                     [](const Cell& cell, int c) { return cell.column < c; });
    const bool present = it != m_cells.end() && it->column == column;
    if (!value.isValid()) {
        if (present)
            m_cells.erase(it);
    } else if (present) {
        it->value = value;
    } else {
        m_cells.insert(it, {column, value});
    }
}

bool SheetRow::operator==(const SheetRow& other) const
{
    // Both lists are sorted and hold no empty values, so equal rows match element by element; the
    // four-iterator equal also requires the same length.
    return std::equal(
        m_cells.cbegin(), m_cells.cend(), other.m_cells.cbegin(), other.m_cells.cend(),
        [](const Cell& a, const Cell& b) { return a.column == b.column && a.value == b.value; });
}
