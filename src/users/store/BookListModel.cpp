/*
 * Exposes a vector of BookStore::Book as a flat RowModel. setBooks replaces the rows wholesale,
 * and value maps each Field to a Book member in the order fieldNames lists the columns.
 */
#include "users/store/BookListModel.h"

QStringList BookListModel::fieldNames() const
{
    return {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("quanxian"),
            QStringLiteral("field1")};
}

QVariant BookListModel::value(int row, int field) const
{
    // book() uses at(), so a row outside 0..rowCount()-1 throws instead of reading past the
    // vector; an unknown field gives an empty QVariant.
    const BookStore::Book& b = book(row);
    switch (field) {
    case Id:
        return b.id;
    case Name:
        return b.name;
    case Permissions:
        return b.permissions;
    case Field1:
        return b.field1;
    default:
        return {};
    }
}

int BookListModel::rowCount(const QModelIndex& parent) const
{
    // Only the invisible root has rows, which keeps the model a flat list.
    return parent.isValid() ? 0 : int(m_books.size());
}

void BookListModel::setBooks(std::vector<BookStore::Book> books)
{
    beginResetModel();
    m_books = std::move(books);
    endResetModel();
}

int BookListModel::rowOf(qint64 id) const
{
    // Linear scan; the first row with the id wins.
    for (std::size_t row = 0; row < m_books.size(); ++row) {
        if (m_books[row].id == id)
            return int(row);
    }
    return -1;
}
