/*
 * Builds the address book dialog: a toolbar with the category filter, commands and search box
 * above a DataGrid showing a ContactTableModel, plus the category, field, new-contact and edit
 * windows that share its two stores. Which contacts are listed is a view state (all, one category,
 * or a search text) that filter and search set and requery reads, so refreshes, saves and category
 * changes re-run the last choice. The filter box and m_lookup hold the same categories; they are
 * loaded on first show and kept in step by the category window's signals.
 */
#include "contacts/AddressBookWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "contacts/CategoryWindow.h"
#include "contacts/EditContactWindow.h"
#include "contacts/FieldWindow.h"
#include "contacts/NewContactWindow.h"
#include "contacts/store/ContactFieldStore.h"
#include "contacts/store/ContactStore.h"
#include "contacts/store/ContactTableModel.h"
#include "contacts/store/VCardWriter.h"
#include "data/Database.h"
#include "data/grid/DataGrid.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QSaveFile>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The columns wait until the main window has shown, as they always did.
constexpr int columnDelayMs = 3000;

// Key of the grid's category column: setUpColumns builds the column under it and applyLookup
// attaches the id-to-name pairs to it, so the two must agree.
const QString categoryField = QStringLiteral("leibie");

} // namespace

// The stores are declared before the sub-windows, so they are built first and the references
// handed to those windows point at live objects; reordering the members would break this.
AddressBookWindow::AddressBookWindow(AppContext& context, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowStaysOnTopHint | Qt::WindowMinMaxButtonsHint |
                          Qt::WindowCloseButtonHint),
      m_context(context), m_store(std::make_unique<ContactStore>(context.db)),
      m_fieldStore(std::make_unique<ContactFieldStore>(context.db)), m_model(new ContactTableModel(this)),
      m_filter(new NoWheelComboBox(this)), m_searchText(new QLineEdit(this)),
      m_grid(new DataGrid(context.prompt, this)), m_columnTimer(new QTimer(this)),
      m_categoryWindow(new CategoryWindow(context, *m_store, this)),
      m_fieldWindow(new FieldWindow(context, *m_fieldStore, this)),
      m_newWindow(new NewContactWindow(context, *m_store, *m_fieldStore, this)),
      m_editWindow(new EditContactWindow(context, *m_store, *m_fieldStore, this))
{
    setObjectName(QStringLiteral("addressBookWindow"));
    setWindowTitle(QStringLiteral("通讯录"));
    setModal(true);
    resize(1000, 640);

    m_filter->setObjectName(QStringLiteral("categoryFilter"));
    m_filter->setMinimumWidth(120);
    m_searchText->setObjectName(QStringLiteral("searchEdit"));
    m_searchText->setMaximumWidth(200);
    m_grid->setObjectName(QStringLiteral("contactGrid"));
    m_grid->setRowModel(m_model);

    auto* toolBar = new QToolBar(this);
    toolBar->setObjectName(QStringLiteral("toolBar"));
    toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    toolBar->addWidget(m_filter);
    toolBar->addSeparator();
    QAction* editCategories = toolBar->addAction(QStringLiteral("编辑类别"));
    editCategories->setObjectName(QStringLiteral("categoryAction"));
    QAction* editFields = toolBar->addAction(QStringLiteral("编辑字段"));
    editFields->setObjectName(QStringLiteral("fieldAction"));
    QAction* exportSheet = toolBar->addAction(QStringLiteral("导出"));
    exportSheet->setObjectName(QStringLiteral("exportAction"));
    QAction* exportCards = toolBar->addAction(QStringLiteral("导出vCard"));
    exportCards->setObjectName(QStringLiteral("vcardAction"));
    exportCards->setToolTip(QStringLiteral("把列出的联系人导出为vCard名片文件，供手机和邮件程序导入"));
    QAction* print = toolBar->addAction(QStringLiteral("打印"));
    print->setObjectName(QStringLiteral("printAction"));
    toolBar->addSeparator();
    toolBar->addWidget(m_searchText);
    QAction* find = toolBar->addAction(QStringLiteral("查找"));
    find->setObjectName(QStringLiteral("searchAction"));
    QAction* refresh = toolBar->addAction(QStringLiteral("刷新"));
    refresh->setObjectName(QStringLiteral("refreshAction"));
    toolBar->addSeparator();
    QAction* edit = toolBar->addAction(QStringLiteral("修改"));
    edit->setObjectName(QStringLiteral("editAction"));
    QAction* remove = toolBar->addAction(QStringLiteral("删除"));
    remove->setObjectName(QStringLiteral("deleteAction"));
    QAction* add = toolBar->addAction(QStringLiteral("录入"));
    add->setObjectName(QStringLiteral("newAction"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(toolBar);
    layout->addWidget(m_grid, 1);

    // activated fires only on a user's choice, so the setCurrentIndex calls in showEvent and
    // categoryRemoved change the box without listing again.
    connect(m_filter, &QComboBox::activated, this, &AddressBookWindow::filter);
    connect(editCategories, &QAction::triggered, m_categoryWindow, &QDialog::open);
    connect(editFields, &QAction::triggered, m_fieldWindow, &QDialog::open);
    connect(exportSheet, &QAction::triggered, this, &AddressBookWindow::exportSpreadsheet);
    connect(exportCards, &QAction::triggered, this, &AddressBookWindow::exportCards);
    connect(print, &QAction::triggered, this, [this] { m_grid->printPreview(QStringLiteral("通讯录")); });
    connect(find, &QAction::triggered, this, &AddressBookWindow::search);
    connect(m_searchText, &QLineEdit::returnPressed, this, &AddressBookWindow::search);
    // Refresh goes through filter, so after a search it returns to the category the filter box
    // shows rather than repeating the search.
    connect(refresh, &QAction::triggered, this, &AddressBookWindow::filter);
    connect(edit, &QAction::triggered, this, [this] { editRow(m_grid->currentRow()); });
    connect(remove, &QAction::triggered, this, &AddressBookWindow::deleteContacts);
    connect(add, &QAction::triggered, this, &AddressBookWindow::newContact);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &AddressBookWindow::editRow);
    connect(m_grid, &DataGrid::editRequested, this, &AddressBookWindow::editRow);
    connect(m_grid, &DataGrid::deleteRequested, this, &AddressBookWindow::deleteContacts);

    connect(m_categoryWindow, &CategoryWindow::categoryAdded, this, &AddressBookWindow::categoryAdded);
    connect(m_categoryWindow, &CategoryWindow::categoryRenamed, this, &AddressBookWindow::categoryRenamed);
    connect(m_categoryWindow, &CategoryWindow::categoryRemoved, this, &AddressBookWindow::categoryRemoved);
    // Closing the category window reloads the names from the store and lists again, on top of the
    // per-change updates the signals already made.
    connect(m_categoryWindow, &QDialog::finished, this, [this] {
        loadLookup();
        requery();
    });
    connect(m_fieldWindow, &FieldWindow::configurationChanged, this, [this] { setUpColumns(true); });
    connect(m_newWindow, &NewContactWindow::contactSaved, this, &AddressBookWindow::requery);
    connect(m_editWindow, &EditContactWindow::contactChanged, this, &AddressBookWindow::requery);

    // Single-shot and started here, so columns and contacts load 3000 ms after construction
    // whether or not the window is shown; an earlier setUpColumns call stops it.
    m_columnTimer->setObjectName(QStringLiteral("columnTimer"));
    m_columnTimer->setSingleShot(true);
    m_columnTimer->setInterval(columnDelayMs);
    connect(m_columnTimer, &QTimer::timeout, this, [this] { setUpColumns(true); });
    m_columnTimer->start();
}

AddressBookWindow::~AddressBookWindow() = default;

void AddressBookWindow::openWindow()
{
    showMaximized();
    raise();
    activateWindow();
}

void AddressBookWindow::setUpColumns(bool reload)
{
    // Stopping the timer first means a call made before it fires, such as after a field change,
    // replaces the delayed one instead of being followed by it.
    m_columnTimer->stop();
    const auto fields = m_fieldStore->fields();
    // If the fields cannot be read the old columns stay as they are until setUpColumns is called
    // again.
    if (!fields)
        return;
    // Column order: the hidden id, the category lookup column, then one column per configured
    // field keyed by its number, e.g. number 3 becomes field3.
    GridColumn id{QStringLiteral("id"), QStringLiteral("id")};
    id.visible = false;
    GridColumn category{categoryField, QStringLiteral("分类")};
    category.lookup = true;
    QList<GridColumn> columns{id, category};
    for (const ContactField& field : *fields) {
        GridColumn column{QStringLiteral("field%1").arg(field.number), field.name, field.width()};
        column.visible = field.display;
        columns.append(column);
    }
    m_grid->setColumns(columns);
    applyLookup();
    if (reload)
        requery();
}

void AddressBookWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The filter box is filled once; if the categories fail to load, m_filterLoaded stays false
    // and the next show tries again.
    if (m_filterLoaded)
        return;
    const auto categories = m_store->categories();
    if (!categories)
        return;
    m_filterLoaded = true;
    m_filter->clear();
    // Item 0 is the all-categories entry with data 0; every later item carries a category id,
    // which is why filter, filterCategories and the category handlers treat index 0 apart.
    m_filter->addItem(ContactStore::allCategoriesName(), 0);
    for (const ContactCategory& category : *categories)
        m_filter->addItem(category.name, category.id);
    m_filter->setCurrentIndex(0);
    m_lookup = *categories;
    applyLookup();
}

