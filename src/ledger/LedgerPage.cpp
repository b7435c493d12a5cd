/*
 * Assembles the ledger page: the tool bar, the account-book selector, the period strip, the filter
 * and sort panels, the book tabs and a status line. It keeps the selector, the tabs and the period
 * in step. Choosing a book, switching or closing a tab, and changing the period all end in
 * loadActiveTab or restoreActivePeriod. Loading asks the store for the active tab's records under
 * a month, day or filter condition, in the sort panel's order. appendRecord and updateRecord write
 * to the store first. They then place the row in the active grid only if it meets that grid's
 * condition, and otherwise leave a notice in the status line. Commands pass through onCommand,
 * which checks availability and preconditions before handling a command itself or emitting
 * commandRequested.
 */
#include "ledger/LedgerPage.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/grid/DataGrid.h"
#include "ledger/BookPage.h"
#include "ledger/BookSelector.h"
#include "ledger/BookTabs.h"
#include "ledger/FilterPanel.h"
#include "ledger/LedgerToolBar.h"
#include "ledger/PeriodStrip.h"
#include "ledger/SortPanel.h"

#include <QLabel>
#include <QMenu>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

// For example, (2024, 3) gives 2024年3月; the same text serves as a month view's period caption and
// a month filter's caption.
QString monthText(int year, int month)
{
    return QStringLiteral("%1年%2月").arg(year).arg(month);
}

QString dayText(const QDate& day)
{
    return QStringLiteral("%1年%2月%3日").arg(day.year()).arg(day.month()).arg(day.day());
}

// Gives the period caption of a filtered view, from the date mode alone. All gives an empty
// caption, so printActiveGrid then titles the print with the tab caption only.
QString filterPeriod(const LedgerFilter& filter)
{
    switch (filter.dateMode) {
    case LedgerFilter::DateMode::Year:
        return QStringLiteral("%1年").arg(filter.year);
    case LedgerFilter::DateMode::Month:
        return monthText(filter.year, filter.month);
    case LedgerFilter::DateMode::Day:
        return dayText(filter.day);
    case LedgerFilter::DateMode::Range:
        return dayText(filter.from) + QStringLiteral("至") + dayText(filter.to);
    case LedgerFilter::DateMode::All:
        break;
    }
    return QString();
}

} // namespace

