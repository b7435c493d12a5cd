/*
 * Builds and runs the SQL for contacts in txl and categories in txl_leibie. Column lists,
 * placeholders and conditions are assembled from fieldColumn, so each statement names field1 to
 * field15 in index order. Every contact read goes through read, which adds the given condition
 * after the FROM clause. Writes with several statements run inside a Transaction and return before
 * commit on the first failure; reads give nothing when the query does not complete.
 */
#include "contacts/store/ContactStore.h"

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace {

QString fieldColumn(int index)
{
    // Index 0 gives field1 and index 14 gives field15.
    return QStringLiteral("field%1").arg(index + 1);
}

QString fieldColumns()
{
    QStringList columns;
    for (int i = 0; i < Contact::fieldCount; ++i)
        columns.append(fieldColumn(i));
    return columns.join(QStringLiteral(", "));
}

QString categoryGone()
{
    return QStringLiteral("类别已不存在。");
}

QString contactGone()
{
    return QStringLiteral("联系人已不存在。");
}

} // namespace

ContactStore::ContactStore(Database& db) : m_db(db) {}

std::optional<std::vector<ContactCategory>> ContactStore::categories()
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT id, name FROM txl_leibie ORDER BY id"));
    std::vector<ContactCategory> categories;
    while (q.next())
        categories.push_back({q.value(0).toLongLong(), q.value(1).toString()});
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return categories;
}

ContactStore::NameOutcome ContactStore::addCategory(ContactCategory& category)
{
    const QString name = category.name.trimmed();
    // The reserved name is refused before any transaction is opened. The comparison uses the
    // trimmed name, so surrounding spaces do not get past it.
    if (name == allCategoriesName())
        return NameOutcome::Reserved;
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return NameOutcome::Failed;
    // The check and the insert share the transaction, so the id read just after the insert belongs
    // to this row.
    const std::optional<bool> taken = nameTaken(name, 0);
    if (!taken)
        return NameOutcome::Failed;
    if (*taken)
        return NameOutcome::Exists;
    if (!m_db.execute(QStringLiteral("INSERT INTO txl_leibie(name) VALUES (?)"), {name}))
        return NameOutcome::Failed;
    // last_insert_rowid is SQLite's id of the row this connection inserted last.
    const qint64 id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    if (!transaction.commit())
        return NameOutcome::Failed;
    // category is overwritten only after the commit, so on any failure the caller keeps its input.
    category = {id, name};
    return NameOutcome::Done;
}

ContactStore::NameOutcome ContactStore::renameCategory(qint64 id, const QString& newName)
{
    // Categories are chosen by name everywhere, so a rename keeps names as unique as adding does.
    const QString name = newName.trimmed();
    if (name == allCategoriesName())
        return NameOutcome::Reserved;
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return NameOutcome::Failed;
    // Passing the category's own id lets a rename to its current name succeed instead of reporting
    // Exists.
    const std::optional<bool> taken = nameTaken(name, id);
    if (!taken)
        return NameOutcome::Failed;
    if (*taken)
        return NameOutcome::Exists;
    if (!m_db.executeChange(QStringLiteral("UPDATE txl_leibie SET name = ? WHERE id = ?"), {name, id},
                            categoryGone()))
        return NameOutcome::Failed;
    return transaction.commit() ? NameOutcome::Done : NameOutcome::Failed;
}

bool ContactStore::removeCategory(qint64 id)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // Contacts are deleted first; if deleting the category then fails, the function returns before
    // commit.
    if (!m_db.execute(QStringLiteral("DELETE FROM txl WHERE leibie = ?"), {id}))
        return false;
    if (!m_db.executeChange(QStringLiteral("DELETE FROM txl_leibie WHERE id = ?"), {id}, categoryGone()))
        return false;
    return transaction.commit();
}

std::optional<std::vector<Contact>> ContactStore::contacts()
{
    return read(QStringLiteral("ORDER BY leibie, id"), {});
}

