/*
 * Shows a RowModel through its own GridTableModel, which holds the declared columns, lookups and
 * cell colours. Around that it adds whole-row selection, a footer strip and a find bar in a bottom
 * viewport margin, keyboard commands turned into signals, clipboard copy, print preview and
 * export. Model signals keep m_selectionOrder in step with row numbers and mark the footer's sums
 * stale. Column moves and resizes made by the user are reported through columnLayoutChanged. Those
 * made by applyColumnLayout() and restoreColumnLayout() are silenced by m_layingOut.
 * columnLayout() and restoreColumnLayout() carry the user's order and widths to and from text.
 */
#include "data/grid/DataGrid.h"

#include "common/PreviewKeys.h"
#include "common/Prompt.h"
#include "data/grid/GridExporter.h"
#include "data/grid/GridFindBar.h"
#include "data/grid/GridFooter.h"
#include "data/grid/GridItemDelegate.h"
#include "data/grid/GridPrinter.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QHideEvent>
#include <QKeyEvent>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QShortcut>
#include <algorithm>
#include <vector>

// The footer and find bar are child widgets that placeOverlays() lays over the bottom viewport
// margin; both start hidden.
DataGrid::DataGrid(Prompt& prompt, QWidget* parent)
    : QTableView(parent), m_prompt(prompt), m_model(new GridTableModel(this)),
      m_footer(new GridFooter(this, m_model)), m_findBar(new GridFindBar(this))
{
    setModel(m_model);
    setItemDelegate(new GridItemDelegate(this));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setWordWrap(false);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Tab goes on to the next control: the grid is read-only, there is no cell to Tab to.
    setTabKeyNavigation(false);
    horizontalHeader()->setSectionsMovable(true);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    // Fixed, uniform row heights: the view never measures a row, however many there are.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows are the font height plus 8 pixels of padding, e.g. 21 pixels for a 13-pixel font.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    m_footer->hide();
    m_findBar->hide();

    // Footer cells line up under the column sections, so any resize, move or horizontal scroll
    // must repaint it.
    const auto repaintFooter = [this] { m_footer->update(); };
    connect(horizontalHeader(), &QHeaderView::sectionResized, m_footer, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, m_footer, repaintFooter);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &DataGrid::onSectionChanged);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &DataGrid::onSectionChanged);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, repaintFooter);

    // After a reset or a move, stored row numbers no longer name the same rows, so the selection
    // order is dropped rather than remapped.
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        m_selectionOrder.clear();
        m_footer->invalidate();
    });
    // Inserts and removals shift a known span of rows, so the selection order can be remapped
    // instead of dropped.
    connect(m_model, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int first, int last) { onRowsInserted(first, last); });
    connect(m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) { onRowsRemoved(first, last); });
    connect(m_model, &QAbstractItemModel::rowsMoved, this, [this] {
        m_selectionOrder.clear();
        m_footer->invalidate();
    });
    connect(m_model, &QAbstractItemModel::dataChanged, m_footer, &GridFooter::invalidate);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataGrid::onSelectionChanged);

    connect(this, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
        // index.column() is a logical index into the declared columns, so field names the column
        // whatever its on-screen position.
        emit cellClicked(index.row(), m_model->columns().at(index.column()).field);
    });
    connect(this, &QWidget::customContextMenuRequested, this, &DataGrid::onContextMenu);

    auto* find = new QShortcut(QKeySequence::Find, this);
    // The find keys act only while focus is in this grid or its children (the find bar included),
    // so several grids in one window do not compete.
    find->setContext(Qt::WidgetWithChildrenShortcut);
    connect(find, &QShortcut::activated, this, &DataGrid::showFindBar);
    auto* findAgain = new QShortcut(QKeySequence::FindNext, this);
    findAgain->setContext(Qt::WidgetWithChildrenShortcut);
    connect(findAgain, &QShortcut::activated, this, [this] {
        // With nothing to search for yet, the find-next key opens the bar instead.
        if (m_findBar->text().isEmpty())
            showFindBar();
        else
            findNext(m_findBar->text());
    });
    connect(m_findBar, &GridFindBar::findNextRequested, this, &DataGrid::findNext);
    connect(m_findBar, &GridFindBar::closed, this, [this] {
        // The bar is already hidden here; recomputing the geometry gives its space back to the
        // rows.
        updateGeometries();
        setFocus();
    });
}

