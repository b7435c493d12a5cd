/*
 * Reads and writes rows of table leibie, where level1 holds a list key, level2 a value and
 * zhangtao the book. Categories are stored under categoriesKey, and each category's items are
 * stored under the category's own name, which is why rename also moves level1 when a category
 * changes. Each method runs a single statement, except rename, which runs up to three statements
 * inside one Transaction.
 */
#include "ledger/store/LookupListStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QSqlQuery>

LookupListStore::LookupListStore(Database& db) : m_db(db) {}

QStringList LookupListStore::load(const QString& key, int bookId) const
{
    QStringList values;
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT level2 FROM leibie WHERE level1 = ? AND zhangtao = ? ORDER BY id"),
                   {key, bookId});
    while (q.next())
        values.append(q.value(0).toString());
    m_db.readCompleted(q);
    return values;
}

bool LookupListStore::add(const QString& key, const QString& value, int bookId)
{
    return m_db.execute(QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao) VALUES (?, ?, ?)"),
                        {key, value, bookId});
}

bool LookupListStore::exists(const QString& key, const QString& value, int bookId) const
{
    return m_db
        .scalar(QStringLiteral("SELECT id FROM leibie WHERE level1 = ? AND level2 = ? AND zhangtao = ?"),
                {key, value, bookId})
        .isValid();
}

bool LookupListStore::remove(const QString& key, const QString& value, int bookId)
{
    return m_db.execute(QStringLiteral("DELETE FROM leibie WHERE level1 = ? AND level2 = ? AND zhangtao = ?"),
                        {key, value, bookId});
}

bool LookupListStore::removeList(const QString& key, int bookId)
{
    return m_db.execute(QStringLiteral("DELETE FROM leibie WHERE level1 = ? AND zhangtao = ?"),
                        {key, bookId});
}

bool LookupListStore::removeDuplicates()
{
    // min(id) marks the oldest row of each group, and every other row with the same key, value and
    // book is deleted.
    return m_db.execute(QStringLiteral("DELETE FROM leibie WHERE id NOT IN "
                                       "(SELECT min(id) FROM leibie GROUP BY level1, level2, zhangtao)"));
}

bool LookupListStore::rename(const QString& key, const QString& oldValue, const QString& newValue, int bookId)
{
    // The record column is chosen from a fixed set: the list key never reaches the SQL as text.
    static const QStringList recordColumns = {peopleKey(), methodsKey(), categoriesKey(), notesKey()};
    // The result is -1 when the key is not one of the four record-column lists; such a key is a
    // category's name, and its values are items.
    const qsizetype column = recordColumns.indexOf(key);

    Transaction tx(m_db);
    bool ok = m_db.execute(
        QStringLiteral("UPDATE leibie SET level2 = ? WHERE level1 = ? AND level2 = ? AND zhangtao = ?"),
        {newValue, key, oldValue, bookId});
    // A category's items are stored with the category name as level1, so they are moved to the new
    // name as well.
    if (ok && key == categoriesKey())
        ok = m_db.execute(QStringLiteral("UPDATE leibie SET level1 = ? WHERE level1 = ? AND zhangtao = ?"),
                          {newValue, oldValue, bookId});
    if (ok && column >= 0) {
        const QString& name = recordColumns.at(column);
        // The column name comes from recordColumns and never from the caller's key text.
        ok = m_db.execute(QStringLiteral("UPDATE shouzhi SET %1 = ? WHERE %1 = ? AND zhangtao = ?").arg(name),
                          {newValue, oldValue, bookId});
    } else if (ok) {
        // For an items list, records are matched on both the item and its category, which is the
        // key, so same-named items in other categories stay as they are.
        ok = m_db.execute(
            QStringLiteral("UPDATE shouzhi SET xiang = ? WHERE xiang = ? AND leibie = ? AND zhangtao = ?"),
            {newValue, oldValue, key, bookId});
    }
    // The commit is reached only when every statement before it succeeded.
    return ok && tx.commit();
}