std::optional<std::vector<Contact>> ContactStore::contactsIn(qint64 categoryId)
{
    return read(QStringLiteral("WHERE leibie = ? ORDER BY id"), {categoryId});
}

std::optional<std::vector<Contact>> ContactStore::search(const QString& text)
{
    QStringList conditions;
    QVariantList values;
    // One pattern is bound once per field, giving fifteen conditions joined by OR and fifteen
    // values in the same order.
    const QString pattern = SqlDialect::literalContainsPattern(text);
    for (int i = 0; i < Contact::fieldCount; ++i) {
        conditions.append(SqlDialect::containsLiteral(fieldColumn(i)));
        values.append(pattern);
    }
    return read(QStringLiteral("WHERE ") + conditions.join(QStringLiteral(" OR ")) +
                    QStringLiteral(" ORDER BY id"),
                values);
}

bool ContactStore::addContact(Contact& contact)
{
    QVariantList values{contact.leibie};
    for (const QString& value : contact.fields)
        values.append(value.trimmed());
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // There are sixteen placeholders: one for leibie and fifteen from the repeated ", ?", matching
    // the sixteen values built above.
    if (!m_db.execute(QStringLiteral("INSERT INTO txl(leibie, ") + fieldColumns() +
                          QStringLiteral(") VALUES (?") +
                          QStringLiteral(", ?").repeated(Contact::fieldCount) + QLatin1Char(')'),
                      values))
        return false;
    const qint64 id = m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
    if (!transaction.commit())
        return false;
    contact.id = id;
    // The caller's copy is trimmed to match what was stored.
    for (QString& value : contact.fields)
        value = value.trimmed();
    return true;
}

bool ContactStore::updateContact(const Contact& contact)
{
    QStringList assignments{QStringLiteral("leibie = ?")};
    QVariantList values{contact.leibie};
    for (int i = 0; i < Contact::fieldCount; ++i) {
        assignments.append(fieldColumn(i) + QStringLiteral(" = ?"));
        values.append(contact.fields[std::size_t(i)].trimmed());
    }
    // The id is bound last, after leibie and the fifteen values, to fill the WHERE placeholder,
    // giving seventeen values in all. This is a single statement, so no transaction is needed.
    values.append(contact.id);
    return m_db.executeChange(QStringLiteral("UPDATE txl SET ") + assignments.join(QStringLiteral(", ")) +
                                  QStringLiteral(" WHERE id = ?"),
                              values, contactGone());
}

bool ContactStore::removeContacts(const QList<qint64>& ids)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // Each id must delete a row, and the first one that fails returns before commit. An empty list
    // commits without deleting anything.
    for (const qint64 id : ids) {
        if (!m_db.executeChange(QStringLiteral("DELETE FROM txl WHERE id = ?"), {id}, contactGone()))
            return false;
    }
    return transaction.commit();
}

std::optional<std::vector<Contact>> ContactStore::read(const QString& condition, const QVariantList& values)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT id, leibie, ") + fieldColumns() +
                                 QStringLiteral(" FROM txl ") + condition,
                             values);
    std::vector<Contact> contacts;
    while (q.next()) {
        Contact c;
        c.id = q.value(0).toLongLong();
        c.leibie = q.value(1).toLongLong();
        for (int i = 0; i < Contact::fieldCount; ++i)
            c.fields[std::size_t(i)] = q.value(2 + i).toString();
        contacts.push_back(c);
    }
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return contacts;
}

std::optional<bool> ContactStore::nameTaken(const QString& name, qint64 exceptId)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT id FROM txl_leibie WHERE name = ? AND id <> ? LIMIT 1"),
                             {name, exceptId});
    const bool found = q.next();
    // A found row needs no completion check; only an empty result is checked for a failed read.
    if (!found && !m_db.readCompleted(q))
        return std::nullopt;
    return found;
}
