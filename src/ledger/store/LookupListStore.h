#pragma once

#include <QString>
#include <QStringList>

class Database;

// The lookup lists of each account book in table leibie: people, payment methods,
// categories, the items of each category (keyed by the category's name) and notes.
class LookupListStore
{
public:
    static QString peopleKey() { return QStringLiteral("people"); }
    static QString methodsKey() { return QStringLiteral("fangshi"); }
    static QString categoriesKey() { return QStringLiteral("leibie"); }
    static QString notesKey() { return QStringLiteral("beizhu"); }

    explicit LookupListStore(Database& db);

    // The values in the order the database returns them.
    QStringList load(const QString& key, int bookId) const;
    bool add(const QString& key, const QString& value, int bookId);
    // Letter case is ignored, as everywhere text is compared.
    bool exists(const QString& key, const QString& value, int bookId) const;
    // Removes every row of the value, duplicates included; records keep their text.
    bool remove(const QString& key, const QString& value, int bookId);
    bool removeList(const QString& key, int bookId);
    // Keeps the oldest row of every group of equal rows, over all books.
    bool removeDuplicates();

    // Renames a value in its list and in every record of the book that uses it; a category
    // carries its items along; an item is renamed only in records of its category.
    // The key of an items list is its category's name.
    bool rename(const QString& key, const QString& oldValue, const QString& newValue, int bookId);

private:
    Database& m_db;
};
