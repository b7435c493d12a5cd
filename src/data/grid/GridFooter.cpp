/*
 * Paints and serves the footer rows of a grid's table view. setRows stores at most MaxRows rows of
 * declared cells, and cell finds one by row and field. The sum cache m_sums is refilled by
 * computeSums whenever sum runs while m_dirty is set, which setRows and invalidate do. Painting
 * and cellRect place each cell by the horizontal header's section geometry, shifted by
 * contentOffset, so the footer follows column resizes, moves and scrolling without any layout
 * state of its own.
 */
#include "data/grid/GridFooter.h"

#include "data/grid/GridTableModel.h"

#include <QHeaderView>
#include <QPainter>
#include <QTableView>

GridFooter::GridFooter(QTableView* view, const GridTableModel* model)
    : QWidget(view), m_view(view), m_model(model)
{
}

void GridFooter::setRows(const QList<QList<GridFooterCell>>& rows)
{
    // Rows past MaxRows are dropped: given five rows, only the first three are kept.
    m_rows = rows.mid(0, MaxRows);
    invalidate();
}

int GridFooter::rowHeight() const
{
    // The view's default row height, so footer rows match the grid's rows.
    return m_view->verticalHeader()->defaultSectionSize();
}

void GridFooter::setBackground(const QColor& color)
{
    m_background = color;
    update();
}

void GridFooter::invalidate()
{
    m_dirty = true;
    update();
}

const GridFooterCell* GridFooter::cell(int row, const QString& column) const
{
    if (row < 0 || row >= m_rows.size())
        return nullptr;
    // When a row declares the same column twice, the first cell wins.
    for (const GridFooterCell& c : m_rows.at(row)) {
        if (c.column == column)
            return &c;
    }
    return nullptr;
}

QString GridFooter::text(int row, const QString& column) const
{
    const GridFooterCell* c = cell(row, column);
    return c ? cellText(*c) : QString();
}

QColor GridFooter::textColor(int row, const QString& column) const
{
    const GridFooterCell* c = cell(row, column);
    return c && c->color.isValid() ? c->color : palette().color(QPalette::WindowText);
}

QString GridFooter::cellText(const GridFooterCell& cell) const
{
    if (cell.kind == GridFooterCell::Kind::Text)
        return cell.text;
    return formatGridValue(sum(cell.sumField), cell.format);
}

double GridFooter::sum(const QString& sumField) const
{
    if (m_dirty)
        computeSums();
    // A field that no Sum cell declares reads as 0.
    return m_sums.value(sumField);
}

void GridFooter::computeSums() const
{
    m_sums.clear();
    const RowModel* source = m_model->source();
    for (const QList<GridFooterCell>& row : m_rows) {
        for (const GridFooterCell& c : row) {
            // Each sum field is computed once, even when several cells or rows show it.
            if (c.kind != GridFooterCell::Kind::Sum || m_sums.contains(c.sumField))
                continue;
            const int field = source ? source->fieldIndex(c.sumField) : -1;
            // Without a source, or for a field the source does not know, the sum is 0 and the row
            // model is not asked.
            m_sums.insert(c.sumField, field >= 0 ? source->sum(field) : 0.0);
        }
    }
    m_dirty = false;
}

int GridFooter::contentOffset() const
{
    // Header section positions are relative to the viewport; adding the viewport's left edge minus
    // the footer's turns them into footer coordinates.
    return m_view->viewport()->x() - x();
}

QRect GridFooter::sectionRect(int row, int logicalColumn) const
{
    const QHeaderView* header = m_view->horizontalHeader();
    return QRect(contentOffset() + header->sectionViewportPosition(logicalColumn), row * rowHeight(),
                 header->sectionSize(logicalColumn), rowHeight());
}

QRect GridFooter::cellRect(int row, const QString& column) const
{
    const int logical = m_model->columnOf(column);
    if (row < 0 || row >= rowCount() || logical < 0 || m_view->horizontalHeader()->isSectionHidden(logical))
        return {};
    return sectionRect(row, logical);
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int offset = contentOffset();
    painter.fillRect(rect(), m_background.isValid() ? m_background : palette().color(QPalette::Window));
    // The strip left of the content is painted in button colour; the clip below keeps cells
    // scrolled off to the left from painting over it.
    painter.fillRect(QRect(0, 0, offset, height()), palette().color(QPalette::Button));
    const QColor lineColor = palette().color(QPalette::Mid);
    painter.setPen(lineColor);
    painter.drawLine(0, 0, width(), 0);
    painter.setClipRect(QRect(offset, 0, width() - offset, height()));

    const QHeaderView* header = m_view->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QRect column = sectionRect(0, logical);
        // Visual order runs left to right, so once a column starts past the right edge no later
        // column can show.
        if (column.left() > width())
            break;
        if (column.right() < offset)
            continue;
        painter.setPen(lineColor);
        painter.drawLine(column.right(), 0, column.right(), height());
        const GridColumn& declared = m_model->columns().at(logical);
        for (int row = 0; row < rowCount(); ++row) {
            const GridFooterCell* c = cell(row, declared.field);
            if (!c)
                continue;
            painter.setPen(c->color.isValid() ? c->color : palette().color(QPalette::WindowText));
            // Text gets 4 px of padding on each side, is elided to fit, and is aligned like the
            // column's cells.
            const QRect textRect = sectionRect(row, logical).adjusted(4, 0, -4, 0);
            const QString shown = fontMetrics().elidedText(cellText(*c), Qt::ElideRight, textRect.width());
            painter.drawText(textRect, int(declared.effectiveAlignment()), shown);
        }
    }
}
