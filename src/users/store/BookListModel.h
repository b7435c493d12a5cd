#pragma once

#include "data/RowModel.h"
#include "users/store/BookStore.h"

#include <vector>

// The account books the editor's grid lists: id, name, permission string, field1.
class BookListModel : public RowModel
{
    Q_OBJECT
public:
    enum Field
    {
        Id,
        Name,
        Permissions,
        Field1,
        FieldCount
    };

    using RowModel::RowModel;

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    void setBooks(std::vector<BookStore::Book> books);
    const BookStore::Book& book(int row) const { return m_books.at(std::size_t(row)); }
    // The row of the book with this id, -1 when it is not listed.
    int rowOf(qint64 id) const;

private:
    std::vector<BookStore::Book> m_books;
};
