/*
 * The budget page. A book combo, a year combo and twelve month tabs choose a period. Two grids
 * show that month's expenditure and income lines from BudgetStore::monthLines. A preview beside
 * them shows the report template ysbaobiao.fr3, whose datasets are bound to the two line models.
 * Showing the page, the selectors and the dialogs' results only start a 100 ms single-shot timer,
 * and refresh then rebuilds the book lookup, reloads the lines and prepares the report. Each
 * dialog is created on first use and reused afterwards.
 */
#include "budget/BudgetPage.h"

#include "budget/BudgetCopyDialog.h"
#include "budget/BudgetEditDialog.h"
#include "budget/BudgetNewDialog.h"
#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/grid/DataGrid.h"
#include "data/report/DeliveredReport.h"
#include "data/report/ReportPreview.h"
#include "ledger/store/BookDirectory.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSplitter>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

// These are the dataset names the report template reads; the constructor binds the expenditure
// model to the first and the income model to the second.
const QString expenditureDataset = QStringLiteral("frxDBDataset1");
const QString incomeDataset = QStringLiteral("frxDBDataset2");

// Only the amount, actual, remainder and content columns are visible, and their captions follow
// the sign. Any sign other than the income text gets the expenditure captions.
QList<GridColumn> budgetColumns(const QString& sign)
{
    const bool income = sign == BudgetLine::income();
    const auto hidden = [](const char* field) {
        return GridColumn{.field = QString::fromLatin1(field), .visible = false};
    };
    const auto money = [](const char* field, const char* title) {
        return GridColumn{.field = QString::fromLatin1(field),
                          .title = QString::fromUtf8(title),
                          .width = 100,
                          .format = GridFormat::Money};
    };
    return {
        hidden("id"),
        {.field = QStringLiteral("zhangtao"),
         .title = QStringLiteral("帐套"),
         .visible = false,
         .lookup = true},
        hidden("people"),
        hidden("szflag"),
        hidden("leibie"),
        hidden("xiangmu"),
        hidden("iyear"),
        hidden("imonth"),
        money("ysjine", income ? "预算收入（元）" : "预算支出（元）"),
        money("shiji", income ? "实际收入（元）" : "实际支出（元）"),
        money("ye", income ? "还差/超额（元）" : "剩余/超额（元）"),
        {.field = QStringLiteral("neirong"), .title = QStringLiteral("预算内容"), .width = 180},
        hidden("fangshi"),
    };
}

} // namespace

BudgetPage::BudgetPage(AppContext& context, BookSource books, CurrentBookSource currentBook, QWidget* parent)
    : QWidget(parent), m_context(context), m_books(std::move(books)), m_currentBook(std::move(currentBook)),
      m_store(context.db), m_refreshTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("budgetPage"));
    // The models are members, so the pointers given to the report stay valid for as long as the
    // page exists.
    m_report.setDataset(expenditureDataset, &m_expenditure);
    m_report.setDataset(incomeDataset, &m_income);

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(4, 4, 4, 4);
    leftLayout->setSpacing(3);
    leftLayout->addWidget(createControls());
    m_expenditureGrid =
        createGrid(QStringLiteral("expenditureGrid"), BudgetLine::expenditure(), &m_expenditure);
    m_incomeGrid = createGrid(QStringLiteral("incomeGrid"), BudgetLine::income(), &m_income);
    leftLayout->addWidget(new QLabel(QStringLiteral("支出预算"), left));
    leftLayout->addWidget(m_expenditureGrid, 1);
    leftLayout->addWidget(new QLabel(QStringLiteral("收入预算"), left));
    leftLayout->addWidget(m_incomeGrid, 1);

    m_preview = new ReportPreview(context.prompt, this);
    m_preview->setObjectName(QStringLiteral("budgetReport"));
    auto* splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setObjectName(QStringLiteral("budgetSplitter"));
    splitter->addWidget(left);
    splitter->addWidget(m_preview);
    // The grids need about 500 pixels; the report takes the rest.
    splitter->setStretchFactor(0, 5);
    splitter->setStretchFactor(1, 6);
    splitter->setSizes({500, 600});
    splitter->setChildrenCollapsible(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(splitter);

    m_gridMenu = new QMenu(this);
    m_gridMenu->setObjectName(QStringLiteral("budgetGridMenu"));
    // One menu serves both grids. m_menuGrid records which grid opened it, and 修改 acts on that
    // grid.
    QAction* modifyAction = m_gridMenu->addAction(QStringLiteral("修改"));
    modifyAction->setObjectName(QStringLiteral("budgetModifyAction"));
    connect(modifyAction, &QAction::triggered, this, [this] { modify(m_menuGrid); });

    // Events only start the timer, so a burst of them (showing the page, choosing a book, a year
    // and a month) loads the month and prepares the report once.
    m_refreshTimer->setObjectName(QStringLiteral("budgetRefreshTimer"));
    // Each start() restarts the countdown. For example, events at 0, 40 and 80 ms lead to a single
    // refresh at 180 ms.
    m_refreshTimer->setSingleShot(true);
    m_refreshTimer->setInterval(100);
    connect(m_refreshTimer, &QTimer::timeout, this, &BudgetPage::refresh);
}

