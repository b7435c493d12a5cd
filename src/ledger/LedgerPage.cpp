#include "ledger/LedgerPage.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/grid/DataGrid.h"
#include "ledger/BookPage.h"
#include "ledger/BookSelector.h"
#include "ledger/BookTabs.h"
#include "ledger/FilterPanel.h"
#include "ledger/LedgerToolBar.h"
#include "ledger/PeriodStrip.h"
#include "ledger/SortPanel.h"

#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

LedgerPage::LedgerPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_store(context.db), m_lists(context.db),
      m_toolBar(new LedgerToolBar(this)), m_selector(new BookSelector(this)),
      m_period(new PeriodStrip(context.session.startDate, m_selector, this)),
      m_filter(new FilterPanel(
          m_store, m_lists, context.session.startDate, [this] { return activeBookId(); }, this)),
      m_sortPanel(new SortPanel(context.settings, this)), m_tabs(new BookTabs(context.prompt, this))
{
    setObjectName(QStringLiteral("ledgerPage"));
    m_filter->hide();
    m_sortPanel->hide();
    for (LedgerCommand command : {LedgerCommand::Import, LedgerCommand::Export, LedgerCommand::MonthlySummary,
                                  LedgerCommand::AdvancedQuery, LedgerCommand::Delete, LedgerCommand::Entry,
                                  LedgerCommand::Edit, LedgerCommand::EditBooks})
        setCommandAvailable(command, false);
    for (int index = 0; index < m_tabs->count(); ++index)
        connectPage(m_tabs->page(index));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_period);
    layout->addWidget(m_filter);
    layout->addWidget(m_sortPanel);
    layout->addWidget(m_tabs, 1);

    connect(m_toolBar, &LedgerToolBar::commandTriggered, this, &LedgerPage::onCommand);
    connect(m_selector, &BookSelector::chosen, this, &LedgerPage::onBookChosen);
    connect(m_selector, &BookSelector::editRequested, this, [this] { onCommand(LedgerCommand::EditBooks); });
    connect(m_period, &PeriodStrip::periodChosen, this, &LedgerPage::loadActiveTab);
    connect(m_tabs, &BookTabs::switched, this, &LedgerPage::onTabSwitched);
    connect(m_tabs, &BookTabs::closed, this, &LedgerPage::onTabClosed);
    connect(m_sortPanel, &SortPanel::sortChanged, this, &LedgerPage::onSortChanged);
    connect(m_sortPanel, &SortPanel::closeRequested, m_sortPanel, &QWidget::hide);
    connect(m_filter, &FilterPanel::runRequested, this, &LedgerPage::runFilter);
    connect(m_filter, &FilterPanel::closeRequested, this, &LedgerPage::toggleFilterPanel);
}

void LedgerPage::connectPage(BookPage* page)
{
    DataGrid* grid = page->grid();
    connect(grid, &DataGrid::rowDoubleClicked, this, [this] { onCommand(LedgerCommand::Edit); });
    connect(grid, &DataGrid::cellClicked, this, [this](int row) { emit recordClicked(row); });
    connect(grid, &DataGrid::contextMenuRequested, this,
            [this](int, const QPoint& globalPos) { showContextMenu(globalPos); });
}

void LedgerPage::setBookNames(const QStringList& names)
{
    m_selector->setNames(names);
}

QStringList LedgerPage::bookNames() const
{
    return m_selector->names();
}

void LedgerPage::selectBook(const QString& name)
{
    m_selector->selectName(name);
    if (m_selector->currentIndex() < 0 && !m_selector->isEmpty())
        m_selector->selectName(m_selector->names().constFirst());
}

QString LedgerPage::currentBookName() const
{
    return m_selector->currentName();
}

int LedgerPage::currentBookIndex() const
{
    return m_selector->currentIndex();
}

bool LedgerPage::openBook(const QString& name)
{
    const int open = m_tabs->bookTab(name);
    const int index = open >= 0 ? open : m_tabs->firstHiddenBookTab();
    if (index < 0)
        return false;
    if (open < 0)
        m_tabs->setCaption(index, name);
    m_tabs->open(index);
    m_selector->selectName(name);
    emit selectedBookChanged(name);
    if (open >= 0)
        restoreActivePeriod();
    else
        loadActiveTab();
    return true;
}

void LedgerPage::onBookChosen(const QString& name)
{
    if (openBook(name))
        return;
    m_context.prompt.error(QStringLiteral("最多只可显示5个活动帐套，请先双击关闭不常用的"));
    const int index = m_tabs->activeIndex();
    m_selector->selectName(index >= 0 ? m_tabs->caption(index) : QString());
}

int LedgerPage::activeTab() const
{
    return m_tabs->activeIndex();
}

void LedgerPage::setActiveTabCaption(const QString& caption)
{
    const int index = m_tabs->activeIndex();
    if (index >= 0)
        m_tabs->setCaption(index, caption);
}

QString LedgerPage::tabCaption(int index) const
{
    return m_tabs->caption(index);
}

bool LedgerPage::isTabVisible(int index) const
{
    return m_tabs->isTabVisible(index);
}

void LedgerPage::openQueryTab()
{
    m_tabs->open(queryTab);
    m_selector->clearSelection();
}