void DataGrid::setRowModel(RowModel* model)
{
    m_model->setSource(model);
}

RowModel* DataGrid::rowModel() const
{
    return m_model->source();
}

void DataGrid::setColumns(const QList<GridColumn>& columns)
{
    m_model->setColumns(columns);
    // A new column list resets the on-screen order and widths to the declared ones.
    applyColumnLayout();
}

const QList<GridColumn>& DataGrid::columns() const
{
    return m_model->columns();
}

void DataGrid::applyColumnLayout()
{
    // QScopedValueRollback restores m_layingOut on return, so section signals raised by the moves
    // and resizes below are not reported as the user's.
    const QScopedValueRollback layingOut(m_layingOut, true);
    QHeaderView* header = horizontalHeader();
    // Declared order first: a move by the user later changes only the visual order.
    for (int logical = 0; logical < header->count(); ++logical) {
        // Walking logical indexes upward and moving each to its own position leaves positions 0..k
        // holding 0..k after step k. For on-screen order 2,0,1: column 0 moves to give 0,2,1, then
        // column 1 moves to give 0,1,2.
        if (header->visualIndex(logical) != logical)
            header->moveSection(header->visualIndex(logical), logical);
    }
    const QList<GridColumn>& declared = m_model->columns();
    for (int c = 0; c < declared.size(); ++c) {
        // Widths the user dragged are discarded here in favour of the declared ones.
        setColumnWidth(c, declared.at(c).width);
        setColumnHidden(c, !declared.at(c).visible);
    }
}

void DataGrid::setLookup(const QString& field, const QVariantList& keys, const QStringList& names)
{
    m_model->setLookup(field, keys, names);
}

void DataGrid::setCellColor(GridCellColor cellColor)
{
    m_model->setCellColor(std::move(cellColor));
}

void DataGrid::setGridBackground(const QColor& color)
{
    QPalette shades = palette();
    const QPalette normal = QApplication::palette(this);
    // Both Base and AlternateBase are set so alternating rows take the colour too; an invalid
    // colour restores this widget's application palette.
    shades.setColor(QPalette::Base, color.isValid() ? color : normal.color(QPalette::Base));
    shades.setColor(QPalette::AlternateBase, color.isValid() ? color : normal.color(QPalette::AlternateBase));
    setPalette(shades);
    m_footer->setBackground(color);
}

void DataGrid::setFooter(const QList<QList<GridFooterCell>>& rows)
{
    m_footer->setRows(rows);
    // The footer's row count decides the bottom margin, so the geometry is recomputed.
    updateGeometries();
}

int DataGrid::footerRowCount() const
{
    return m_footer->rowCount();
}

QString DataGrid::footerText(int row, const QString& column) const
{
    return m_footer->text(row, column);
}

QColor DataGrid::footerColor(int row, const QString& column) const
{
    return m_footer->textColor(row, column);
}

void DataGrid::refreshFooter()
{
    m_footer->invalidate();
}

QList<int> DataGrid::visibleColumns() const
{
    QList<int> shown;
    const QHeaderView* header = horizontalHeader();
    // Walking visual positions and mapping each to its logical index gives the result in on-screen
    // order.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            shown.append(logical);
    }
    return shown;
}

QString DataGrid::cellText(int row, int column) const
{
    return m_model->displayText(row, column);
}

QColor DataGrid::cellColor(int row, int column) const
{
    return m_model->textColor(row, column);
}

QVariant DataGrid::cellValue(int row, int column) const
{
    return m_model->rawValue(row, column);
}

int DataGrid::selectedRowCount() const
{
    // Counted from the selection's row spans, so that a selection of every row costs no index per row.
    std::vector<std::pair<int, int>> spans;
    // Ranges can overlap and come in any order, e.g. from Ctrl+click, so they are sorted by top
    // and merged to count each row once.
    for (const QItemSelectionRange& range : selectionModel()->selection())
        spans.emplace_back(range.top(), range.bottom());
    std::sort(spans.begin(), spans.end());
    int count = 0;
    int coveredTo = -1;
    for (const auto& [top, bottom] : spans) {
        if (bottom <= coveredTo)
            continue;
        // Spans (0,4) and (3,7): the first adds 5 and covers up to 4, the second adds 7 - max(3,5)
        // + 1 = 3, giving 8 rows.
        count += bottom - std::max(top, coveredTo + 1) + 1;
        coveredTo = bottom;
    }
    return count;
}

