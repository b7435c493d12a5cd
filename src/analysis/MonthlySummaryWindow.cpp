/*
 * A modal window that is shown maximised with one month's summary report for the session's user.
 * showMonth and the year and month boxes set m_year and m_month. build reads the summary rows,
 * copies them into the ReportTable that the report reads as its dataset, loads the delivered
 * template on first use, sets the title text and prepares the report for the preview. Export
 * writes a spreadsheet to the home folder, and print is handed to the preview.
 */
#include "analysis/MonthlySummaryWindow.h"

#include "analysis/PeriodLists.h"
#include "analysis/store/AnalysisStore.h"
#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/report/DeliveredReport.h"
#include "data/report/Report.h"
#include "data/report/ReportPreview.h"
#include "data/report/ReportTable.h"

#include <QDir>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The row table is registered with the report under this name.
const QString dataset = QStringLiteral("frxDBDataset3");

} // namespace

MonthlySummaryWindow::MonthlySummaryWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_context(context), m_export(new QPushButton(QStringLiteral("导出"), this)),
      m_print(new QPushButton(QStringLiteral("打印"), this)), m_yearList(new NoWheelComboBox(this)),
      m_monthList(new NoWheelComboBox(this)), m_report(new Report(this)),
      m_rows(new ReportTable({QStringLiteral("str1"), QStringLiteral("str2"), QStringLiteral("str3"),
                              QStringLiteral("str4"), QStringLiteral("str5")},
                             this)),
      m_preview(new ReportPreview(context.prompt, this))
{
    setObjectName(QStringLiteral("monthlySummaryWindow"));
    setWindowTitle(QStringLiteral("月收支汇总表"));
    setModal(true);
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_print->setObjectName(QStringLiteral("printButton"));
    m_yearList->setObjectName(QStringLiteral("yearBox"));
    m_monthList->setObjectName(QStringLiteral("monthBox"));
    PeriodLists::fillMonths(m_monthList);
    // The table is bound once; build only refills it, so the report always reads the current rows.
    m_report->setDataset(dataset, m_rows);

    auto* bar = new QHBoxLayout;
    bar->addWidget(m_export);
    bar->addWidget(m_print);
    bar->addWidget(m_yearList);
    bar->addWidget(m_monthList);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);

    connect(m_yearList, &QComboBox::activated, this, &MonthlySummaryWindow::choosePeriod);
    connect(m_monthList, &QComboBox::activated, this, &MonthlySummaryWindow::choosePeriod);
    connect(m_export, &QPushButton::clicked, this, &MonthlySummaryWindow::exportReport);
    connect(m_print, &QPushButton::clicked, m_preview, &ReportPreview::print);
}

void MonthlySummaryWindow::showMonth(int month)
{
    // Each showing starts from the current year, whatever was chosen last time.
    m_year = m_context.clock.today().year();
    m_month = month;
    const auto years = AnalysisStore(m_context.db).years();
    if (!years)
        m_context.prompt.error(m_context.db.lastError());
    PeriodLists::fillYears(m_yearList, years.value_or(QList<int>()));
    // Without records in the current year the list shows nothing, yet the rows are still those
    // of the current year.
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(m_year) + QStringLiteral("年")));
    // The month box index is month−1, so month 3 selects the third entry.
    m_monthList->setCurrentIndex(month - 1);
    build();
    showMaximized();
}

void MonthlySummaryWindow::choosePeriod()
{
    // A year text that yields no positive number keeps the previous m_year.
    if (const int year = PeriodLists::number(m_yearList->currentText()); year > 0)
        m_year = year;
    m_month = PeriodLists::number(m_monthList->currentText());
    build();
}

void MonthlySummaryWindow::build()
{
    const auto rows = AnalysisStore(m_context.db).monthlySummary(m_context.session.userName, m_year, m_month);
    // On a failed read, the rows and report from the previous build stay as they are.
    if (!rows) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    m_rows->clear();
    for (const SummaryRow& row : *rows)
        m_rows->appendRow({row.book, row.person, row.expenditure, row.income, row.balance()});

    // If the template fails to load, m_templateLoaded stays false and the next build tries again.
    // The preview gets the report only after a successful load.
    if (!m_templateLoaded) {
        if (!DeliveredReport::load(*m_report, m_context.session.programFolder, QStringLiteral("yuehuiz.fr3"),
                                   m_context.prompt))
            return;
        m_templateLoaded = true;
        m_preview->setReport(m_report);
    }
    // The title uses the boxes' visible text, so it is empty of a year when the year box shows
    // nothing.
    m_report->setText(QStringLiteral("memo13"), m_yearList->currentText() + m_monthList->currentText() +
                                                    QStringLiteral("收支汇总报表"));
    // The page1 background is shown only when there are no rows.
    m_report->setBackgroundVisible(QStringLiteral("page1"), m_rows->rowCount() == 0);
    m_report->prepare();
}

void MonthlySummaryWindow::exportReport()
{
    const QString title =
        m_yearList->currentText() + m_monthList->currentText() + QStringLiteral("收支汇总报表");
    // The file name comes from the visible period texts, for example the year text followed by the
    // month text, then the report name and .xlsx. The report is prepared again only when the
    // export succeeds.
    if (m_preview->exportSpreadsheet(QDir::home().filePath(title + QStringLiteral(".xlsx"))))
        m_report->prepare();
}
