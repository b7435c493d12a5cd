/*
 * Keeps rows as value lists indexed by field position. Each change is wrapped in the matching
 * reset, insert, remove or dataChanged notice, except setValueQuietly, which changes storage only.
 */
#include "TestRowModel.h"

TestRowModel::TestRowModel(const QStringList& fields, QObject* parent) : RowModel(parent), m_fields(fields) {}

QVariant TestRowModel::value(int row, int field) const
{
    // QList::value returns a default for an out-of-range index, so a missing row or a short row
    // reads as an invalid QVariant.
    return m_rows.value(row).value(field);
}

int TestRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void TestRowModel::setRows(const QList<QVariantList>& rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

void TestRowModel::appendRow(const QVariantList& row)
{
    beginInsertRows({}, rowCount(), rowCount());
    m_rows.append(row);
    endInsertRows();
}

void TestRowModel::removeRowAt(int row)
{
    beginRemoveRows({}, row, row);
    m_rows.removeAt(row);
    endRemoveRows();
}

void TestRowModel::setValue(int row, const QString& field, const QVariant& value)
{
    setValueQuietly(row, field, value);
    const QModelIndex changed = index(row, fieldIndex(field));
    emit dataChanged(changed, changed);
}

void TestRowModel::setValueQuietly(int row, const QString& field, const QVariant& value)
{
    QVariantList& cells = m_rows[row];
    const int column = fieldIndex(field);
    // A short row is padded with null values up to the field's position.
    if (cells.size() <= column)
        cells.resize(column + 1);
    cells[column] = value;
}
