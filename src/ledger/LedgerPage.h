#pragma once

#include "ledger/LedgerCommand.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/LookupListStore.h"
#include "ledger/store/SortSpec.h"

#include <QStringList>
#include <QWidget>

struct AppContext;
class BookPage;
class BookSelector;
class BookTabs;
class DataGrid;
class FilterPanel;
class LedgerToolBar;
class PeriodStrip;
class RecordTableModel;
class SortPanel;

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

    // The account-book selector. setBookNames() leaves no entry selected.
    void setBookNames(const QStringList& names);
    QStringList bookNames() const;
    // Selects the entry with this name, or the first entry when no entry has it.
    void selectBook(const QString& name);
    // Text of the selected entry; empty when none is selected.
    QString currentBookName() const;
    // Index of the selected entry, -1 when none is selected.
    int currentBookIndex() const;
    // What choosing a book in the selector does: activates the book's tab and restores its period,
    // or opens it on the first hidden book tab and loads it; the selector then shows the book.
    // False, with nothing changed, when five books are open already.
    bool openBook(const QString& name);

    // The selected tab (0 to 5), -1 when every tab is closed.
    int activeTab() const;
    void setActiveTabCaption(const QString& caption);
    QString tabCaption(int index) const;
    bool isTabVisible(int index) const;
    // Shows and selects the advanced query's tab and clears the selector's selection.
    void openQueryTab();

    // The account-book editor keeps the selector and the book tabs in step with the books.
    // A new book goes to the end of the selector; when it is the only one and none is selected,
    // it is selected, opened on the first book tab and loaded.
    void announceBook(const QString& name);
    // The selector's entry and the book tabs captioned oldName take newName; selections stay.
    void renameBook(const QString& oldName, const QString& newName);
    // The book leaves the selector (which then selects nothing if it showed it) and its tab is
    // hidden; nothing else is reloaded.
    void removeBook(const QString& name);

    // Reads the stored sort keys into the sort panel; once, at the main window's first show.
    void loadSortSettings();
    SortSpec sort() const;
    // The names the 帐套 columns show, of every book; again after books are added or renamed.
    void refreshBookNames();
    // Loads the active book tab by the selected month or day of the start year and remembers
    // that period in the tab. Does nothing on the advanced query's tab.
    void loadActiveTab();
    // Selects the month and day tabs the active tab was last loaded with; nothing is reloaded.
    void restoreActivePeriod();
    // Index of the selected month tab (0 for "1月") and of the selected day tab (0 for the month).
    int selectedMonthIndex() const;
    int selectedDayIndex() const;

    // The records of the active tab; null when every tab is closed.
    RecordTableModel* activeModel();
    // The advanced query's result.
    RecordTableModel* queryModel();
    // Stores a new record and shows it at the end of the active tab at once, footer included.
    // False when the database refuses it.
    bool appendRecord(Record& record);
    // Rewrites a stored record and shows its new values in the active tab at once, footer included.
    bool updateRecord(Record& record);
    // Deletes the records of these rows of the active tab, all or none, and takes them off the grid.
    bool deleteRows(const QList<int>& rows);
    // The selection of the active tab's grid (see DataGrid).
    int selectedRowCount() const;
    QList<int> selectedRowsLastFirst() const;
    void clearRowSelection();
    int currentRow() const;

    // Commands whose windows are wired by the main window become available here; until then their
    // controls are disabled.
    void setCommandAvailable(LedgerCommand command, bool available);
    bool isCommandAvailable(LedgerCommand command) const;
    // The refusals of "录入" and "导入": say so, focus the selector and answer false.
    bool requireSelectedBook();
    bool requireBooks();

signals:
    // The user or openBook() put another book on the active tab; empty on the advanced query's tab.
    void selectedBookChanged(const QString& name);
    // An available command was chosen and passed its checks.
    void commandRequested(LedgerCommand command);
    // A cell of the active grid was clicked.
    void recordClicked(int row);
    // The user closed the advanced query's tab.
    void queryTabClosed();

private:
    void connectPage(BookPage* page);
    void onCommand(LedgerCommand command);
    void onBookChosen(const QString& name);
    void onTabSwitched(int index);
    void onTabClosed(int index);
    void onSortChanged();
    void toggleFilterPanel();
    void runFilter();
    void showContextMenu(const QPoint& globalPos);
    void printActiveGrid();
    BookPage* activeBookPage() const;
    DataGrid* activeGrid() const;
    int activeBookId();

    AppContext& m_context;
    LedgerStore m_store;
    LookupListStore m_lists;
    LedgerToolBar* m_toolBar;
    BookSelector* m_selector;
    PeriodStrip* m_period;
    FilterPanel* m_filter;
    SortPanel* m_sortPanel;
    BookTabs* m_tabs;
    bool m_editAvailable = false;
    bool m_editBooksAvailable = false;
};