BudgetPage::~BudgetPage()
{
    // The grids stop reading the lines before they go.
    m_expenditureGrid->setRowModel(nullptr);
    m_incomeGrid->setRowModel(nullptr);
}

QWidget* BudgetPage::createControls()
{
    auto* controls = new QWidget(this);
    auto* layout = new QVBoxLayout(controls);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);

    auto* selectors = new QHBoxLayout;
    m_bookCombo = new NoWheelComboBox(controls);
    m_bookCombo->setObjectName(QStringLiteral("budgetBookCombo"));
    m_bookCombo->setMinimumWidth(120);
    m_bookCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    m_yearCombo = new NoWheelComboBox(controls);
    m_yearCombo->setObjectName(QStringLiteral("budgetYearCombo"));
    for (int year = firstYear; year < firstYear + yearCount; ++year)
        m_yearCombo->addItem(QStringLiteral("%1年").arg(year), year);
    m_yearCombo->setCurrentIndex(m_context.clock.today().year() - firstYear);
    selectors->addWidget(new QLabel(QStringLiteral("帐套"), controls));
    selectors->addWidget(m_bookCombo);
    selectors->addWidget(m_yearCombo);
    selectors->addStretch();

    const std::pair<const char*, const char*> buttons[] = {{"budgetCopyButton", "复制预算表"},
                                                           {"budgetDeleteButton", "删除"},
                                                           {"budgetNewButton", "新建"},
                                                           {"budgetExportButton", "导出"},
                                                           {"budgetPrintButton", "打印"}};
    // The actions line up by index with the buttons above; the two tables must keep the same
    // order.
    const std::function<void()> actions[] = {[this] { copyMonth(); }, [this] { deleteSelected(); },
                                             [this] { addLines(); }, [this] { exportReport(); },
                                             [this] { print(); }};
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        auto* button = new QPushButton(QString::fromUtf8(buttons[i].second), controls);
        button->setObjectName(QString::fromLatin1(buttons[i].first));
        connect(button, &QPushButton::clicked, this, actions[i]);
        selectors->addWidget(button);
    }
    layout->addLayout(selectors);

    m_monthTabs = new QTabBar(controls);
    m_monthTabs->setObjectName(QStringLiteral("budgetMonthTabs"));
    m_monthTabs->setExpanding(false);
    m_monthTabs->setDrawBase(false);
    for (int month = 1; month <= 12; ++month)
        m_monthTabs->addTab(QStringLiteral("%1月").arg(month));
    // The tab of the session's start month is current and carries a marker icon. If the start date
    // is invalid, January is used.
    const int startMonth = m_context.session.startDate.isValid() ? m_context.session.startDate.month() : 1;
    m_monthTabs->setCurrentIndex(startMonth - 1);
    m_monthTabs->setTabIcon(startMonth - 1, QIcon(QStringLiteral(":/icons/tab_marker.png")));
    layout->addWidget(m_monthTabs);

    // activated fires only when the user chooses an entry, so the programmatic refill in copyBooks
    // schedules nothing.
    connect(m_bookCombo, &QComboBox::activated, this, &BudgetPage::scheduleRefresh);
    connect(m_yearCombo, &QComboBox::activated, this, &BudgetPage::scheduleRefresh);
    // This is connected after the initial setCurrentIndex, so building the page schedules no
    // refresh.
    connect(m_monthTabs, &QTabBar::currentChanged, this, &BudgetPage::scheduleRefresh);
    return controls;
}

