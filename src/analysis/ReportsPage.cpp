/*
 * Builds the 报表 page's daily, monthly or yearly report. showPage fills the book and year lists,
 * and any change of a list or report type only marks a rebuild as pending. view, run by the 查看
 * button, turns the choices into an Owner and asks AnalysisStore for the period totals. It writes
 * them into the in-memory table, then loads the matching .fr3 template into the shared Report and
 * prepares it for the preview. The table is bound as the report's dataset once, so every template
 * reads whatever rows buildRows last wrote.
 */
#include "analysis/ReportsPage.h"

#include "analysis/PeriodLists.h"
#include "analysis/PersonList.h"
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
#include "ledger/ListComboBox.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace {

// The row table carries this as its object name, and the report binds the table under the same
// name in the constructor.
const QString dataset = QStringLiteral("frxDBDataset4");

} // namespace

// The person list gets a lambda reading the current book's id, so it always follows the book
// selector without being told of changes.
ReportsPage::ReportsPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_book(new ListComboBox(this)),
      m_person(new PersonList(
          context, [this] { return m_book->currentData().toInt(); }, this)),
      m_day(new QRadioButton(QStringLiteral("日"), this)),
      m_month(new QRadioButton(QStringLiteral("月"), this)),
      m_year(new QRadioButton(QStringLiteral("年"), this)), m_yearList(new NoWheelComboBox(this)),
      m_monthList(new NoWheelComboBox(this)), m_view(new QPushButton(QStringLiteral("查看"), this)),
      m_export(new QPushButton(QStringLiteral("导出"), this)),
      m_print(new QPushButton(QStringLiteral("打印"), this)), m_hint(new QLabel(this)),
      m_report(new Report(this)),
      m_rows(new ReportTable({QStringLiteral("str1"), QStringLiteral("str2"), QStringLiteral("str3"),
                              QStringLiteral("str4"), QStringLiteral("str5"), QStringLiteral("str6")},
                             this)),
      m_preview(new ReportPreview(context.prompt, this))
{
    setObjectName(QStringLiteral("reportsPage"));
    m_book->setObjectName(QStringLiteral("reportBookBox"));
    m_person->setObjectName(QStringLiteral("personBox"));
    m_day->setObjectName(QStringLiteral("dayRadio"));
    m_month->setObjectName(QStringLiteral("monthRadio"));
    m_year->setObjectName(QStringLiteral("yearRadio"));
    m_yearList->setObjectName(QStringLiteral("yearBox"));
    m_monthList->setObjectName(QStringLiteral("monthBox"));
    m_view->setObjectName(QStringLiteral("viewButton"));
    m_export->setObjectName(QStringLiteral("exportButton"));
    m_print->setObjectName(QStringLiteral("printButton"));
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    // Monthly is the starting kind, and view also falls back to Month whenever neither Day nor
    // Year is checked.
    m_month->setChecked(true);
    PeriodLists::fillMonths(m_monthList);
    m_rows->setObjectName(dataset);
    m_report->setDataset(dataset, m_rows);

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("帐套"), this));
    bar->addWidget(m_book);
    bar->addWidget(new QLabel(QStringLiteral("人员"), this));
    bar->addWidget(m_person);
    bar->addWidget(new QLabel(QStringLiteral("报表类型"), this));
    bar->addWidget(m_day);
    bar->addWidget(m_month);
    bar->addWidget(m_year);
    bar->addWidget(new QLabel(QStringLiteral("日期"), this));
    bar->addWidget(m_yearList);
    bar->addWidget(m_monthList);
    bar->addWidget(m_view);
    bar->addWidget(m_export);
    bar->addWidget(m_print);
    bar->addWidget(m_hint, 1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(bar);
    layout->addWidget(m_preview, 1);

    // Opening the book list puts the person list back to everyone, since the chosen person may not
    // exist in the book about to be picked.
    connect(m_book, &ListComboBox::aboutToDropDown, m_person, &PersonList::reset);
    // activated fires only on a user's choice, not on programmatic changes such as showPage's
    // setCurrentIndex, so only real choices mark a rebuild.
    for (QComboBox* box :
         {static_cast<QComboBox*>(m_book), static_cast<QComboBox*>(m_person), m_yearList, m_monthList})
        connect(box, &QComboBox::activated, this, &ReportsPage::requestRebuild);
    for (QRadioButton* radio : {m_day, m_month, m_year})
        connect(radio, &QRadioButton::clicked, this, &ReportsPage::requestRebuild);
    connect(m_view, &QPushButton::clicked, this, &ReportsPage::view);
    connect(m_export, &QPushButton::clicked, this, &ReportsPage::exportReport);
    // Printing goes straight to the preview and prints whatever report it currently shows.
    connect(m_print, &QPushButton::clicked, m_preview, &ReportPreview::print);
}

// Loads the named template from the session's program folder into the shared Report; on false,
// view and showEmptySheet stop before preparing.
bool ReportsPage::loadTemplate(const QString& fileName)
{
    return DeliveredReport::load(*m_report, m_context.session.programFolder, fileName, m_context.prompt);
}

void ReportsPage::showEmptySheet()
{
    // The temp.fr3 sheet is prepared with whatever rows the table holds, which is none before the
    // first report.
    if (!loadTemplate(QStringLiteral("temp.fr3")))
        return;
    m_report->prepare();
    m_preview->setReport(m_report);
}