QList<int> DataGrid::selectedRowsLastFirst() const
{
    const int rows = m_model->rowCount();
    // One flag per row marks the selection; clearing a flag once its row is taken lists a row only
    // once, even when m_selectionOrder holds it twice.
    std::vector<bool> selected(std::size_t(rows), false);
    for (const QItemSelectionRange& range : selectionModel()->selection()) {
        for (int row = range.top(); row <= range.bottom() && row < rows; ++row)
            selected[std::size_t(row)] = true;
    }
    QList<int> order;
    // Reading from the end gives the most recent first; stored rows past the row count or no
    // longer selected are skipped.
    for (auto it = m_selectionOrder.crbegin(); it != m_selectionOrder.crend(); ++it) {
        if (*it < rows && selected[std::size_t(*it)]) {
            order.append(*it);
            selected[std::size_t(*it)] = false;
        }
    }
    // Rows selected by other means than the mouse or keyboard (a program call) come last, bottom up.
    for (int row = rows - 1; row >= 0; --row) {
        if (selected[std::size_t(row)])
            order.append(row);
    }
    return order;
}

void DataGrid::clearRowSelection()
{
    selectionModel()->clearSelection();
    m_selectionOrder.clear();
}

int DataGrid::currentRow() const
{
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int DataGrid::currentRecordNumber() const
{
    // Row 0 is record 1; no current row gives 0.
    return currentRow() + 1;
}

void DataGrid::setCurrentRow(int row)
{
    // An out-of-range row is ignored and the current row stays as it was.
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QList<int> shown = visibleColumns();
    // The current cell goes on the first shown column, so scrollTo() brings a visible cell into
    // view rather than a hidden column.
    const QModelIndex target = m_model->index(row, shown.isEmpty() ? 0 : shown.first());
    // This passes through selectionChanged, so m_selectionOrder records the row as the newest
    // selection.
    selectionModel()->setCurrentIndex(target,
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(target);
}

void DataGrid::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // A deselected range can hold rows that another range still selects, so a row is gone only
    // when isRowSelected() is false after the change.
    if (!deselected.isEmpty() && !m_selectionOrder.isEmpty()) {
        std::vector<bool> gone(std::size_t(m_model->rowCount()), false);
        for (const QItemSelectionRange& range : deselected) {
            for (int row = range.top(); row <= range.bottom() && row < int(gone.size()); ++row)
                gone[std::size_t(row)] = !selectionModel()->isRowSelected(row);
        }
        m_selectionOrder.removeIf(
            [&gone](int row) { return row >= int(gone.size()) || gone[std::size_t(row)]; });
    }
    // Rows are appended in range order; repeats may build up and are resolved when the order is
    // read.
    for (const QItemSelectionRange& range : selected) {
        for (int row = range.top(); row <= range.bottom(); ++row)
            m_selectionOrder.append(row);
    }
}

void DataGrid::onRowsInserted(int first, int last)
{
    // Inserting rows 2..3 (count 2) turns a stored 5 into 7 and leaves a stored 1 as it is.
    const int count = last - first + 1;
    for (int& row : m_selectionOrder) {
        if (row >= first)
            row += count;
    }
    m_footer->invalidate();
}

void DataGrid::onRowsRemoved(int first, int last)
{
    const int count = last - first + 1;
    // Removed rows leave the order and later ones move up: removing 2..3 turns a stored 5 into 3.
    m_selectionOrder.removeIf([first, last](int row) { return row >= first && row <= last; });
    for (int& row : m_selectionOrder) {
        if (row > last)
            row -= count;
    }
    m_footer->invalidate();
}

void DataGrid::onContextMenu(const QPoint& pos)
{
    const QModelIndex index = indexAt(pos);
    // A right click on an unselected row makes it the row the menu's commands act on.
    if (index.isValid() && !selectionModel()->isRowSelected(index.row()))
        setCurrentRow(index.row());
    // Row -1 means the click was below the last row or on empty space.
    emit contextMenuRequested(index.isValid() ? index.row() : -1, viewport()->mapToGlobal(pos));
}

void DataGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);
    // Both whole rows are repainted, not just the two cells the base class updates, so every cell
    // of the old and new current rows redraws.
    updateRow(previous.row());
    updateRow(current.row());
}

