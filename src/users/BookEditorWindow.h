#pragma once

#include "ledger/store/BookName.h"

#include <QDialog>

struct AppContext;
class AddBookWindow;
class BookListModel;
class DataGrid;
class NoWheelComboBox;
class PasswordCheckWindow;
class QComboBox;
class QGroupBox;
class EditBookWindow;

// Window "编辑帐套": the user's current account book, the books he owns with add, edit and delete,
// and the transfer of all records of one book he sees into another. Its three lists of books are
// filled at the first showing and then kept in step with every book added, renamed or deleted; the
// main window follows through the signals.
class BookEditorWindow : public QDialog
{
    Q_OBJECT
public:
    explicit BookEditorWindow(AppContext& context, QWidget* parent = nullptr);

signals:
    // A book was added; the main window's selector takes it too.
    void bookAnnounced(const BookName& book);
    void bookRenamed(int bookId, const QString& newName);
    // A book and its records were deleted.
    void bookRemoved(int bookId);
    // Every record of the source book now belongs to the target.
    void recordsMoved(int sourceId, int targetId);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QGroupBox* createCurrentGroup();
    QGroupBox* createBooksGroup();
    QGroupBox* createTransferGroup();
    void reloadBooks(qint64 currentId = 0);
    void loadLists();

    void chooseCurrentBook(int index);
    void addBook();
    void editBook(int row);
    void deleteBook();
    void transfer();

    void announce(qint64 id, const QString& name);
    void rename(qint64 id, const QString& newName);
    void remove(int id);

    AppContext& m_context;
    BookListModel* m_books;
    DataGrid* m_grid = nullptr;
    NoWheelComboBox* m_current = nullptr;
    NoWheelComboBox* m_source = nullptr;
    NoWheelComboBox* m_target = nullptr;
    PasswordCheckWindow* m_check;
    AddBookWindow* m_add;
    EditBookWindow* m_edit;
    bool m_listsLoaded = false;
};