// The filter panel's book callback reads activeBookId when it is called, not here, so the panel's
// lists follow later tab switches.
LedgerPage::LedgerPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_store(context.db), m_books(context.db), m_lists(context.db),
      m_toolBar(new LedgerToolBar(this)), m_selector(new BookSelector(this)),
      m_period(new PeriodStrip(context.session.startDate, m_selector, this)),
      m_filter(new FilterPanel(
          m_store, m_lists, context.session.startDate, [this] { return activeBookId(); }, this)),
      m_sortPanel(new SortPanel(context.settings, this)), m_tabs(new BookTabs(context.prompt, this)),
      m_status(new QLabel(this)), m_layoutSave(new QTimer(this))
{
    setObjectName(QStringLiteral("ledgerPage"));
    // Both panels start hidden, so the period strip decides what the tabs load until the filter is
    // opened.
    m_filter->hide();
    m_sortPanel->hide();
    // Print, Sort and Filter are left out of this list because onCommand handles them itself.
    for (LedgerCommand command : {LedgerCommand::Import, LedgerCommand::Export, LedgerCommand::MonthlySummary,
                                  LedgerCommand::AdvancedQuery, LedgerCommand::Delete, LedgerCommand::Entry,
                                  LedgerCommand::Edit, LedgerCommand::EditBooks})
        setCommandAvailable(command, false);
    // Each grid's signals are connected here, once, for the tabs that exist at construction.
    for (int index = 0; index < m_tabs->count(); ++index)
        connectPage(m_tabs->page(index));
    restoreColumnLayout();
    m_layoutSave->setSingleShot(true);
    // Column changes less than 300 ms apart collapse into one store: each change restarts this
    // single-shot timer.
    m_layoutSave->setInterval(300);
    connect(m_layoutSave, &QTimer::timeout, this, &LedgerPage::storeColumnLayout);
    addKeys();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_period);
    layout->addWidget(m_filter);
    layout->addWidget(m_sortPanel);
    layout->addWidget(m_tabs, 1);
    m_status->setObjectName(QStringLiteral("ledgerStatus"));
    layout->addWidget(m_status);

    connect(m_toolBar, &LedgerToolBar::commandTriggered, this, &LedgerPage::onCommand);
    connect(m_selector, &BookSelector::chosen, this, &LedgerPage::onBookChosen);
    connect(m_selector, &BookSelector::editRequested, this, [this] { onCommand(LedgerCommand::EditBooks); });
    connect(m_period, &PeriodStrip::periodChosen, this, &LedgerPage::loadActiveTab);
    connect(m_tabs, &BookTabs::switched, this, &LedgerPage::onTabSwitched);
    connect(m_tabs, &BookTabs::closed, this, &LedgerPage::onTabClosed);
    connect(m_sortPanel, &SortPanel::sortChanged, this, &LedgerPage::onSortChanged);
    connect(m_sortPanel, &SortPanel::closeRequested, m_sortPanel, &QWidget::hide);
    connect(m_sortPanel, &SortPanel::notStored, this,
            [this] { m_context.prompt.error(m_context.db.lastError()); });
    connect(m_filter, &FilterPanel::runRequested, this, &LedgerPage::runFilter);
    connect(m_filter, &FilterPanel::closeRequested, this, &LedgerPage::toggleFilterPanel);
}

void LedgerPage::connectPage(BookPage* page)
{
    DataGrid* grid = page->grid();
    // A double click and the grid's edit request both go through onCommand, so they obey Edit's
    // availability.
    connect(grid, &DataGrid::rowDoubleClicked, this, [this] { onCommand(LedgerCommand::Edit); });
    connect(grid, &DataGrid::editRequested, this, [this] { onCommand(LedgerCommand::Edit); });
    connect(grid, &DataGrid::deleteRequested, this, [this] { onCommand(LedgerCommand::Delete); });
    connect(grid, &DataGrid::columnLayoutChanged, this, [this, grid] {
        // The grid that changed last becomes the source of the layout that all the tabs share.
        m_layoutSource = grid;
        m_layoutSave->start();
    });
    connect(grid, &DataGrid::cellClicked, this, [this](int row) { emit recordClicked(row); });
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, grid](const QModelIndex& current) {
                // Only the active grid reports its current row, so selection changes in hidden
                // tabs reach no listener.
                if (grid == activeGrid())
                    emit currentRecordChanged(current.row());
            });
    connect(grid, &DataGrid::contextMenuRequested, this,
            [this](int, const QPoint& globalPos) { showContextMenu(globalPos); });
}

void LedgerPage::addKeys()
{
    // Window-wide, as the tool bar's keys: they act while the page is shown, wherever the focus is on it
    // or around it (the navigation bar after the login).
    const auto addKey = [this](const QKeySequence& key, const std::function<void()>& action) {
        auto* shortcut = new QShortcut(key, this);
        connect(shortcut, &QShortcut::activated, this, action);
    };
    // The period keys act on the strip only while it is shown: the filter panel replaces it.
    const auto whilePeriodShown = [this](const std::function<void()>& step) {
        return [this, step] {
            if (!m_period->isHidden())
                step();
        };
    };
    addKey(QKeySequence(Qt::CTRL | Qt::Key_PageUp), whilePeriodShown([this] { m_period->stepMonth(-1); }));
    addKey(QKeySequence(Qt::CTRL | Qt::Key_PageDown), whilePeriodShown([this] { m_period->stepMonth(1); }));
    addKey(QKeySequence(Qt::ALT | Qt::Key_Left), whilePeriodShown([this] { m_period->stepDay(-1); }));
    addKey(QKeySequence(Qt::ALT | Qt::Key_Right), whilePeriodShown([this] { m_period->stepDay(1); }));
    // Ctrl with a digit from 1 up to bookTabCount selects the shown book tab of that number;
    // Ctrl+6 goes to the query tab.
    for (int number = 1; number <= bookTabCount; ++number)
        addKey(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number)),
               [this, number] { m_tabs->selectShownBookTab(number); });
    addKey(QKeySequence(Qt::CTRL | Qt::Key_6), [this] { m_tabs->select(queryTab); });
}