void AddressBookWindow::filter()
{
    const int index = m_filter->currentIndex();
    // index <= 0 covers both the all entry (0) and an empty box (-1); otherwise, say at index 2,
    // the item's data gives the category id to list.
    if (index <= 0) {
        m_view = View::All;
    } else {
        m_view = View::Category;
        m_viewCategory = m_filter->itemData(index).toLongLong();
    }
    requery();
}

void AddressBookWindow::search()
{
    const QString text = m_searchText->text().trimmed();
    if (text.isEmpty()) {
        m_context.prompt.warning(QStringLiteral("请输入查找的内容"));
        m_searchText->setFocus();
        return;
    }
    m_view = View::Search;
    m_viewText = text;
    requery();
}

void AddressBookWindow::requery()
{
    std::optional<std::vector<Contact>> contacts;
    switch (m_view) {
    case View::All:
        contacts = m_store->contacts();
        break;
    case View::Category:
        contacts = m_store->contactsIn(m_viewCategory);
        break;
    case View::Search:
        contacts = m_store->search(m_viewText);
        break;
    }
    // When the store fails it returns no list and the grid keeps showing the previous contacts.
    if (!contacts)
        return;
    // The contact that was current stays current when it is still listed.
    const int current = m_grid->currentRow();
    // The id is taken before setContacts replaces the rows; with no current row it is 0.
    const qint64 currentId = current >= 0 ? m_model->contact(current).id : 0;
    m_model->setContacts(std::move(*contacts));
    // If the id is no longer listed, the loop ends without a match and the current row is left as
    // the grid has it after setContacts.
    for (int row = 0; row < m_model->rowCount(); ++row) {
        if (m_model->contact(row).id == currentId) {
            m_grid->setCurrentRow(row);
            break;
        }
    }
}

