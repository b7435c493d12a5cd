#pragma once

#include <QDialog>

struct AppContext;
class QComboBox;
class QPushButton;
class Report;
class ReportPreview;
class ReportTable;

// Window 月收支汇总表: for one month, each person's expenditure, income and balance in every
// account book the user may see, grouped by book, to print or export. Rows live in memory.
class MonthlySummaryWindow : public QDialog
{
    Q_OBJECT
public:
    explicit MonthlySummaryWindow(AppContext& context, QWidget* parent = nullptr);

    // Opens on the current year and the given month (the ledger's month tab, 1 to 12).
    void showMonth(int month);

    const Report& report() const { return *m_report; }
    const ReportTable& rows() const { return *m_rows; }

private:
    void choosePeriod();
    void build();
    void exportReport();

    AppContext& m_context;
    QPushButton* m_export;
    QPushButton* m_print;
    QComboBox* m_yearList;
    QComboBox* m_monthList;
    Report* m_report;
    ReportTable* m_rows;
    ReportPreview* m_preview;
    int m_year = 0;
    int m_month = 0;
    bool m_templateLoaded = false;
};