void LedgerPage::restoreColumnLayout()
{
    const QString layout = m_context.settings.value(QStringLiteral("ledgerColumns"));
    // An empty setting leaves every grid with its own default columns.
    if (layout.isEmpty())
        return;
    for (int index = 0; index < m_tabs->count(); ++index)
        m_tabs->page(index)->grid()->restoreColumnLayout(layout);
}

void LedgerPage::storeColumnLayout()
{
    // Nothing is stored until some grid has reported a change.
    if (!m_layoutSource)
        return;
    const QString layout = m_layoutSource->columnLayout();
    // A failed write is reported, but the other grids are still brought into line with the new
    // layout.
    if (!m_context.settings.setValue(QStringLiteral("ledgerColumns"), layout))
        m_context.prompt.error(m_context.db.lastError());
    // The other tabs show the same columns: they follow.
    for (int index = 0; index < m_tabs->count(); ++index) {
        if (DataGrid* grid = m_tabs->page(index)->grid(); grid != m_layoutSource)
            grid->restoreColumnLayout(layout);
    }
}

void LedgerPage::showBooks(const QList<BookName>& books, int currentBookId)
{
    m_selector->setBooks(books);
    m_selector->selectBook(currentBookId);
    // If the wanted id is not in the list, for example 0 or a removed book, the first book is
    // selected instead.
    if (m_selector->currentBookId() == 0 && !books.isEmpty())
        m_selector->selectBook(books.constFirst().id);
    // The book goes into the active tab, unless that is the query tab or no tab is active; then it
    // goes into tab 0. That tab's book is replaced rather than a new tab being opened.
    const int shown =
        m_tabs->activeIndex() >= 0 && m_tabs->activeIndex() != queryTab ? m_tabs->activeIndex() : 0;
    m_tabs->open(shown);
    m_tabs->setBook(shown, {m_selector->currentBookId(), m_selector->currentName()});
    loadActiveTab();
}

QList<BookName> LedgerPage::books() const
{
    return m_selector->books();
}

QStringList LedgerPage::bookNames() const
{
    QStringList names;
    for (const BookName& book : m_selector->books())
        names.append(book.name);
    return names;
}

int LedgerPage::currentBookId() const
{
    return m_selector->currentBookId();
}

QString LedgerPage::currentBookName() const
{
    return m_selector->currentName();
}

bool LedgerPage::openBook(int bookId)
{
    // Asked again at every opening: a grant withdrawn since the login closes the book's door.
    if (!m_selector->contains(bookId) || !m_books.isVisible(bookId, m_context.session.userName))
        return false;
    // A book already in a tab reuses that tab. Otherwise it takes the first hidden book tab, and
    // with none free the call fails; onBookChosen reports that case as the five-tab limit.
    const int open = m_tabs->bookTab(bookId);
    const int index = open >= 0 ? open : m_tabs->firstHiddenBookTab();
    if (index < 0)
        return false;
    m_selector->selectBook(bookId);
    if (open < 0)
        m_tabs->setBook(index, {bookId, m_selector->currentName()});
    m_tabs->open(index);
    emit selectedBookChanged(bookId);
    // An already open tab returns to its remembered period, while a newly filled tab is loaded.
    if (open >= 0)
        restoreActivePeriod();
    else
        loadActiveTab();
    return true;
}

