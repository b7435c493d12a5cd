/*
 * Reads and writes the zhangtao table with its permission strings (quanxian), and the shouzhi and
 * leibie rows tied to a book. permissionString builds a permission string and grants splits one
 * apart; ownedBooks and otherUsers feed the editor. deleteBook and transferRecords wrap several
 * statements in one Transaction and commit only after every step has succeeded.
 */
#include "users/store/BookStore.h"

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "ledger/store/LookupListStore.h"

#include <QSqlQuery>

BookStore::BookStore(Database& db) : m_db(db) {}

QString BookStore::permissionString(const QString& owner, const QStringList& grants)
{
    // User names compare without regard to letter case, so "Bob" and "bob" are one entry.
    QStringList listed{owner};
    // Example: owner "Bob" with grants {"bob", "Ann", "", "ann"} lists Bob then Ann, so the result
    // holds the entry of Bob followed by that of Ann.
    for (const QString& grant : grants) {
        if (!grant.isEmpty() && !listed.contains(grant, Qt::CaseInsensitive))
            listed.append(grant);
    }
    QString permissions;
    for (const QString& userName : listed)
        permissions += SqlDialect::permissionEntry(userName);
    return permissions;
}

QStringList BookStore::grants(const QString& permissions)
{
    // Splitting "[bob][ann][a b]" on "]" gives "[bob", "[ann", "[a b"; index 0 is the owner and is
    // skipped, leaving "ann" and "a b" once the leading "[" is removed. An empty string gives no
    // grants.
    QStringList pieces = permissions.split(QLatin1Char(']'), Qt::SkipEmptyParts);
    QStringList userNames;
    for (qsizetype i = 1; i < pieces.size(); ++i) {
        QString piece = pieces.at(i).trimmed();
        if (piece.startsWith(QLatin1Char('[')))
            piece.remove(0, 1);
        piece = piece.trimmed();
        if (!piece.isEmpty())
            userNames.append(piece);
    }
    return userNames;
}

std::vector<BookStore::Book> BookStore::ownedBooks(const QString& userName) const
{
    const QString entry = SqlDialect::permissionEntry(userName);
    std::vector<Book> books;
    // The entry is bound twice, once for each placeholder the starts-with fragment holds.
    QSqlQuery q =
        m_db.query(QStringLiteral("SELECT id, name, quanxian, field1 FROM zhangtao WHERE %1 ORDER BY id")
                       .arg(SqlDialect::permissionStartsWith(QStringLiteral("quanxian"))),
                   {entry, entry});
    while (q.next()) {
        books.push_back(
            {q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    }
    m_db.readCompleted(q);
    return books;
}

QString BookStore::bookGone()
{
    return QStringLiteral("该帐套已被删除");
}

bool BookStore::nameExists(const QString& name, qint64 exceptId) const
{
    // name is declared COLLATE NOCASE.
    return m_db
        .scalar(QStringLiteral("SELECT id FROM zhangtao WHERE name = ? AND id <> ? LIMIT 1"),
                {name, exceptId})
        .isValid();
}

qint64 BookStore::addBook(const QString& name, const QString& owner, const QStringList& grants)
{
    QSqlQuery q = m_db.query(QStringLiteral("INSERT INTO zhangtao(name, quanxian) VALUES (?, ?)"),
                             {name, permissionString(owner, grants)});
    // An inactive query means the insert failed, which is reported as id 0.
    return q.isActive() ? q.lastInsertId().toLongLong() : 0;
}

bool BookStore::updateBook(qint64 id, const QString& name, const QString& owner, const QStringList& grants)
{
    // bookGone is the message given for a write that finds no row with this id.
    return m_db.executeChange(QStringLiteral("UPDATE zhangtao SET name = ?, quanxian = ? WHERE id = ?"),
                              {name, permissionString(owner, grants), id}, bookGone());
}

std::vector<BookStore::OtherUser> BookStore::otherUsers(const QString& userName) const
{
    std::vector<OtherUser> users;
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT truename, username FROM users WHERE username <> ? ORDER BY id"), {userName});
    while (q.next()) {
        const QString name = q.value(1).toString();
        // Example: truename "Ann Lee" and username "ann" give the caption "Ann Lee|ann", while
        // userName holds "ann" alone.
        users.push_back({name, q.value(0).toString() + QLatin1Char('|') + name});
    }
    m_db.readCompleted(q);
    return users;
}

bool BookStore::hasRecords(qint64 bookId) const
{
    // Any one shouzhi row is enough, so LIMIT 1 stops at the first.
    return m_db.scalar(QStringLiteral("SELECT id FROM shouzhi WHERE zhangtao = ? LIMIT 1"), {bookId})
        .isValid();
}

bool BookStore::deleteBook(qint64 bookId)
{
    Transaction transaction(m_db);
    // The && chain stops at the first failed step, so commit runs only when the transaction began
    // and both deletes succeeded; the records go before the book row.
    return transaction.isActive() &&
           m_db.execute(QStringLiteral("DELETE FROM shouzhi WHERE zhangtao = ?"), {bookId}) &&
           m_db.executeChange(QStringLiteral("DELETE FROM zhangtao WHERE id = ?"), {bookId}, bookGone()) &&
           transaction.commit();
}

BookStore::TransferResult BookStore::transferRecords(qint64 sourceId, qint64 targetId)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return TransferResult::Failed;
    // Checked inside the transaction: another program cannot delete either book in between.
    const QVariant books =
        m_db.scalar(QStringLiteral("SELECT count(*) FROM zhangtao WHERE id IN (?, ?)"), {sourceId, targetId});
    if (!books.isValid())
        return TransferResult::Failed;
    // With equal ids the IN list names one row, so a count of 1 means the book exists; otherwise
    // both rows must be found, and any other count means a book is gone.
    if (books.toInt() != (sourceId == targetId ? 1 : 2))
        return TransferResult::BookMissing;
    // Records are moved first, then the source's leibie rows are copied under the target id, and
    // removeDuplicates clears the repeats the copy can create. Returning before commit leaves the
    // transaction uncommitted.
    const bool done =
        m_db.execute(QStringLiteral("UPDATE shouzhi SET zhangtao = ? WHERE zhangtao = ?"),
                     {targetId, sourceId}) &&
        m_db.execute(QStringLiteral("INSERT INTO leibie(level1, level2, zhangtao)"
                                    " SELECT level1, level2, ? FROM leibie WHERE zhangtao = ? ORDER BY id"),
                     {targetId, sourceId}) &&
        LookupListStore(m_db).removeDuplicates() && transaction.commit();
    return done ? TransferResult::Done : TransferResult::Failed;
}
