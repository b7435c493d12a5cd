#pragma once

#include <QAbstractTableModel>
#include <QStringList>

// A read-only table model over plain rows loaded at once. Fields are addressed by name,
// so grids declare their columns by field; the grid formats what it shows.
class RowModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The unformatted value of a cell: a number, date, text, or an invalid QVariant for empty.
    static constexpr int RawValueRole = Qt::UserRole + 1;

    using QAbstractTableModel::QAbstractTableModel;

    virtual QStringList fieldNames() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    // Sum of a numeric field over all rows, skipping empty values; one pass, no second query.
    virtual double sum(int field) const;

    int fieldIndex(const QString& name) const { return fieldNames().indexOf(name); }

    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};