void LedgerPage::onBookChosen(int bookId)
{
    if (openBook(bookId))
        return;
    // The reason for the failure is found by asking visibility again: a book that is not visible
    // was deleted or is no longer granted, otherwise no tab was free.
    if (!m_books.isVisible(bookId, m_context.session.userName))
        m_context.prompt.error(QStringLiteral("该帐套已被删除，或已不再授权给你"));
    else
        m_context.prompt.error(QStringLiteral("最多只可显示5个活动帐套，请先双击关闭不常用的"));
    // The selector goes back to the active tab's book, so it never stays on a book that did not
    // open.
    m_selector->selectBook(activeBookId());
}

int LedgerPage::activeTab() const
{
    return m_tabs->activeIndex();
}

QString LedgerPage::tabCaption(int index) const
{
    return m_tabs->caption(index);
}

bool LedgerPage::isTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}

int LedgerPage::activeBookId() const
{
    // Follows the tab, not the selector; the two can differ after openQueryTab clears the
    // selector.
    return m_tabs->bookId(m_tabs->activeIndex());
}

void LedgerPage::openQueryTab()
{
    m_tabs->open(queryTab);
    // The selection is cleared, so requireSelectedBook refuses record entry while the query tab is
    // shown.
    m_selector->clearSelection();
}

void LedgerPage::announceBook(const BookName& book)
{
    const int selected = m_selector->currentBookId();
    QList<BookName> books = m_selector->books();
    books.append(book);
    m_selector->setBooks(books);
    // The new book opens in tab 0 and loads only when it is the sole book and none was selected.
    // Otherwise the earlier selection is kept and the new book stays unopened.
    if (selected != 0 || books.size() != 1) {
        m_selector->selectBook(selected);
        return;
    }
    m_selector->selectBook(book.id);
    m_tabs->setBook(0, book);
    m_tabs->open(0);
    emit selectedBookChanged(book.id);
    loadActiveTab();
}

void LedgerPage::renameBook(int bookId, const QString& newName)
{
    const int selected = m_selector->currentBookId();
    QList<BookName> books = m_selector->books();
    for (BookName& book : books) {
        if (book.id == bookId)
            book.name = newName;
    }
    // The selection is applied again after setBooks; open tabs take the new caption.
    m_selector->setBooks(books);
    m_selector->selectBook(selected);
    m_tabs->renameBook(bookId, newName);
}

void LedgerPage::removeBook(int bookId)
{
    const int selected = m_selector->currentBookId();
    QList<BookName> books = m_selector->books();
    books.removeIf([bookId](const BookName& book) { return book.id == bookId; });
    m_selector->setBooks(books);
    m_selector->selectBook(selected);
    const int tab = m_tabs->bookTab(bookId);
    // A book that is in no tab only leaves the selector. If its tab was the active one, the
    // selector and the period follow the tab shown after the close.
    if (tab < 0)
        return;
    const bool wasActive = tab == m_tabs->activeIndex();
    m_tabs->closeTab(tab);
    if (wasActive)
        followActiveTab();
}

void LedgerPage::reloadBook(int bookId)
{
    const int index = m_tabs->bookTab(bookId);
    // Reloads under the tab's current view, so a filtered tab stays filtered; a book without a tab
    // is ignored.
    if (index >= 0)
        loadTab(index, m_tabs->page(index)->view());
}

void LedgerPage::onTabSwitched(int index)
{
    // The advanced query's tab names no book.
    m_selector->selectBook(m_tabs->bookId(index));
    emit selectedBookChanged(m_selector->currentBookId());
    // The newly shown tab brings back its own month and day.
    restoreActivePeriod();
}

void LedgerPage::onTabClosed(int index)
{
    // Closing the query tab is announced before the selector follows the tab now shown.
    if (index == queryTab)
        emit queryTabClosed();
    followActiveTab();
}

