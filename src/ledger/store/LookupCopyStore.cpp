/*
 * Runs changes of several statements on table leibie, and for transfers also on shouzhi, each
 * inside one Transaction. The commit is reached only after every statement has succeeded. Single
 * list rows are written through the held LookupListStore, which uses the same Database, so its
 * inserts run inside the open transaction. In each && chain the first false stops evaluation and
 * skips the commit.
 */
#include "ledger/store/LookupCopyStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

LookupCopyStore::LookupCopyStore(Database& db) : m_db(db), m_lists(db) {}

bool LookupCopyStore::addValues(const QString& key, const QStringList& values, int bookId)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (const QString& value : values) {
        // The first insert that fails returns before the commit, so none of the values stay added.
        if (!m_lists.add(key, value, bookId))
            return false;
    }
    return transaction.commit();
}

bool LookupCopyStore::copyCategory(const QString& category, const QStringList& items, int bookId)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (const QString& item : items) {
        if (!m_lists.add(category, item, bookId))
            return false;
    }
    // The category row is added after its items, so it gets a higher id than they do.
    return m_lists.add(LookupListStore::categoriesKey(), category, bookId) && transaction.commit();
}

bool LookupCopyStore::copyCategories(const QStringList& categories, bool withItems, int sourceBookId,
                                     int bookId)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    if (withItems) {
        for (const QString& category : categories) {
            // INSERT ... SELECT copies the rows, tagging each one with the target book. ORDER BY
            // id keeps the source's order in the new ids.
            if (!m_db.execute(QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao)"
                                             " SELECT level1, level2, ? FROM leibie"
                                             " WHERE level1 = ? AND zhangtao = ? ORDER BY id"),
                              {bookId, category, sourceBookId}))
                return false;
        }
    }
    for (const QString& category : categories) {
        if (!m_lists.add(LookupListStore::categoriesKey(), category, bookId))
            return false;
    }
    return transaction.commit();
}

bool LookupCopyStore::copyBook(int sourceBookId, int bookId)
{
    Transaction transaction(m_db);
    // Every list of the source book is copied as it is. removeDuplicates then runs over all books
    // and drops the later copy of any row the target book already held.
    return transaction.isActive() &&
           m_db.execute(
               QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao)"
                              " SELECT level1, level2, ? FROM leibie WHERE zhangtao = ? ORDER BY id"),
               {bookId, sourceBookId}) &&
           m_lists.removeDuplicates() && transaction.commit();
}

bool LookupCopyStore::transferCategory(const QString& source, const QString& target, int bookId)
{
    Transaction transaction(m_db);
    return transaction.isActive() &&
           m_db.execute(QStringLiteral("UPDATE leibie SET level1 = ? WHERE level1 = ? AND zhangtao = ?"),
                        {target, source, bookId}) &&
           m_lists.removeDuplicates() &&
           m_db.execute(QStringLiteral("UPDATE shouzhi SET leibie = ? WHERE leibie = ? AND zhangtao = ?"),
                        {target, source, bookId}) &&
           transaction.commit();
}

bool LookupCopyStore::transferItem(const QString& sourceCategory, const QString& item, const QString& target,
                                   int bookId)
{
    Transaction transaction(m_db);
    return transaction.isActive() &&
           m_db.execute(QStringLiteral("UPDATE leibie SET level1 = ?"
                                       " WHERE level1 = ? AND level2 = ? AND zhangtao = ?"),
                        {target, sourceCategory, item, bookId}) &&
           m_lists.removeDuplicates() &&
           m_db.execute(QStringLiteral("UPDATE shouzhi SET leibie = ?"
                                       " WHERE leibie = ? AND xiang = ? AND zhangtao = ?"),
                        {target, sourceCategory, item, bookId}) &&
           transaction.commit();
}
