#include "users/BookEditorWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/grid/DataGrid.h"
#include "users/AddBookWindow.h"
#include "users/BookListModel.h"
#include "users/BookStore.h"
#include "users/EditBookWindow.h"
#include "users/GridEditGroup.h"
#include "users/PasswordCheckWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

QString loginPasswordPrompt()
{
    return QStringLiteral("请输入登录密码");
}

NoWheelComboBox* bookList(const char* objectName, QWidget* parent)
{
    auto* list = new NoWheelComboBox(parent);
    list->setObjectName(QString::fromUtf8(objectName));
    list->setEditable(false);
    list->setMinimumWidth(120);
    return list;
}

QString selectedName(const QComboBox* list)
{
    return list->currentIndex() >= 0 ? list->currentText() : QString();
}

int indexOf(const QComboBox* list, const QString& name)
{
    return list->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

// A combo box selects the first entry added to it by itself; here only the user or the steps
// below choose.
void appendName(QComboBox* list, const QString& name)
{
    const int selected = list->currentIndex();
    list->addItem(name);
    list->setCurrentIndex(selected);
}

} // namespace

BookEditorWindow::BookEditorWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_books(new BookListModel(this)),
      m_check(new PasswordCheckWindow(context, this)), m_add(new AddBookWindow(context, this)),
      m_edit(new EditBookWindow(context, this))
{
    setObjectName(QStringLiteral("bookEditorWindow"));
    setWindowTitle(QStringLiteral("编辑帐套"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(createCurrentGroup());
    layout->addWidget(createBooksGroup(), 1);
    layout->addWidget(createTransferGroup());
    resize(380, 440);

    connect(m_add, &AddBookWindow::bookAdded, this, &BookEditorWindow::announce);
    connect(m_edit, &EditBookWindow::bookRenamed, this, &BookEditorWindow::rename);
}

QGroupBox* BookEditorWindow::createCurrentGroup()
{
    auto* group = new QGroupBox(QStringLiteral("当前帐套"), this);
    m_current = bookList("currentBook", group);
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(m_current, 1);
    connect(m_current, &QComboBox::activated, this, &BookEditorWindow::chooseCurrentBook);
    return group;
}

QGroupBox* BookEditorWindow::createBooksGroup()
{
    auto* group = new GridEditGroup(QStringLiteral("帐套"), QStringLiteral("Book"), m_context.prompt, this);
    m_grid = group->grid();
    m_grid->setRowModel(m_books);
    m_grid->setColumns(
        {GridColumn{.field = QStringLiteral("id"), .visible = false},
         GridColumn{.field = QStringLiteral("name"), .title = QStringLiteral("帐套名称"), .width = 120},
         GridColumn{.field = QStringLiteral("quanxian"), .title = QStringLiteral("授权给"), .width = 180},
         GridColumn{.field = QStringLiteral("field1"), .visible = false}});

    connect(group, &GridEditGroup::addClicked, this, &BookEditorWindow::addBook);
    connect(group, &GridEditGroup::deleteClicked, this, &BookEditorWindow::deleteBook);
    connect(m_grid, &DataGrid::rowDoubleClicked, this, &BookEditorWindow::editBook);
    return group;
}

QGroupBox* BookEditorWindow::createTransferGroup()
{
    auto* group = new QGroupBox(QStringLiteral("帐套转移"), this);
    m_source = bookList("sourceBook", group);
    m_target = bookList("targetBook", group);
    auto* run = new QPushButton(QStringLiteral("转移数据"), group);
    run->setObjectName(QStringLiteral("transferButton"));
    auto* layout = new QHBoxLayout(group);
    layout->addWidget(m_source, 1);
    layout->addWidget(new QLabel(QStringLiteral("→"), group));
    layout->addWidget(m_target, 1);
    layout->addWidget(run);
    connect(run, &QPushButton::clicked, this, &BookEditorWindow::transfer);
    return group;
}

void BookEditorWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    reloadBooks();
    if (m_listsLoaded)
        return;
    m_listsLoaded = true;
    loadLists();
}

void BookEditorWindow::reloadBooks(qint64 currentId)
{
    m_books->setBooks(BookStore(m_context.db).ownedBooks(m_context.session.userName));
    if (m_books->rowCount() > 0)
        m_grid->setCurrentRow(qMax(0, m_books->rowOf(currentId)));
}

void BookEditorWindow::loadLists()
{
    const BookStore books(m_context.db);
    const QStringList names = books.visibleBookNames(m_context.session.userName);
    for (QComboBox* list : {m_current, m_source, m_target}) {
        list->clear();
        list->addItems(names);
        list->setCurrentIndex(-1);
    }
    m_current->setCurrentIndex(indexOf(m_current, books.currentBookName(m_context.session.userName)));
}

void BookEditorWindow::chooseCurrentBook(int index)
{
    if (!BookStore(m_context.db).setCurrentBook(m_context.session.userName, m_current->itemText(index)))
        m_context.prompt.error(m_context.db.lastError());
}

void BookEditorWindow::addBook()
{
    m_add->open();
}

void BookEditorWindow::editBook(int row)
{
    if (row < 0 || row >= m_books->rowCount())
        return;
    m_edit->edit(m_books->book(row));
    m_edit->open();
}

void BookEditorWindow::deleteBook()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_books->rowCount())
        return;
    const BookStore::Book book = m_books->book(row);
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要删除帐套 [") + book.name +
                                       QStringLiteral("] 吗？注意：属于该帐套的所有数据将被删除且不可恢复"),
                                   Prompt::Icon::Warning))
        return;
    BookStore books(m_context.db);
    // Only a book with records costs the password.
    if (books.hasRecords(book.id) && !m_check->ask(loginPasswordPrompt())) {
        m_context.prompt.error(QStringLiteral("删除失败"));
        return;
    }
    if (!books.deleteBook(book.id)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit bookRemoved(book.name);
    remove(book.name);
    reloadBooks();
}