void LedgerPage::followActiveTab()
{
    // The selector follows the tab now shown: left on the closed book, new records would be
    // stored there while the grid shows another book.
    const int shown = activeTab();
    if (shown >= 0) {
        onTabSwitched(shown);
    } else {
        m_selector->clearSelection();
        emit selectedBookChanged(0);
    }
}

void LedgerPage::loadSortSettings()
{
    m_sortPanel->loadSettings();
}

SortSpec LedgerPage::sort() const
{
    return m_sortPanel->sort();
}

void LedgerPage::refreshBookNames()
{
    // Every tab, the query tab included, gets the full list from the book store rather than the
    // selector's list.
    const QList<BookName> books = m_books.books();
    for (int index = 0; index < m_tabs->count(); ++index)
        m_tabs->page(index)->setBookNames(books);
}

void LedgerPage::loadActiveTab()
{
    const int index = m_tabs->activeIndex();
    // With no active tab, or with the query tab active, nothing is loaded.
    if (index < 0 || index == queryTab)
        return;
    const int monthIndex = m_period->monthIndex();
    const int dayIndex = m_period->dayIndex();
    const int bookId = activeBookId();
    const int year = m_period->year();
    // The month index is 0-based, and day index 0 means the whole month. For example, year 2024
    // with monthIndex 2 and dayIndex 0 loads March 2024, captioned 2024年3月, while dayIndex 15
    // loads 2024-03-15 alone.
    const bool loaded =
        dayIndex == 0
            ? loadTab(index, {LedgerStore::monthCondition(bookId, year, monthIndex + 1),
                              QStringLiteral("不在当前月份"), true, monthText(year, monthIndex + 1)})
            : loadTab(index,
                      {LedgerStore::dayCondition(bookId, QDate(year, monthIndex + 1, dayIndex)),
                       QStringLiteral("不在当前日期"), true, dayText(QDate(year, monthIndex + 1, dayIndex))});
    // The period is remembered only after a successful load, so a failed query leaves the tab's
    // earlier period.
    if (loaded)
        m_tabs->page(index)->rememberPeriod(monthIndex, dayIndex);
}

bool LedgerPage::loadTab(int index, const BookPage::View& view)
{
    std::optional<std::vector<Record>> records = m_store.records(view.condition, sort());
    // The store gives no value on failure; the grid then keeps what it showed and the status line
    // is left as it was.
    if (!records)
        return false;
    m_tabs->page(index)->showRecords(std::move(*records), view);
    // A successful load clears any placement notice left by earlier saves.
    m_status->clear();
    return true;
}

void LedgerPage::restoreActivePeriod()
{
    // Nothing happens when no book page is active.
    if (const BookPage* page = activeBookPage())
        m_period->selectPeriod(page->rememberedMonth(), page->rememberedDay());
}

int LedgerPage::selectedMonthIndex() const
{
    return m_period->monthIndex();
}

int LedgerPage::selectedDayIndex() const
{
    return m_period->dayIndex();
}

BookPage* LedgerPage::activeBookPage() const
{
    return m_tabs->activePage();
}

DataGrid* LedgerPage::activeGrid() const
{
    const BookPage* page = activeBookPage();
    return page ? page->grid() : nullptr;
}

bool LedgerPage::exportActiveTab(const QString& path, QString* error) const
{
    const DataGrid* grid = activeGrid();
    if (!grid) {
        *error = QStringLiteral("没有打开的帐套");
        return false;
    }
    return grid->exportTo(path, error, true);
}

const RecordTableModel* LedgerPage::activeModel() const
{
    const BookPage* page = activeBookPage();
    return page ? page->model() : nullptr;
}

RecordTableModel* LedgerPage::queryModel()
{
    return m_tabs->page(queryTab)->model();
}