void DataGrid::updateRow(int row)
{
    // Row -1, from an invalid previous index, repaints nothing.
    if (row >= 0)
        viewport()->update(QRect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row)));
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The footer strip and, while it is open, the find bar live in a bottom margin of the viewport,
    // above the horizontal scroll bar: neither covers a cell.
    const int bottom = footerHeight() + findBarHeight();
    QMargins margins = viewportMargins();
    // Setting the margins lays the view out again, so it is done only when the height really
    // changed.
    if (margins.bottom() != bottom) {
        margins.setBottom(bottom);
        setViewportMargins(margins);
    }
    placeOverlays();
}

int DataGrid::footerHeight() const
{
    // With no footer rows the height is 0, and placeOverlays() then hides the strip.
    return m_footer->rowCount() * m_footer->rowHeight();
}

int DataGrid::findBarHeight() const
{
    // isVisibleTo(this) counts the bar as open even while the grid itself is hidden.
    return m_findBar->isVisibleTo(this) ? m_findBar->sizeHint().height() : 0;
}

void DataGrid::placeOverlays()
{
    const QRect area = viewport()->geometry();
    // The strips start at the row-number column when it is shown, so they span it too.
    const int left = verticalHeader()->isHidden() ? area.left() : verticalHeader()->geometry().left();
    const int width = area.right() + 1 - left;
    // area.bottom() + 1 is the first pixel under the viewport, the top of the bottom margin.
    m_footer->setGeometry(left, area.bottom() + 1, width, footerHeight());
    m_footer->setVisible(footerHeight() > 0);
    m_footer->update();
    m_findBar->setGeometry(left, area.bottom() + 1 + footerHeight(), width, findBarHeight());
}

void DataGrid::showFindBar()
{
    // The bar is opened first so that findBarHeight() sees it and the margin grows.
    m_findBar->open();
    updateGeometries();
    // The viewport has just shrunk, so the current row is brought back into view.
    if (currentIndex().isValid())
        scrollTo(currentIndex());
}

void DataGrid::closeFindBar()
{
    if (!m_findBar->isVisibleTo(this))
        return;
    m_findBar->hide();
    updateGeometries();
}

void DataGrid::hideEvent(QHideEvent* event)
{
    QTableView::hideEvent(event);
    // Hidden because its page gave way to another (a book tab switch), not because the window was
    // minimised: the search belonged to the rows that are no longer shown.
    if (!event->spontaneous())
        closeFindBar();
}

bool DataGrid::findNext(const QString& text)
{
    const int rows = m_model->rowCount();
    const QList<int> shown = visibleColumns();
    // The search starts after the current row; with none (-1) it starts at row 0.
    const int start = currentRow() + 1;
    for (int step = 0; step < rows && !text.isEmpty(); ++step) {
        // Modulo wraps the search: with 10 rows and current row 8 it checks 9, 0, 1 … 8, so the
        // current row itself comes last.
        const int row = (start + step) % rows;
        for (int column : shown) {
            // Searching the displayed text matches what the user sees, e.g. lookup names rather
            // than their keys.
            if (m_model->displayText(row, column).contains(text, Qt::CaseInsensitive)) {
                setCurrentRow(row);
                return true;
            }
        }
    }
    // Empty text or an empty grid skips the loop and ends here too.
    m_prompt.info(QStringLiteral("没有找到“%1”").arg(text));
    return false;
}

void DataGrid::printPreview(const QString& title)
{
    // gridPrinter lives until exec() returns, and the lambda holds it by reference; paintRequested
    // fires during exec() each time the preview redraws.
    const GridPrinter gridPrinter(*this, title);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(gridPrinter.prefersLandscape() ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    // The print queue and a PDF name the job by the title.
    printer.setDocName(title);
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(QStringLiteral("打印预览"));
    PreviewKeys::install(dialog.findChild<QPrintPreviewWidget*>(), &dialog);
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [&gridPrinter](QPrinter* target) { gridPrinter.print(target); });
    dialog.exec();
}

bool DataGrid::exportTo(const QString& path, QString* error, bool withFooter) const
{
    return GridExporter::write(*this, path, error, withFooter);
}

