/*
 * Manages the logged-in user's books in one dialog: a grid of the books he owns, a combo box for
 * his current book, and two combo boxes for moving records from one book to another. The grid is
 * reloaded from the database on each opening by the program. The three combo boxes are filled only
 * once, then kept in step by announce, rename and remove as the add and edit windows and the
 * delete report changes. Outward signals pass each change on.
 */
#include "users/BookEditorWindow.h"

#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "data/grid/DataGrid.h"
#include "ledger/store/BookDirectory.h"
#include "users/AddBookWindow.h"
#include "users/EditBookWindow.h"
#include "users/GridEditGroup.h"
#include "users/PasswordCheckWindow.h"
#include "users/store/BookListModel.h"
#include "users/store/BookStore.h"
#include "users/store/UserStore.h"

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

// Non-editable, so only listed books can be chosen.
NoWheelComboBox* bookList(const char* objectName, QWidget* parent)
{
    auto* list = new NoWheelComboBox(parent);
    list->setObjectName(QString::fromUtf8(objectName));
    list->setEditable(false);
    list->setMinimumWidth(120);
    return list;
}

// The selected book's id, 0 when none is selected.
int selectedBook(const QComboBox* list)
{
    // currentData holds the id given to addItem; an index of -1 means nothing is selected.
    return list->currentIndex() >= 0 ? list->currentData().toInt() : 0;
}

// A combo box selects the first entry added to it by itself; here only the user or the steps
// below choose.
void appendBook(QComboBox* list, const BookName& book)
{
    // Example: appending to an empty list would select the new entry at index 0; restoring the
    // saved index -1 keeps the list unselected.
    const int selected = list->currentIndex();
    list->addItem(book.name, book.id);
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
    // activated comes only from the user's choice, never from the code's own setCurrentIndex
    // calls, so loading the lists does not store a current book.
    connect(m_current, &QComboBox::activated, this, &BookEditorWindow::chooseCurrentBook);
    return group;
}

QGroupBox* BookEditorWindow::createBooksGroup()
{
    auto* group = new GridEditGroup(QStringLiteral("帐套"), QStringLiteral("Book"), m_context.prompt, this);
    m_grid = group->grid();
    m_grid->setRowModel(m_books);
    // id and field1 are hidden columns; only the name and the users the book is granted to are
    // shown.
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
    // A spontaneous show, such as restoring from minimized, does not reload.
    if (event->spontaneous())
        return;
    reloadBooks();
    // The combo boxes are filled only on the first opening; later changes reach them through
    // announce, rename and remove, so a selection made in them survives closing the dialog.
    if (m_listsLoaded)
        return;
    m_listsLoaded = true;
    loadLists();
}

void BookEditorWindow::reloadBooks(qint64 currentId)
{
    m_books->setBooks(BookStore(m_context.db).ownedBooks(m_context.session.userName));
    // A row below 0 from rowOf is raised to 0, so the first book becomes current.
    if (m_books->rowCount() > 0)
        m_grid->setCurrentRow(qMax(0, m_books->rowOf(currentId)));
}

void BookEditorWindow::loadLists()
{
    const QList<BookName> books = BookDirectory(m_context.db).visibleBooks(m_context.session.userName);
    // Each list is filled with every book visible to the user and left with nothing selected.
    for (QComboBox* list : {m_current, m_source, m_target}) {
        list->clear();
        for (const BookName& book : books)
            list->addItem(book.name, book.id);
        list->setCurrentIndex(-1);
    }
    const int current = UserStore(m_context.db).currentBookId(m_context.session.userName);
    // A current book id of 0 or less, or one not in the list, leaves the current box empty.
    m_current->setCurrentIndex(current > 0 ? m_current->findData(current) : -1);
}

void BookEditorWindow::chooseCurrentBook(int index)
{
    // The chosen entry's id is stored as the user's current book; on failure the database error is
    // shown and the box still shows the new choice.
    if (!UserStore(m_context.db)
             .setCurrentBook(m_context.session.userName, m_current->itemData(index).toInt()))
        m_context.prompt.error(m_context.db.lastError());
}

void BookEditorWindow::addBook()
{
    // Adding a book needs no password; the add window reports back through announce.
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
    // Once the book is deleted, the signal goes out first, then the combo boxes drop the book, and
    // the grid is reloaded with its first row current.
    emit bookRemoved(int(book.id));
    remove(int(book.id));
    reloadBooks();
}

void BookEditorWindow::transfer()
{
    // Both boxes start with nothing selected, so 0 here means the user has not chosen yet.
    const int sourceId = selectedBook(m_source);
    const int targetId = selectedBook(m_target);
    if (sourceId == 0) {
        m_context.prompt.warning(QStringLiteral("请选择源帐套"));
        m_source->setFocus();
        return;
    }
    if (targetId == 0) {
        m_context.prompt.warning(QStringLiteral("请选择目标帐套"));
        m_target->setFocus();
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要把源帐套【") + m_source->currentText() +
                                       QStringLiteral("】的数据转移到目标帐套【") + m_target->currentText() +
                                       QStringLiteral("】吗？"),
                                   Prompt::Icon::Warning))
        return;
    // Every transfer costs the login password, asked after the confirmation.
    if (!m_check->ask(loginPasswordPrompt())) {
        m_context.prompt.error(QStringLiteral("数据转移失败"));
        return;
    }
    BookStore books(m_context.db);
    // transferRecords reports three outcomes; only Done emits recordsMoved.
    switch (books.transferRecords(sourceId, targetId)) {
    case BookStore::TransferResult::Done:
        break;
    case BookStore::TransferResult::BookMissing:
        // A book deleted meanwhile by another run of the program must not take in orphaned records.
        m_context.prompt.error(QStringLiteral("数据转移失败"));
        return;
    case BookStore::TransferResult::Failed:
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    emit recordsMoved(sourceId, targetId);
    m_context.prompt.info(QStringLiteral("数据转移成功"));
}

void BookEditorWindow::announce(qint64 id, const QString& name)
{
    reloadBooks(id);
    // Combo box data holds int ids, so the id is narrowed the same way as in rename and remove.
    const BookName book{int(id), name};
    for (QComboBox* list : {m_current, m_source, m_target})
        appendBook(list, book);
    // The first book a user gets becomes his current one.
    if (m_current->count() == 1 && m_current->currentIndex() < 0) {
        m_current->setCurrentIndex(0);
        if (!UserStore(m_context.db).setCurrentBook(m_context.session.userName, book.id))
            m_context.prompt.error(m_context.db.lastError());
    }
    emit bookAnnounced(book);
}

void BookEditorWindow::rename(qint64 id, const QString& newName)
{
    reloadBooks(id);
    for (QComboBox* list : {m_current, m_source, m_target}) {
        // A list without the id is left as it is.
        const int index = list->findData(int(id));
        if (index >= 0)
            list->setItemText(index, newName);
    }
    emit bookRenamed(int(id), newName);
}

void BookEditorWindow::remove(int id)
{
    for (QComboBox* list : {m_current, m_source, m_target}) {
        // Removing the selected entry would make the combo box select a neighbour by itself.
        if (selectedBook(list) == id)
            list->setCurrentIndex(-1);
        // After the reset, the entry is removed by its index; a list without the id is left
        // unchanged.
        const int index = list->findData(id);
        if (index >= 0)
            list->removeItem(index);
    }
}