bool LedgerPage::appendRecord(Record& record)
{
    // The record goes to the store by reference, and its id is read afterwards to test it against
    // the active view's condition.
    if (!m_store.addRecord(record))
        return false;
    BookPage* page = activeBookPage();
    // The row is appended only when a book tab is active and the record meets that tab's
    // condition; otherwise the status line explains where it went.
    const bool shown =
        page && m_tabs->activeIndex() != queryTab && m_store.matches(record.id, page->view().condition);
    if (shown)
        page->model()->appendRecord(record);
    reportPlacement(record, QStringLiteral("已保存"), shown);
    return true;
}

bool LedgerPage::updateRecord(Record& record)
{
    if (!m_store.updateRecord(record))
        return false;
    BookPage* page = activeBookPage();
    if (!page)
        return true;
    RecordTableModel* model = page->model();
    const int row = model->rowOfId(record.id);
    // In the query tab a changed row always stays. In a book tab a row that no longer meets the
    // condition is removed; for example, a record moved to another month leaves the month view. A
    // record that is not in the grid is never added.
    const bool shown =
        m_tabs->activeIndex() == queryTab || m_store.matches(record.id, page->view().condition);
    if (row >= 0 && shown)
        model->replaceRecord(row, record);
    else if (row >= 0)
        model->removeRows(row, 1);
    reportPlacement(record, QStringLiteral("已修改"), shown);
    return true;
}

void LedgerPage::reportPlacement(const Record& record, const QString& verb, bool shown)
{
    const BookPage* page = activeBookPage();
    // When the record is shown, or no book page is active, there is nothing to report and the
    // status line is cleared.
    if (shown || !page) {
        m_status->clear();
        return;
    }
    const BookPage::View& view = page->view();
    // Period views name the date, for example 已保存，日期 2024/3/5 不在当前月份; filter views give
    // 已修改，该记录不符合当前筛选条件.
    const QString what =
        view.byPeriod
            ? QStringLiteral("日期 ") + record.datee.toString(QStringLiteral("yyyy/M/d")) + QLatin1Char(' ')
            : QStringLiteral("该记录");
    m_status->setText(verb + QStringLiteral("，") + what + view.outside);
}

QString LedgerPage::statusText() const
{
    return m_status->text();
}

bool LedgerPage::deleteSelectedRows()
{
    BookPage* page = activeBookPage();
    if (!page)
        return false;
    RecordTableModel* model = page->model();
    // Ids are collected before anything is deleted. Rows leave the model only after the store
    // deletes them all, highest row first, so each removal leaves the rows still to remove where
    // they were.
    const QList<int> rows = page->grid()->selectedRowsLastFirst();
    QList<qint64> ids;
    for (int row : rows)
        ids.append(model->record(row).id);
    if (!m_store.deleteRecords(ids))
        return false;
    QList<int> bottomUp = rows;
    std::sort(bottomUp.begin(), bottomUp.end(), std::greater<>());
    for (int row : bottomUp)
        model->removeRows(row, 1);
    page->grid()->clearRowSelection();
    return true;
}

int LedgerPage::selectedRowCount() const
{
    const DataGrid* grid = activeGrid();
    return grid ? grid->selectedRowCount() : 0;
}

int LedgerPage::currentRow() const
{
    const DataGrid* grid = activeGrid();
    return grid ? grid->currentRow() : -1;
}

void LedgerPage::setCommandAvailable(LedgerCommand command, bool available)
{
    // Edit has no tool-bar button, so its state is kept here for onCommand and the context menu;
    // EditBooks is the selector's button. Every other command belongs to the tool bar.
    switch (command) {
    case LedgerCommand::Edit:
        m_editAvailable = available;
        break;
    case LedgerCommand::EditBooks:
        m_editBooksAvailable = available;
        m_selector->setEditButtonEnabled(available);
        break;
    default:
        m_toolBar->setCommandAvailable(command, available);
        break;
    }
}