void LedgerPage::announceBook(const QString& name)
{
    const QString selected = m_selector->currentName();
    QStringList names = m_selector->names();
    names.append(name);
    m_selector->setNames(names);
    if (!selected.isEmpty() || names.size() != 1) {
        m_selector->selectName(selected);
        return;
    }
    m_selector->selectName(name);
    m_tabs->setCaption(0, name);
    m_tabs->open(0);
    emit selectedBookChanged(name);
    loadActiveTab();
}

void LedgerPage::renameBook(const QString& oldName, const QString& newName)
{
    const int selected = m_selector->currentIndex();
    QStringList names = m_selector->names();
    const qsizetype at = names.indexOf(oldName);
    if (at >= 0)
        names[at] = newName;
    m_selector->setNames(names);
    if (selected >= 0)
        m_selector->selectName(names.at(selected));
    for (int index = 0; index < bookTabCount; ++index) {
        if (m_tabs->caption(index) == oldName)
            m_tabs->setCaption(index, newName);
    }
}

void LedgerPage::removeBook(const QString& name)
{
    const QString selected = m_selector->currentName();
    QStringList names = m_selector->names();
    names.removeOne(name);
    m_selector->setNames(names);
    if (selected != name)
        m_selector->selectName(selected);
    m_tabs->closeTab(m_tabs->bookTab(name));
}

void LedgerPage::onTabSwitched(int index)
{
    // The advanced query's tab names no book.
    m_selector->selectName(index == queryTab ? QString() : m_tabs->caption(index));
    emit selectedBookChanged(m_selector->currentName());
    restoreActivePeriod();
}

void LedgerPage::onTabClosed(int index)
{
    if (index == queryTab)
        emit queryTabClosed();
    // The selector follows the tab now shown: left on the closed book, new records would be
    // stored there while the grid shows another book.
    const int shown = activeTab();
    if (shown >= 0) {
        onTabSwitched(shown);
    } else {
        m_selector->selectName(QString());
        emit selectedBookChanged(QString());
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
    const QList<BookName> books = m_store.books();
    for (int index = 0; index < m_tabs->count(); ++index)
        m_tabs->page(index)->setBookNames(books);
}

int LedgerPage::activeBookId()
{
    const int index = m_tabs->activeIndex();
    return index >= 0 && index != queryTab ? m_store.bookId(m_tabs->caption(index)) : 0;
}

void LedgerPage::loadActiveTab()
{
    const int index = m_tabs->activeIndex();
    if (index < 0 || index == queryTab)
        return;
    const int monthIndex = m_period->monthIndex();
    const int dayIndex = m_period->dayIndex();
    const int bookId = activeBookId();
    const int year = m_period->year();
    std::vector<Record> records =
        dayIndex == 0 ? m_store.monthRecords(bookId, year, monthIndex + 1, sort())
                      : m_store.dayRecords(bookId, QDate(year, monthIndex + 1, dayIndex), sort());
    BookPage* page = m_tabs->page(index);
    page->model()->setRecords(std::move(records));
    page->rememberPeriod(monthIndex, dayIndex);
}

void LedgerPage::restoreActivePeriod()
{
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

RecordTableModel* LedgerPage::activeModel()
{
    BookPage* page = activeBookPage();
    return page ? page->model() : nullptr;
}

RecordTableModel* LedgerPage::queryModel()
{
    return m_tabs->page(queryTab)->model();
}

bool LedgerPage::appendRecord(Record& record)
{
    if (!m_store.addRecord(record))
        return false;
    if (RecordTableModel* model = activeModel())
        model->appendRecord(record);
    return true;
}

bool LedgerPage::updateRecord(Record& record)
{
    if (!m_store.updateRecord(record))
        return false;
    if (RecordTableModel* model = activeModel())
        model->replaceRecord(model->rowOfId(record.id), record);
    return true;
}

bool LedgerPage::deleteRows(const QList<int>& rows)
{
    RecordTableModel* model = activeModel();
    if (!model)
        return false;
    QList<qint64> ids;
    for (int row : rows)
        ids.append(model->record(row).id);
    if (!m_store.deleteRecords(ids))
        return false;
    QList<int> bottomUp = rows;
    std::sort(bottomUp.begin(), bottomUp.end(), std::greater<>());
    for (int row : bottomUp)
        model->removeRows(row, 1);
    return true;
}

int LedgerPage::selectedRowCount() const
{
    const DataGrid* grid = activeGrid();
    return grid ? grid->selectedRowCount() : 0;
}

QList<int> LedgerPage::selectedRowsLastFirst() const
{
    const DataGrid* grid = activeGrid();
    return grid ? grid->selectedRowsLastFirst() : QList<int>();
}

void LedgerPage::clearRowSelection()
{
    if (DataGrid* grid = activeGrid())
        grid->clearRowSelection();
}

int LedgerPage::currentRow() const
{
    const DataGrid* grid = activeGrid();
    return grid ? grid->currentRow() : -1;
}

void LedgerPage::setCommandAvailable(LedgerCommand command, bool available)
{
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
    if (m_selector->currentIndex() >= 0)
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
    if (!isCommandAvailable(command))
        return;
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
    if (DataGrid* grid = activeGrid())
        grid->printPreview(m_tabs->caption(m_tabs->activeIndex()));
}

void LedgerPage::showContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    QAction* edit = menu.addAction(QStringLiteral("修改"));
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
    if (filter.lacksYear()) {
        m_context.prompt.error(QStringLiteral("请选择年份"));
        return;
    }
    filter.bookId = activeBookId();
    m_tabs->page(index)->model()->setRecords(m_store.filteredRecords(filter, sort()));
}
