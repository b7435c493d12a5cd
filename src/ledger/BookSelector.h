#pragma once

#include "ledger/store/BookName.h"

#include <QList>
#include <QWidget>

class NoWheelComboBox;
class QToolButton;

// The account-book selector of the ledger page: a drop-down list of the books the user may see
// (no free text, deaf to the mouse wheel), each entry carrying its book's id, and the small
// "编辑帐套" button beside it.
class BookSelector : public QWidget
{
    Q_OBJECT
public:
    explicit BookSelector(QWidget* parent = nullptr);

    // Replaces the entries; none is selected afterwards.
    void setBooks(const QList<BookName>& books);
    QList<BookName> books() const;
    bool contains(int bookId) const;
    // Selects the entry of this book; nothing is selected when no entry has it.
    void selectBook(int bookId);
    void clearSelection();
    // The selected book's id, 0 when none is selected.
    int currentBookId() const;
    // Text of the selected entry; empty when none is selected.
    QString currentName() const;
    bool isEmpty() const;
    void focusList();

    void setEditButtonEnabled(bool enabled);

signals:
    // The user chose an entry, whether or not it was selected already.
    void chosen(int bookId);
    void editRequested();

private:
    NoWheelComboBox* m_list;
    QToolButton* m_edit;
};