bool LedgerPage::isCommandAvailable(LedgerCommand command) const
{
    switch (command) {
    case LedgerCommand::Edit:
        return m_editAvailable;
    case LedgerCommand::EditBooks:
        return m_editBooksAvailable;
    default:
        return m_toolBar->isCommandAvailable(command);
    }
}

bool LedgerPage::requireSelectedBook()
{
    // A selected book is needed, not merely an open tab: openQueryTab clears the selection.
    if (m_selector->currentBookId() != 0)
        return true;
    m_context.prompt.error(QStringLiteral("请先建立帐套,或选择已有的帐套"));
    m_selector->focusList();
    return false;
}

bool LedgerPage::requireBooks()
{
    if (!m_selector->isEmpty())
        return true;
    m_context.prompt.error(QStringLiteral("请先建立帐套"));
    m_selector->focusList();
    return false;
}

void LedgerPage::onCommand(LedgerCommand command)
{
    // An unavailable command is dropped silently, whether it came from the tool bar, a grid or the
    // context menu.
    if (!isCommandAvailable(command))
        return;
    // Print, Sort and Filter are handled here and not emitted. Entry and Import are emitted only
    // after their checks, and AdvancedQuery opens the query tab and is still emitted.
    switch (command) {
    case LedgerCommand::Print:
        printActiveGrid();
        return;
    case LedgerCommand::Sort:
        m_sortPanel->setVisible(m_sortPanel->isHidden());
        return;
    case LedgerCommand::Filter:
        toggleFilterPanel();
        return;
    case LedgerCommand::Entry:
        if (!requireSelectedBook())
            return;
        break;
    case LedgerCommand::Import:
        if (!requireBooks())
            return;
        break;
    case LedgerCommand::AdvancedQuery:
        openQueryTab();
        break;
    default:
        break;
    }
    emit commandRequested(command);
}

void LedgerPage::printActiveGrid()
{
    const BookPage* page = activeBookPage();
    if (!page)
        return;
    const QString& period = page->view().period;
    const QString caption = m_tabs->caption(m_tabs->activeIndex());
    // The title is the tab caption followed by the view's period, or the caption alone when the
    // period is empty, as for a filter over all dates.
    page->grid()->printPreview(period.isEmpty() ? caption : caption + QLatin1Char(' ') + period);
}

void LedgerPage::showContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    QAction* edit = menu.addAction(QStringLiteral("修改"));
    // When editing is unavailable, the item is shown disabled rather than hidden.
    edit->setEnabled(m_editAvailable);
    if (menu.exec(globalPos) == edit)
        onCommand(LedgerCommand::Edit);
}

void LedgerPage::onSortChanged()
{
    // With the filter panel open the new order waits for the next run of the filter.
    if (!m_period->isHidden())
        loadActiveTab();
}

void LedgerPage::toggleFilterPanel()
{
    // The filter panel and the period strip swap places, and the tab is reloaded by period either
    // way. Closing the panel drops the filtered view, and opening it shows the period view until
    // the filter is run.
    const bool open = m_filter->isHidden();
    m_filter->setVisible(open);
    m_period->setVisible(!open);
    loadActiveTab();
}

void LedgerPage::runFilter()
{
    const int index = m_tabs->activeIndex();
    if (index < 0 || index == queryTab)
        return;
    LedgerFilter filter = m_filter->criteria();
    // When lacksYear holds, the run stops before the book is set or anything is loaded.
    if (filter.lacksYear()) {
        m_context.prompt.error(QStringLiteral("请选择年份"));
        return;
    }
    // The book comes from the active tab because criteria() leaves it unset. The view's third
    // field is false here, so placement notices say 该记录 rather than a date.
    filter.bookId = activeBookId();
    loadTab(index, {LedgerStore::filterCondition(filter), QStringLiteral("不符合当前筛选条件"), false,
                    filterPeriod(filter)});
}
