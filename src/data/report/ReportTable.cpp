/*
 * Keeps report rows in memory as value lists in field order and signals each append and each clear
 * through the model's insert and reset notifications.
 */
#include "data/report/ReportTable.h"

ReportTable::ReportTable(const QStringList& fields, QObject* parent) : RowModel(parent), m_fields(fields) {}

QVariant ReportTable::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    // QList::value gives an empty QVariant for a field past the row's end, so short rows read as
    // empty.
    return m_rows.at(row).value(field);
}

int ReportTable::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

void ReportTable::appendRow(const QVariantList& values)
{
    const int row = int(m_rows.size());
    beginInsertRows({}, row, row);
    m_rows.append(values);
    endInsertRows();
}

void ReportTable::clear()
{
    beginResetModel();
    m_rows.clear();
    endResetModel();
}
