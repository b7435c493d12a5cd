#pragma once

#include "analysis/store/Owner.h"
#include "ledger/store/BookName.h"

#include <QList>
#include <QWidget>

struct AppContext;
class ListComboBox;
class PersonList;
class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;
class Report;
class ReportPreview;
class ReportTable;

// Page 报表 of the main window: a daily, monthly or yearly report of one account book's
// expenditure and income, optionally of one person, shown in the report pane to print or export.
// The rows are computed in memory for each report.
class ReportsPage : public QWidget
{
    Q_OBJECT
public:
    explicit ReportsPage(AppContext& context, QWidget* parent = nullptr);

    // The empty sheet of temp.fr3 the pane shows until the first report.
    void showEmptySheet();
    // What showing the page does: the books of the ledger's selector with its selection, the
    // persons reset, the years of all records and the current year and month selected.
    void showPage(const QList<BookName>& books, int currentBookId);

    // Builds and shows the report when a choice changed since the last one.
    void view();
    bool isRebuildPending() const { return m_rebuildPending; }
    const Report& report() const { return *m_report; }
    const ReportTable& rows() const { return *m_rows; }

private:
    enum class Kind
    {
        Day,
        Month,
        Year
    };

    void requestRebuild() { m_rebuildPending = true; }
    Owner owner() const;
    bool buildRows(Kind kind);
    bool loadTemplate(const QString& fileName);
    void exportReport();

    AppContext& m_context;
    ListComboBox* m_book;
    PersonList* m_person;
    QRadioButton* m_day;
    QRadioButton* m_month;
    QRadioButton* m_year;
    QComboBox* m_yearList;
    QComboBox* m_monthList;
    QPushButton* m_view;
    QPushButton* m_export;
    QPushButton* m_print;
    QLabel* m_hint;
    Report* m_report;
    ReportTable* m_rows;
    ReportPreview* m_preview;
    bool m_rebuildPending = false;
};
