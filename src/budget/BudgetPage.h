#pragma once

#include "budget/BudgetPeriod.h"
#include "budget/store/BudgetStore.h"
#include "budget/store/BudgetTableModel.h"
#include "data/report/Report.h"
#include "ledger/store/BookName.h"

#include <QList>
#include <QWidget>
#include <functional>

struct AppContext;
class BudgetCopyDialog;
class BudgetEditDialog;
class BudgetNewDialog;
class DataGrid;
class NoWheelComboBox;
class QMenu;
class QTabBar;
class QTimer;
class ReportPreview;

// Page 预算表 of the main window: for one account book, year and month, the expenditure and the
// income budget lines with their actual amounts and remainders, and the budget report beside
// them; from here lines are created, changed, deleted, copied from another month, printed and
// exported. What it shows is loaded by one refresh, 100 ms after the last of a burst of events.
class BudgetPage : public QWidget
{
    Q_OBJECT
public:
    static constexpr int firstYear = 2010;
    static constexpr int yearCount = 50;

    // The books of the ledger's selector and its selected book, copied each time the page shows.
    using BookSource = std::function<QList<BookName>()>;
    using CurrentBookSource = std::function<int()>;

    BudgetPage(AppContext& context, BookSource books, CurrentBookSource currentBook,
               QWidget* parent = nullptr);
    ~BudgetPage() override;

    // The book, year and month selected; book 0 when none is.
    BudgetPeriod period() const;
    // The budget report as last prepared.
    const Report& report() const { return m_report; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* createControls();
    DataGrid* createGrid(const QString& name, const QString& sign, BudgetTableModel* lines);
    void copyBooks();
    void scheduleRefresh();
    void refresh();
    // Reads the month's lines into both grids; false (grids emptied) when the read failed.
    bool loadLines();
    void updateReport();
    QString templatePath() const;
    bool loadReportTemplate();
    // Whether there is a prepared report to print or export; says so when its template is missing.
    bool hasReport();
    void addLines();
    void modify(DataGrid* grid);
    void deleteSelected();
    void copyMonth();
    void print();
    void exportReport();

    AppContext& m_context;
    BookSource m_books;
    CurrentBookSource m_currentBook;
    BudgetStore m_store;
    BudgetTableModel m_expenditure;
    BudgetTableModel m_income;
    Report m_report;
    NoWheelComboBox* m_bookCombo = nullptr;
    NoWheelComboBox* m_yearCombo = nullptr;
    QTabBar* m_monthTabs = nullptr;
    DataGrid* m_expenditureGrid = nullptr;
    DataGrid* m_incomeGrid = nullptr;
    ReportPreview* m_preview = nullptr;
    QMenu* m_gridMenu = nullptr;
    DataGrid* m_menuGrid = nullptr;
    QTimer* m_refreshTimer;
    BudgetNewDialog* m_newDialog = nullptr;
    BudgetEditDialog* m_editDialog = nullptr;
    BudgetCopyDialog* m_copyDialog = nullptr;
    // The template is read at the first refresh only; a missing one is reported once.
    bool m_reportTried = false;
    bool m_reportShown = false;
    QString m_title;
};
