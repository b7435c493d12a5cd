#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;

// Draws the cells of a DataGrid; the current row gets a light highlight of its own, so it
// stays visible after Ctrl+click has left it unselected.
class GridItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridItemDelegate(QAbstractItemView* view);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QAbstractItemView* m_view;
};
