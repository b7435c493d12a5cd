#pragma once

#include "ledger/store/BookName.h"

#include <QList>
#include <QString>

class Database;

// The account books as the pages know them: every book by id, the books a user may see, and the
// one place where a typed name becomes an id. Windows hold books by id; names are only shown.
class BookDirectory
{
public:
    explicit BookDirectory(Database& db);

    // Every account book, by id: the grids' 帐套 column names records of any book.
    QList<BookName> books() const;
    // The books whose permission string holds the user's bracketed name, by id.
    QList<BookName> visibleBooks(const QString& userName) const;
    // Whether the book exists and its permission string holds the user's entry.
    bool isVisible(int bookId, const QString& userName) const;
    // Empty when no book has the id.
    QString bookName(int id) const;
    // 0 when no book has the name (letter case ignored, as names are unique that way).
    int bookId(const QString& name) const;

private:
    QList<BookName> bookNames(const QString& sql, const QVariantList& values) const;

    Database& m_db;
};
