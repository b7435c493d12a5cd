#include "data/grid/GridItemDelegate.h"

#include <QAbstractItemView>

GridItemDelegate::GridItemDelegate(QAbstractItemView* view) : QStyledItemDelegate(view), m_view(view) {}

void GridItemDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // The current cell's focus frame would mark one cell only; the whole row is what is current.
    option->state &= ~QStyle::State_HasFocus;
    if (index.row() == m_view->currentIndex().row() && !(option->state & QStyle::State_Selected)) {
        QColor tint = option->palette.color(QPalette::Highlight);
        tint.setAlpha(48);
        option->backgroundBrush = tint;
    }
}
