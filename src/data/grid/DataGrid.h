#pragma once

#include "data/grid/GridColumn.h"
#include "data/grid/GridFooterCell.h"
#include "data/grid/GridTableModel.h"

#include <QTableView>

class GridFindBar;
class GridFooter;
class Prompt;
class RowModel;

// The grid every page lists its rows in: a read-only table over a RowModel with declared
// columns, row numbers, whole-row selection (click, Ctrl+click, Shift+click), a footer strip
// of up to three rows, find (Ctrl+F), print preview and spreadsheet export. From the keyboard:
// Enter or F2 asks to edit the current row, Delete asks to delete the selected rows, the Menu key
// or Shift+F10 opens the context menu at the current cell, Ctrl+C copies the selected rows, and
// Tab leaves the grid.
class DataGrid : public QTableView
{
    Q_OBJECT
public:
    explicit DataGrid(Prompt& prompt, QWidget* parent = nullptr);

    // The rows to show; not owned. The grid follows the model's resets and changes.
    void setRowModel(RowModel* model);
    RowModel* rowModel() const;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const;
    // Replaces the key and display lists of the lookup column of field (e.g. account-book ids and names).
    void setLookup(const QString& field, const QVariantList& keys, const QStringList& names);
    void setCellColor(GridCellColor cellColor);
    // Background of the rows and the footer; invalid for the normal one.
    void setGridBackground(const QColor& color);

    // Footer rows, top to bottom; more than three are ignored.
    void setFooter(const QList<QList<GridFooterCell>>& rows);
    int footerRowCount() const;
    QString footerText(int row, const QString& column) const;
    QColor footerColor(int row, const QString& column) const;
    // Recomputes the footer sums now rather than after the next change of the rows.
    void refreshFooter();
    GridFooter* footer() const { return m_footer; }

    // Declared columns (indexes into columns()) that are shown, in the order the user sees them.
    QList<int> visibleColumns() const;
    QString cellText(int row, int column) const;
    QColor cellColor(int row, int column) const;
    QVariant cellValue(int row, int column) const;

    int selectedRowCount() const;
    // The selected rows, the most recently selected first.
    QList<int> selectedRowsLastFirst() const;
    void clearRowSelection();
    // The current row, -1 when there is none, and its 1-based number (0 when none).
    int currentRow() const;
    int currentRecordNumber() const;
    // Makes row current and the only selected row, and scrolls to it.
    void setCurrentRow(int row);

    // Opens the find bar under the rows (and the footer), the rows making room for it.
    void showFindBar();
    // Closes the find bar, if open; the grid also closes it when its page is hidden.
    void closeFindBar();
    // Moves the current row to the next row after it (wrapping around) with a shown cell
    // containing text, case-insensitively; tells the user and returns false when there is none.
    bool findNext(const QString& text);

    // Opens the print preview of the shown columns and all rows; printing starts from there.
    void printPreview(const QString& title = {});
    // Writes the shown columns and all rows, selected or not, to an .xlsx file; with withFooter
    // the footer rows follow under the rows, sums as numbers.
    bool exportTo(const QString& path, QString* error, bool withFooter = false) const;

    // The selected rows top to bottom, the shown columns in the order the user sees them, each
    // value as shown; cells apart by tabs, rows ended by line breaks, no titles, so that the rows
    // paste into a spreadsheet under rows pasted before. A value holding a tab, a line break or
    // a double quote is quoted as spreadsheets read it.
    QString selectedRowsText() const;
    // The shown columns in the order the user sees them, with their widths, as one text such as
    // "datee:100;people:70"; restoreColumnLayout() takes it back.
    QString columnLayout() const;
    // False, with the layout unchanged, when the text is not one columnLayout() gives for
    // these columns (unknown or repeated field, width out of bounds).
    bool restoreColumnLayout(const QString& layout);

signals:
    void rowDoubleClicked(int row);
    void cellClicked(int row, const QString& field);
    void contextMenuRequested(int row, const QPoint& globalPos);
    // Enter or F2 on the current row.
    void editRequested(int row);
    // The Delete key; the grid deletes nothing itself.
    void deleteRequested();
    // The user moved or resized a column.
    void columnLayoutChanged();

protected:
    void updateGeometries() override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyColumnLayout();
    void placeOverlays();
    int footerHeight() const;
    int findBarHeight() const;
    void updateRow(int row);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void onRowsInserted(int first, int last);
    void onRowsRemoved(int first, int last);
    void onContextMenu(const QPoint& pos);
    void onSectionChanged();

    Prompt& m_prompt;
    GridTableModel* m_model;
    GridFooter* m_footer;
    GridFindBar* m_findBar;
    // Rows in the order they were selected, the most recent last; checked against the selection when read.
    QList<int> m_selectionOrder;
    // Set while the program itself lays the columns out: only the user's moves are reported.
    bool m_layingOut = false;
};
