#pragma once

#include "ledger/BookPage.h"
#include "ledger/LedgerCommand.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/LookupListStore.h"
#include "ledger/store/SortSpec.h"

#include <QStringList>
#include <QWidget>

struct AppContext;
class BookSelector;
class BookTabs;
class DataGrid;
class FilterPanel;
class LedgerToolBar;
class PeriodStrip;
class QLabel;
class RecordTableModel;
class SortPanel;
class QTimer;

// Page 日常收支表 of the main window: the records of up to five account books, each on a tab of
// its own with its own grid and footer totals, for one month or one day of the start year, with
// the tool bar, the period strip and the account-book selector, and the filter and sort panels.
// Other windows reach it only through the public methods and signals below.
class LedgerPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int bookTabCount = 5;
    static constexpr int queryTab = 5;

    explicit LedgerPage(AppContext& context, QWidget* parent = nullptr);

    // What logging in does: the selector lists the books the user may see, by id; the current
    // book (or the first one when it is not listed) is selected, shown on the first tab and loaded.
    void showBooks(const QList<BookName>& books, int currentBookId);
    // The selector's entries.
    QList<BookName> books() const;
    QStringList bookNames() const;
    // The selected book's id and name; 0 and empty when none is selected.
    int currentBookId() const;
    QString currentBookName() const;
    // What choosing a book in the selector does: activates the book's tab and restores its period,
    // or opens it on the first hidden book tab and loads it; the selector then shows the book.
    // False, with nothing changed, when five books are open already, or when the book is not one
    // the user may see.
    bool openBook(int bookId);

    // The selected tab (0 to 5), -1 when every tab is closed.
    int activeTab() const;
    QString tabCaption(int index) const;
    bool isTabVisible(int index) const;
    // The book of the active tab; 0 on the advanced query's tab or with every tab closed.
    int activeBookId() const;
    // Shows and selects the advanced query's tab and clears the selector's selection.
    void openQueryTab();

    // The account-book editor keeps the selector and the book tabs in step with the books.
    // A new book goes to the end of the selector; when it is the only one and none is selected,
    // it is selected, opened on the first book tab and loaded.
    void announceBook(const BookName& book);
    // The selector's entry and the tabs of the book show the new name; selections stay.
    void renameBook(int bookId, const QString& newName);
    // The book leaves the selector and its tab is closed; the page then follows the tab now
    // shown, as when the user closes a tab.
    void removeBook(int bookId);
    // Loads again the open tab of this book, if any (its records were moved).
    void reloadBook(int bookId);

    // Reads the stored sort keys into the sort panel; once, at the main window's first show.
    void loadSortSettings();
    SortSpec sort() const;
    // The names the 帐套 columns show, of every book; again after books are added or renamed.
    void refreshBookNames();
    // Loads the active book tab by the selected month or day of the start year and remembers
    // that period in the tab. Does nothing on the advanced query's tab.
    void loadActiveTab();
    // Index of the selected month tab (0 for "1月") and of the selected day tab (0 for the month).
    int selectedMonthIndex() const;
    int selectedDayIndex() const;

    // The records of the active tab, to read; null when every tab is closed.
    const RecordTableModel* activeModel() const;
    // The advanced query's result.
    RecordTableModel* queryModel();
    // Stores a new record. The active tab shows it at once, footer included, when it belongs to
    // the tab's period or filter; otherwise the status line says where it went. False when the
    // database refuses it.
    bool appendRecord(Record& record);
    // Rewrites a stored record and shows its new values in the active tab, or takes it off the
    // tab when it no longer belongs there. False when the database refuses it or the record is gone.
    bool updateRecord(Record& record);
    // Deletes the selected records of the active tab, all or none, and takes them off the grid.
    bool deleteSelectedRows();
    // Writes the active tab's grid, footer rows under its rows, to an .xlsx file (DataGrid::exportTo).
    // False, with *error set, when every tab is closed or the file cannot be written.
    bool exportActiveTab(const QString& path, QString* error) const;
    // The selection of the active tab's grid (see DataGrid).
    int selectedRowCount() const;
    int currentRow() const;
    // The line under the tabs that says what became of the last record saved.
    QString statusText() const;

    // Commands whose windows are wired by the main window become available here; until then their
    // controls are disabled.
    void setCommandAvailable(LedgerCommand command, bool available);
    bool isCommandAvailable(LedgerCommand command) const;

signals:
    // The user or openBook() put another book on the active tab; 0 on the advanced query's tab.
    void selectedBookChanged(int bookId);
    // An available command was chosen and passed its checks.
    void commandRequested(LedgerCommand command);
    // A cell of the active grid was clicked.
    void recordClicked(int row);
    // The current row of the active grid moved, however; -1 when it has none.
    void currentRecordChanged(int row);
    // The user closed the advanced query's tab.
    void queryTabClosed();

private:
    // Selects the month and day tabs the active tab was last loaded with; nothing is reloaded.
    void restoreActivePeriod();
    void connectPage(BookPage* page);
    void onCommand(LedgerCommand command);
    void onBookChosen(int bookId);
    void followActiveTab();
    // The refusals of "录入" and "导入": say so, focus the selector and answer false.
    bool requireSelectedBook();
    bool requireBooks();
    // Shows the records of a book tab that meet the view; false when the read failed.
    bool loadTab(int index, const BookPage::View& view);
    // Where a saved record went when the active tab does not show it.
    void reportPlacement(const Record& record, const QString& verb, bool shown);
    void onTabSwitched(int index);
    void onTabClosed(int index);
    void onSortChanged();
    void toggleFilterPanel();
    void runFilter();
    void showContextMenu(const QPoint& globalPos);
    void printActiveGrid();
    // The period of the printed title: the day or month shown, or the filter's dates.
    QString printedPeriod() const;
    void addKeys();
    // The column layout the user last chose, on every grid, and kept in setting ledgerColumns.
    void restoreColumnLayout();
    void storeColumnLayout();
    BookPage* activeBookPage() const;
    DataGrid* activeGrid() const;

    AppContext& m_context;
    LedgerStore m_store;
    BookDirectory m_books;
    LookupListStore m_lists;
    LedgerToolBar* m_toolBar;
    BookSelector* m_selector;
    PeriodStrip* m_period;
    FilterPanel* m_filter;
    SortPanel* m_sortPanel;
    BookTabs* m_tabs;
    QLabel* m_status;
    // A drag of a column's edge reports every step; the layout is stored once it rests.
    QTimer* m_layoutSave;
    DataGrid* m_layoutSource = nullptr;
    bool m_editAvailable = false;
    bool m_editBooksAvailable = false;
};
