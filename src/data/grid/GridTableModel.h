#pragma once

#include "data/RowModel.h"
#include "data/grid/GridColumn.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHash>
#include <QPointer>
#include <functional>

// The text colour of a cell from its row: invalid for the normal colour.
using GridCellColor = std::function<QColor(int row, const QString& field)>;

// What a DataGrid's table view shows: the declared columns of a RowModel, formatted,
// aligned and coloured. Rows are the row model's rows, one to one; its changes pass through.
class GridTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setSource(RowModel* source);
    RowModel* source() const { return m_source; }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    // The declared column of field, or -1.
    int columnOf(const QString& field) const;
    // Replaces the lists of a lookup column; false when no column shows field.
    bool setLookup(const QString& field, const QVariantList& keys, const QStringList& names);
    void setCellColor(GridCellColor cellColor);

    QVariant rawValue(int row, int column) const;
    QString displayText(int row, int column) const;
    QColor textColor(int row, int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    void connectSource();
    void resolveFields();
    void rebuildLookup(int column);

    QPointer<RowModel> m_source;
    QList<GridColumn> m_columns;
    // Per declared column: the field's index in the row model (-1 when it has none) and,
    // for lookup columns, the shown name by key text.
    QList<int> m_fieldIndexes;
    QList<QHash<QString, QString>> m_lookups;
    GridCellColor m_cellColor;
};
