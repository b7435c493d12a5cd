/*
 * Gives every row model its shared table behaviour: a subclass supplies field names and cell
 * values, and this base turns them into columns, display text, raw values and header labels, and
 * sums a field.
 */
#include "data/RowModel.h"

#include <QDate>

double RowModel::sum(int field) const
{
    double total = 0;
    const int rows = rowCount();
    for (int row = 0; row < rows; ++row) {
        const QVariant v = value(row, field);
        // Valid, non-null values count; an invalid or null cell adds nothing.
        if (v.isValid() && !v.isNull())
            total += v.toDouble();
    }
    return total;
}

int RowModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fieldNames().size());
}

QVariant RowModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    if (role == RawValueRole)
        return value(index.row(), index.column());
    if (role == Qt::DisplayRole)
        return value(index.row(), index.column()).toString();
    return {};
}

QVariant RowModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    // QStringList::value gives an empty text for a section out of range.
    return fieldNames().value(section);
}
