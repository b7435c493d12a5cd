#pragma once

#include "ledger/store/LookupListStore.h"

#include <QString>
#include <QStringList>

class Database;

// Copies lookup lists from one account book into another and moves items, with the records of
// the book that use them, between categories. Every operation is all or nothing: a refused
// statement leaves lists and records as they were.
class LookupCopyStore
{
public:
    explicit LookupCopyStore(Database& db);

    // Appends the values to one list of the book in their order.
    bool addValues(const QString& key, const QStringList& values, int bookId);
    // Adds the category to the book's categories, after the given items under it.
    bool copyCategory(const QString& category, const QStringList& items, int bookId);
    // Adds the categories to the book's categories; withItems first copies every item the source
    // book has under each of them, whatever the book already has.
    bool copyCategories(const QStringList& categories, bool withItems, int sourceBookId, int bookId);
    // Copies every list of the source book, items included, then removes every repeated entry
    // (of any book), so values the book had already are not doubled.
    bool copyBook(int sourceBookId, int bookId);

    // Moves every item of the source category to the target, and every record of the book in
    // the source category with it; items both categories had are left once.
    bool transferCategory(const QString& source, const QString& target, int bookId);
    // Moves one item of the source category to the target, and the records of the book that use
    // it; when the target has the item already, one row is left.
    bool transferItem(const QString& sourceCategory, const QString& item, const QString& target, int bookId);

private:
    Database& m_db;
    LookupListStore m_lists;
};