void ReportsPage::showPage(const QList<BookName>& books, int currentBookId)
{
    // Pending is set so that the first view after showing the page builds even when the user
    // changes nothing.
    m_rebuildPending = true;
    m_book->clear();
    for (const BookName& book : books)
        m_book->addItem(book.name, book.id);
    // findData returns -1 when the id is not among the books, leaving no book selected; view then
    // returns early because the book text is empty.
    m_book->setCurrentIndex(m_book->findData(currentBookId));
    m_person->reset();

    // A failed read shows the error and goes on with an empty year list, so the hint below
    // appears.
    const auto years = AnalysisStore(m_context.db).years();
    if (!years)
        m_context.prompt.error(m_context.db.lastError());
    PeriodLists::fillYears(m_yearList, years.value_or(QList<int>()));
    const QDate today = m_context.clock.today();
    // When the current year has no records, findText gives -1 and no year is selected, so view
    // does nothing until a year is chosen.
    m_yearList->setCurrentIndex(m_yearList->findText(QString::number(today.year()) + QStringLiteral("年")));
    // fillMonths put "1月" at index 0, so March selects index 2.
    m_monthList->setCurrentIndex(today.month() - 1);
    m_hint->setText(m_yearList->count() == 0
                        ? QStringLiteral("还没有任何收支记录：请先在日常收支表中录入，再查看报表。")
                        : QString());
}

// The book id is the item data stored by showPage; person() is empty for 全部人员.
Owner ReportsPage::owner() const
{
    return {m_book->currentData().toInt(), m_person->person()};
}

bool ReportsPage::buildRows(Kind kind)
{
    AnalysisStore store(m_context.db);
    // PeriodLists::number reads "2015年" as 2015.
    const int year = PeriodLists::number(m_yearList->currentText());
    std::optional<QList<PeriodTotal>> totals;
    QString suffix;
    switch (kind) {
    case Kind::Day:
        // Day uses both the year and the month, Month uses only the year, and Year ignores both
        // selections.
        totals = store.days(owner(), year, PeriodLists::number(m_monthList->currentText()));
        suffix = QStringLiteral("日");
        break;
    case Kind::Month:
        totals = store.months(owner(), year);
        suffix = QStringLiteral("月");
        break;
    case Kind::Year:
        // The yearly report lists every year in the year box, one row each, in the box's ascending
        // order.
        totals = store.yearTotals(owner(), PeriodLists::years(m_yearList));
        suffix = QStringLiteral("年");
        break;
    }
    if (!totals) {
        m_context.prompt.error(m_context.db.lastError());
        return false;
    }
    // The rows are cleared only after a successful read, so a failed read leaves the previous
    // report's rows in place.
    m_rows->clear();
    for (const PeriodTotal& total : *totals)
        m_rows->appendRow({QString(), QString::number(total.key) + suffix, total.expenditure, total.income});
    return true;
}

void ReportsPage::view()
{
    // Nothing happens when no choice changed since the last build, or when any selector has no
    // text.
    if (!m_rebuildPending || m_book->currentText().isEmpty() || m_person->currentText().isEmpty() ||
        m_yearList->currentText().isEmpty() || m_monthList->currentText().isEmpty())
        return;
    // Day wins over Year; when neither is checked, the kind is Month.
    const Kind kind = m_day->isChecked() ? Kind::Day : m_year->isChecked() ? Kind::Year : Kind::Month;
    const QString book = m_book->currentText();
    const QString person = m_person->currentText();
    QString fileName;
    QString title;
    switch (kind) {
    case Kind::Day:
        fileName = QStringLiteral("reportRi.fr3");
        // For example, book A, 全部人员, 2015年 and 3月 give "A(全部人员 2015年3月)日报表".
        title = book + QLatin1Char('(') + person + QLatin1Char(' ') + m_yearList->currentText() +
                m_monthList->currentText() + QStringLiteral(")日报表");
        break;
    case Kind::Month:
        fileName = QStringLiteral("reportyue.fr3");
        title = book + QLatin1Char('(') + person + QLatin1Char(' ') + m_yearList->currentText() +
                QStringLiteral(")月报表");
        break;
    case Kind::Year:
        fileName = QStringLiteral("reportnian.fr3");
        title = book + QLatin1Char('(') + person + QStringLiteral(")年报表");
        break;
    }
    // Rows are built before the template is loaded. If either step fails, the pending flag stays
    // set and the next view tries again.
    if (!buildRows(kind) || !loadTemplate(fileName))
        return;
    // The title goes into the memo13 text object, and exportReport reads it back to name the file.
    m_report->setText(QStringLiteral("memo13"), title);
    m_report->prepare();
    m_preview->setReport(m_report);
    // Cleared only after the report is in the preview, so a repeated 查看 with unchanged choices
    // does nothing.
    m_rebuildPending = false;
}

void ReportsPage::exportReport()
{
    // Falls back to 报表 when the loaded template has no memo13 or its text is empty.
    QString name = QStringLiteral("报表");
    if (const ReportText* title = m_report->findText(QStringLiteral("memo13"));
        title && !title->text().isEmpty())
        name = title->text();
    // Characters that Windows forbids in file names become underscores, so "A/B" turns into "A_B".
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    // The spreadsheet is written into the user's home folder, replacing nothing but the name built
    // above.
    if (m_preview->exportSpreadsheet(QDir::home().filePath(name + QStringLiteral(".xlsx"))))
        m_report->prepare();
}
