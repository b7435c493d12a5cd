#pragma once

#include "data/grid/GridFooterCell.h"

#include <QHash>
#include <QList>
#include <QWidget>

class GridTableModel;
class QTableView;

// The footer strip of a DataGrid: up to three rows under the columns whose cells line up
// with the header sections, through resizes, moves and horizontal scrolling. Sums come
// from the row model (RowModel::sum), worked out once after each change, when next needed.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MaxRows = 3;

    GridFooter(QTableView* view, const GridTableModel* model);

    void setRows(const QList<QList<GridFooterCell>>& rows);
    int rowCount() const { return int(m_rows.size()); }
    int rowHeight() const;
    void setBackground(const QColor& color);
    // The sums are out of date: recompute them before they are next shown or read.
    void invalidate();

    QString text(int row, const QString& column) const;
    // The sum a Sum cell of the field shows, from the figures worked out for painting.
    double sum(const QString& sumField) const;
    // The cell declared under the column of field in the footer row; null when none is.
    const GridFooterCell* cell(int row, const QString& column) const;
    // The colour the cell's text is painted in.
    QColor textColor(int row, const QString& column) const;
    // Where the cell under the column of field is painted, in this widget's coordinates;
    // empty when no such column is shown.
    QRect cellRect(int row, const QString& column) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString cellText(const GridFooterCell& cell) const;
    QRect sectionRect(int row, int logicalColumn) const;
    int contentOffset() const;
    void computeSums() const;

    QTableView* m_view;
    const GridTableModel* m_model;
    QList<QList<GridFooterCell>> m_rows;
    QColor m_background;
    mutable QHash<QString, double> m_sums;
    mutable bool m_dirty = true;
};