void AddressBookWindow::loadLookup()
{
    if (const auto categories = m_store->categories()) {
        m_lookup = *categories;
        applyLookup();
    }
}

void AddressBookWindow::applyLookup()
{
    QVariantList keys;
    QStringList names;
    for (const ContactCategory& category : m_lookup) {
        keys.append(category.id);
        names.append(category.name);
    }
    m_grid->setLookup(categoryField, keys, names);
}

std::vector<ContactCategory> AddressBookWindow::filterCategories() const
{
    std::vector<ContactCategory> categories;
    // Starts at 1 to leave out the all-categories entry, giving the forms the real categories in
    // filter order.
    for (int i = 1; i < m_filter->count(); ++i)
        categories.push_back({m_filter->itemData(i).toLongLong(), m_filter->itemText(i)});
    return categories;
}

QString AddressBookWindow::proposedName(const QString& suffix) const
{
    // A category name may hold a path separator; the proposed name must stay one file name.
    QString category = m_filter->currentText();
    category.replace(QLatin1Char('/'), QLatin1Char('_')).replace(QLatin1Char('\\'), QLatin1Char('_'));
    // With the category A/B\C and suffix xlsx this gives 通讯录[A_B_C].xlsx.
    return QStringLiteral("通讯录[") + category + QStringLiteral("].") + suffix;
}

QString AddressBookWindow::chooseTarget(const QString& suffix, const QString& filter)
{
    QString path = m_context.prompt.saveFile(QStringLiteral("导出"), proposedName(suffix), filter);
    if (path.isEmpty())
        return QString();
    // The suffix is added when missing, compared without case: report.XLSX stays, report becomes
    // report.xlsx and report.csv becomes report.csv.xlsx.
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    // The existence check runs on the final path, after the suffix is added, and the question uses
    // the warning icon, so Enter answers No and keeps the file.
    if (QFileInfo::exists(path) &&
        !m_context.prompt.askYesNo(
            QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path)),
            Prompt::Icon::Warning))
        return QString();
    return path;
}

