#pragma once

#include "data/Record.h"
#include "data/RowModel.h"

#include <vector>

// The records of one ledger grid, held as plain structs with their computed fields, in the
// column order of the grid. Rows come from LedgerStore; this model runs no statement.
class RecordTableModel : public RowModel
{
    Q_OBJECT
public:
    enum Field
    {
        Id,
        Zhangtao,
        Datee,
        People,
        Fangshi,
        Leibie,
        Xiang,
        Szflag,
        Jine,
        Shuliang,
        Zongjia,
        Beizhu,
        Shouru,
        Zhichu,
        Z,
        Zjia,
        FieldCount
    };

    using RowModel::RowModel;

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    double sum(int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    bool removeRows(int row, int count, const QModelIndex& parent = {}) override;

    // Replaces every row; the computed fields are worked out here for each.
    void setRecords(std::vector<Record> records);
    void appendRecord(Record record);
    // Appends many rows with one insertion, so a view follows them in one step.
    void appendRecords(std::vector<Record> records);
    void replaceRecord(int row, Record record);

    const Record& record(int row) const { return m_records.at(std::size_t(row)); }
    const std::vector<Record>& records() const { return m_records; }
    // The row that shows the record with this id, or -1.
    int rowOfId(qint64 id) const;

private:
    std::vector<Record> m_records;
};