DataGrid* BudgetPage::createGrid(const QString& name, const QString& sign, BudgetTableModel* lines)
{
    auto* grid = new DataGrid(m_context.prompt, this);
    grid->setObjectName(name);
    grid->setColumns(budgetColumns(sign));
    grid->setRowModel(lines);
    // At or over the expenditure budget, at or under the income budget: the remainder as shown,
    // to the cent, is zero or less.
    grid->setCellColor([lines](int row, const QString& field) {
        // The remainder is rounded to cents before the test. For example, ye = 0.004 gives
        // llround(0.4) = 0, which is red, while 0.006 gives 1, which is not.
        return field == QLatin1String("ye") && std::llround(lines->line(row).ye * 100) <= 0 ? QColor(Qt::red)
                                                                                            : QColor();
    });
    // The filter is installed on the viewport because that is where mouse presses on the rows
    // arrive.
    grid->viewport()->installEventFilter(this);
    connect(grid, &DataGrid::rowDoubleClicked, this, [this, grid] { modify(grid); });
    connect(grid, &DataGrid::contextMenuRequested, this, [this, grid](int, const QPoint& globalPos) {
        m_menuGrid = grid;
        m_gridMenu->popup(globalPos);
    });
    return grid;
}

bool BudgetPage::eventFilter(QObject* watched, QEvent* event)
{
    // A deletion acts on one grid only: pressing a mouse button in one clears the other's selection.
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == m_expenditureGrid->viewport())
            m_incomeGrid->clearRowSelection();
        else if (watched == m_incomeGrid->viewport())
            m_expenditureGrid->clearRowSelection();
    }
    // The event is passed on, so the grid still handles the press and selects the row.
    return QWidget::eventFilter(watched, event);
}

void BudgetPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The book list is rebuilt each time the page is shown, so it reflects any book added or
    // renamed in the meantime.
    copyBooks();
    scheduleRefresh();
}

void BudgetPage::copyBooks()
{
    const QSignalBlocker blocker(m_bookCombo);
    m_bookCombo->clear();
    for (const BookName& book : m_books())
        m_bookCombo->addItem(book.name, book.id);
    // A current book that is not listed gives index -1, so period() has no book and refresh does
    // nothing.
    m_bookCombo->setCurrentIndex(m_bookCombo->findData(m_currentBook()));
}

BudgetPeriod BudgetPage::period() const
{
    BudgetPeriod p;
    // With no entry current, the book and year fields are left as they are; the callers test
    // bookId and year against 0.
    if (m_bookCombo->currentIndex() >= 0) {
        p.bookId = m_bookCombo->currentData().toInt();
        p.bookName = m_bookCombo->currentText();
    }
    if (m_yearCombo->currentIndex() >= 0) {
        p.year = m_yearCombo->currentData().toInt();
        p.yearText = m_yearCombo->currentText();
    }
    // Tab indices 0 to 11 become months 1 to 12.
    p.month = m_monthTabs->currentIndex() + 1;
    p.monthText = m_monthTabs->tabText(m_monthTabs->currentIndex());
    return p;
}

void BudgetPage::scheduleRefresh()
{
    m_refreshTimer->start();
}

void BudgetPage::refresh()
{
    // Stopping the timer cancels a pending timeout, so a direct call, as from deleteSelected, does
    // not run a second time.
    m_refreshTimer->stop();
    const BudgetPeriod p = period();
    if (p.bookId == 0 || p.year == 0)
        return;
    QVariantList ids;
    QStringList names;
    // The hidden zhangtao column shows book names through this lookup, which is rebuilt from the
    // database on each refresh.
    for (const BookName& book : BookDirectory(m_context.db).books()) {
        ids.append(book.id);
        names.append(book.name);
    }
    for (DataGrid* grid : {m_expenditureGrid, m_incomeGrid})
        grid->setLookup(QStringLiteral("zhangtao"), ids, names);
    // The report is prepared only after the lines have loaded successfully.
    if (loadLines())
        updateReport();
}

bool BudgetPage::loadLines()
{
    const BudgetPeriod p = period();
    std::optional<BudgetStore::MonthLines> lines = m_store.monthLines(p.bookId, p.year, p.month);
    if (!lines) {
        // Figures of another month must not stand under this one's selection.
        m_expenditure.setLines({});
        m_income.setLines({});
        return false;
    }
    m_expenditure.setLines(std::move(lines->expenditure));
    m_income.setLines(std::move(lines->income));
    return true;
}

QString BudgetPage::templatePath() const
{
    return DeliveredReport::path(m_context.session.programFolder, QStringLiteral("ysbaobiao.fr3"));
}

bool BudgetPage::loadReportTemplate()
{
    if (!DeliveredReport::load(m_report, m_context.session.programFolder, QStringLiteral("ysbaobiao.fr3"),
                               m_context.prompt))
        return false;
    if (!m_report.warnings().isEmpty())
        m_context.prompt.warning(m_report.warnings().join(QLatin1Char('\n')));
    return true;
}