void AddressBookWindow::exportSpreadsheet()
{
    const QString path = chooseTarget(QStringLiteral("xlsx"), QStringLiteral("excel文件 (*.xlsx)"));
    if (path.isEmpty())
        return;
    QString error;
    if (!m_grid->exportTo(path, &error)) {
        m_context.prompt.error(QStringLiteral("导出失败：") + error);
        return;
    }
    m_context.prompt.info(QStringLiteral("数据成功导出"));
}

void AddressBookWindow::exportCards()
{
    // Fields are read before the file dialog, so a failed read ends the export without asking for
    // a path.
    const auto fields = m_fieldStore->fields();
    if (!fields)
        return;
    const QString path = chooseTarget(QStringLiteral("vcf"), QStringLiteral("vCard名片 (*.vcf)"));
    if (path.isEmpty())
        return;
    // Category ids are mapped to names from m_lookup, the same pairs the grid's category column
    // shows.
    QHash<qint64, QString> categoryNames;
    for (const ContactCategory& category : m_lookup)
        categoryNames.insert(category.id, category.name);
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // open, write or commit leaves any existing file untouched. The contacts written are those the
    // model lists under the current view.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(VCardWriter::write(m_model->contacts(), *fields, categoryNames)) < 0 || !file.commit()) {
        m_context.prompt.error(QStringLiteral("导出失败：") + file.errorString());
        return;
    }
    m_context.prompt.info(QStringLiteral("数据成功导出"));
}

void AddressBookWindow::deleteContacts()
{
    // An empty list returns silently; rows but no selection instead explains how to select.
    if (m_model->rowCount() == 0)
        return;
    const QList<int> rows = m_grid->selectedRowsLastFirst();
    if (rows.isEmpty()) {
        m_context.prompt.info(
            QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("你选择了 ") + QString::number(rows.size()) +
                                       QStringLiteral(" 条数据，真要删除吗？"),
                                   Prompt::Icon::Warning))
        return;
    QList<qint64> ids;
    for (const int row : rows)
        ids.append(m_model->contact(row).id);
    // A store failure is shown, but the selection is still cleared and the list reloaded so it
    // shows what the store now holds.
    if (!m_store->removeContacts(ids))
        m_context.prompt.error(m_context.db.lastError());
    m_grid->clearRowSelection();
    requery();
}

void AddressBookWindow::editRow(int row)
{
    if (m_model->rowCount() == 0)
        return;
    // Like a dataset, the list always has a current contact: the first one until another is chosen.
    m_editWindow->openFor(filterCategories(), m_model->contact(row < 0 ? 0 : row));
}

void AddressBookWindow::newContact()
{
    // A count of 1 or less means only the all entry, so there is no category to put a contact in.
    if (m_filter->count() <= 1) {
        m_context.prompt.warning(QStringLiteral("请先点击【编辑分类】添加分类"));
        return;
    }
    const int index = m_filter->currentIndex();
    // The new contact starts in the category the filter shows, or 0 (none chosen) while the all
    // entry is selected.
    m_newWindow->openFor(filterCategories(), index > 0 ? m_filter->itemData(index).toLongLong() : 0);
}

void AddressBookWindow::categoryAdded(qint64 id, const QString& name)
{
    m_filter->addItem(name, id);
    m_lookup.push_back({id, name});
    applyLookup();
}

void AddressBookWindow::categoryRenamed(qint64 id, const QString& name)
{
    const int index = m_filter->findData(id);
    if (index > 0)
        m_filter->setItemText(index, name);
    for (ContactCategory& category : m_lookup) {
        if (category.id == id)
            category.name = name;
    }
    applyLookup();
}

void AddressBookWindow::categoryRemoved(qint64 id)
{
    const int index = m_filter->findData(id);
    if (index > 0) {
        // A filter on the deleted category would list nothing under another name.
        if (index == m_filter->currentIndex()) {
            m_filter->setCurrentIndex(0);
            m_view = View::All;
        }
        m_filter->removeItem(index);
    }
    // m_lookup is updated even when the id was not in the box, and the list is reloaded in every
    // case.
    std::erase_if(m_lookup, [id](const ContactCategory& category) { return category.id == id; });
    applyLookup();
    requery();
}