void DataGrid::keyPressEvent(QKeyEvent* event)
{
    // The keypad flag is masked so keypad Enter and Delete count as unmodified keys.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    if (modifiers == Qt::NoModifier && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2)) {
        // Without a current row, Enter is still consumed but asks for nothing.
        if (currentRow() >= 0)
            emit editRequested(currentRow());
        event->accept();
        return;
    }
    if (modifiers == Qt::NoModifier && key == Qt::Key_Delete) {
        emit deleteRequested();
        event->accept();
        return;
    }
    if ((modifiers == Qt::NoModifier && key == Qt::Key_Menu) ||
        (modifiers == Qt::ShiftModifier && key == Qt::Key_F10)) {
        const QModelIndex current = currentIndex();
        const QRect cell = current.isValid() ? visualRect(current) : QRect();
        // With no current cell, the menu opens at the top-left corner of the viewport.
        const QPoint at = cell.isValid() ? cell.center() : QPoint(0, 0);
        emit contextMenuRequested(current.isValid() ? current.row() : -1, viewport()->mapToGlobal(at));
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Copy)) {
        // With nothing selected the clipboard is left as it was, but the key is still consumed.
        if (selectedRowCount() > 0)
            QGuiApplication::clipboard()->setText(selectedRowsText());
        event->accept();
        return;
    }
    // Other keys, such as arrows and Page Down, keep the table's own handling.
    QTableView::keyPressEvent(event);
}

namespace {

// A spreadsheet reads a quoted value as one cell, whatever it holds.
QString clipboardCell(const QString& text)
{
    if (!text.contains(QLatin1Char('\t')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('"')))
        return text;
    // Doubling inner quotes: a"b becomes "a""b".
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString DataGrid::selectedRowsText() const
{
    QList<int> rows = selectedRowsLastFirst();
    // Sorting turns the most-recent-first order into top-to-bottom order.
    std::sort(rows.begin(), rows.end());
    const QList<int> shown = visibleColumns();
    QString text;
    for (int row : rows) {
        QStringList cells;
        for (int column : shown)
            cells.append(clipboardCell(m_model->displayText(row, column)));
        // Every row, the last included, ends with a line break, so a later paste lands under it.
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QString DataGrid::columnLayout() const
{
    QStringList entries;
    // Hidden columns are left out and shown ones follow the on-screen order, e.g.
    // "datee:100;people:70".
    for (int column : visibleColumns())
        entries.append(m_model->columns().at(column).field + QLatin1Char(':') +
                       QString::number(columnWidth(column)));
    return entries.join(QLatin1Char(';'));
}

bool DataGrid::restoreColumnLayout(const QString& layout)
{
    // Wider than any screen is no width a user dragged.
    constexpr int widest = 5000;
    const QList<GridColumn>& declared = m_model->columns();
    QList<int> order;
    QList<int> widths;
    // SkipEmptyParts makes a trailing ";" harmless; an empty text names no column and only
    // restores the declared layout.
    for (const QString& entry : layout.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        // An entry such as "datee" or "a:b:c" rejects the whole text.
        if (parts.size() != 2)
            return false;
        bool isNumber = false;
        const int width = parts.at(1).toInt(&isNumber);
        const auto found = std::find_if(declared.cbegin(), declared.cend(), [&parts](const GridColumn& c) {
            // Only a shown declared column can be named, matching what columnLayout() writes.
            return c.visible && c.field == parts.at(0);
        });
        // Every entry is checked before anything moves, so a bad entry leaves the layout as it
        // was.
        if (!isNumber || width < 1 || width > widest || found == declared.cend())
            return false;
        const int column = int(found - declared.cbegin());
        if (order.contains(column))
            return false;
        order.append(column);
        widths.append(width);
    }
    // Declared order and widths come first, so columns the text does not name keep their declared
    // widths.
    applyColumnLayout();
    const QScopedValueRollback layingOut(m_layingOut, true);
    QHeaderView* header = horizontalHeader();
    // The stored columns first, in their order; columns the text does not name keep theirs after them.
    for (int logical = 0; logical < header->count(); ++logical) {
        // With declared columns 0..3 and a text naming 2 then 0, the order becomes 2,0,1,3.
        if (!order.contains(logical))
            order.append(logical);
    }
    // After each step, positions 0..v hold order[0..v], as in applyColumnLayout().
    for (int visual = 0; visual < order.size(); ++visual)
        header->moveSection(header->visualIndex(order.at(visual)), visual);
    for (int i = 0; i < widths.size(); ++i)
        setColumnWidth(order.at(i), widths.at(i));
    return true;
}

void DataGrid::onSectionChanged()
{
    // Emitted once for each section signal, so one drag can emit it many times.
    if (!m_layingOut)
        emit columnLayoutChanged();
}