void BookEditorWindow::transfer()
{
    const QString source = selectedName(m_source);
    const QString target = selectedName(m_target);
    if (source.isEmpty()) {
        m_context.prompt.warning(QStringLiteral("请选择源帐套"));
        m_source->setFocus();
        return;
    }
    if (target.isEmpty()) {
        m_context.prompt.warning(QStringLiteral("请选择目标帐套"));
        m_target->setFocus();
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要把源帐套【") + source +
                                       QStringLiteral("】的数据转移到目标帐套【") + target +
                                       QStringLiteral("】吗？"),
                                   Prompt::Icon::Warning))
        return;
    if (!m_check->ask(loginPasswordPrompt())) {
        m_context.prompt.error(QStringLiteral("数据转移失败"));
        return;
    }
    BookStore books(m_context.db);
    const qint64 sourceId = books.bookId(source);
    const qint64 targetId = books.bookId(target);
    // A book deleted meanwhile by another run of the program must not take in orphaned records.
    if (sourceId == 0 || targetId == 0) {
        m_context.prompt.error(QStringLiteral("数据转移失败"));
        return;
    }
    if (!books.transferRecords(sourceId, targetId)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    m_context.prompt.info(QStringLiteral("数据转移成功"));
}

void BookEditorWindow::announce(qint64 id, const QString& name)
{
    reloadBooks(id);
    for (QComboBox* list : {m_current, m_source, m_target})
        appendName(list, name);
    // The first book a user gets becomes his current one.
    if (m_current->count() == 1 && m_current->currentIndex() < 0) {
        m_current->setCurrentIndex(0);
        if (!BookStore(m_context.db).setCurrentBook(m_context.session.userName, name))
            m_context.prompt.error(m_context.db.lastError());
    }
    emit bookAnnounced(name);
}

void BookEditorWindow::rename(qint64 id, const QString& oldName, const QString& newName)
{
    reloadBooks(id);
    for (QComboBox* list : {m_current, m_source, m_target}) {
        const int index = indexOf(list, oldName);
        if (index >= 0)
            list->setItemText(index, newName);
    }
    emit bookRenamed(oldName, newName);
}

void BookEditorWindow::remove(const QString& name)
{
    for (QComboBox* list : {m_current, m_source, m_target}) {
        // Removing the selected entry would make the combo box select a neighbour by itself.
        if (selectedName(list) == name)
            list->setCurrentIndex(-1);
        const int index = indexOf(list, name);
        if (index >= 0)
            list->removeItem(index);
    }
}