void BudgetPage::updateReport()
{
    // The template is loaded only once. A missing template is reported once and not tried again.
    if (!m_reportTried) {
        m_reportTried = true;
        loadReportTemplate();
    }
    if (!m_report.isLoaded())
        return;
    const BudgetPeriod p = period();
    // The title is also used as the export file's name.
    m_title = p.bookName + QLatin1Char('(') + p.caption() + QStringLiteral(")预算报表");
    m_report.setText(QStringLiteral("memo13"), m_title);
    // The background picture stands for an empty month.
    m_report.setBackgroundVisible(QStringLiteral("page1"),
                                  m_expenditure.rowCount() == 0 && m_income.rowCount() == 0);
    m_report.prepare();
    if (!m_reportShown) {
        m_reportShown = true;
        // The preview is given the report only once; later prepares update that same report
        // object.
        m_preview->setReport(&m_report);
    }
}

void BudgetPage::addLines()
{
    const BudgetPeriod p = period();
    if (p.bookId == 0 || p.year == 0)
        return;
    if (!m_newDialog) {
        m_newDialog = new BudgetNewDialog(m_context, this);
        // loadLines runs while the modal window is still open, so the grids show each new line at
        // once. The report waits for the scheduled refresh after the window closes.
        connect(m_newDialog, &BudgetLineWindow::linesChanged, this, &BudgetPage::loadLines);
    }
    m_newDialog->addTo(p);
    if (m_newDialog->addedAny())
        scheduleRefresh();
}

void BudgetPage::modify(DataGrid* grid)
{
    const BudgetTableModel& lines = grid == m_expenditureGrid ? m_expenditure : m_income;
    if (lines.rowCount() == 0)
        return;
    if (!m_editDialog) {
        m_editDialog = new BudgetEditDialog(m_context, this);
        connect(m_editDialog, &BudgetLineWindow::linesChanged, this, &BudgetPage::loadLines);
    }
    // With no current row, -1 becomes 0 and the first line is edited.
    const int row = std::max(grid->currentRow(), 0);
    m_editDialog->edit(period(), lines.line(row));
    // The report follows the change too.
    if (m_editDialog->changedAny())
        scheduleRefresh();
}

void BudgetPage::deleteSelected()
{
    if (m_expenditure.rowCount() == 0 && m_income.rowCount() == 0)
        return;
    // The expenditure grid wins whenever it has a selection. The mouse filter normally keeps only
    // one grid selected.
    const bool expenditure = m_expenditureGrid->selectedRowCount() > 0;
    DataGrid* grid = expenditure ? m_expenditureGrid : m_incomeGrid;
    const BudgetTableModel& lines = expenditure ? m_expenditure : m_income;
    const int count = grid->selectedRowCount();
    if (count == 0) {
        m_context.prompt.info(
            QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("你选择了 %1 条数据，真要删除吗？").arg(count),
                                   Prompt::Icon::Warning))
        return;
    QList<qint64> ids;
    for (int row : grid->selectedRowsLastFirst())
        ids.append(lines.line(row).id);
    const bool removed = m_store.remove(ids);
    if (!removed)
        m_context.prompt.error(m_context.db.lastError());
    grid->clearRowSelection();
    // The grids and the report show what is stored now, also after a refusal.
    refresh();
}

void BudgetPage::copyMonth()
{
    const BudgetPeriod p = period();
    if (p.bookId == 0 || p.year == 0)
        return;
    if (!m_copyDialog) {
        m_copyDialog = new BudgetCopyDialog(m_context, this);
        // copied is emitted once per successful copy, so the page refreshes behind the open
        // dialog.
        connect(m_copyDialog, &BudgetCopyDialog::copied, this, &BudgetPage::scheduleRefresh);
    }
    m_copyDialog->copyInto(p);
}

bool BudgetPage::hasReport()
{
    // A page count above zero means the report has been prepared. Before the first refresh has
    // tried the template, this returns false without a message.
    if (m_report.pageCount() > 0)
        return true;
    if (m_reportTried)
        m_context.prompt.error(QStringLiteral("无法打开报表模板：") +
                               QDir::toNativeSeparators(templatePath()));
    return false;
}

void BudgetPage::print()
{
    if (hasReport())
        m_preview->print();
}

void BudgetPage::exportReport()
{
    if (!hasReport())
        return;
    QString name = m_title;
    // Characters that are not allowed in Windows file names become underscores. For example, "a/b"
    // becomes "a_b". The file goes to the home folder.
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    m_preview->exportSpreadsheet(QDir::home().filePath(name + QStringLiteral(".xlsx")));
    m_report.prepare();
}
