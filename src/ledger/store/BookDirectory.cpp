/*
 * Reads the account books from table zhangtao through the shared Database. Whole lists go through
 * bookNames, and single lookups go through Database::scalar. The visibility queries build their
 * condition with SqlDialect::permissionContains on column quanxian. The user's permissionEntry is
 * bound as a value, so the user name reaches the statement only as a bound parameter.
 */
#include "ledger/store/BookDirectory.h"

#include "data/Database.h"
#include "data/SqlDialect.h"

#include <QSqlQuery>

BookDirectory::BookDirectory(Database& db) : m_db(db) {}

QList<BookName> BookDirectory::bookNames(const QString& sql, const QVariantList& values) const
{
    QList<BookName> result;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        result.append({q.value(0).toInt(), q.value(1).toString()});
    // The rows gathered so far are dropped when the read did not complete, so a failed read and a
    // database with no books both give an empty list.
    if (!m_db.readCompleted(q))
        return {};
    return result;
}

QList<BookName> BookDirectory::books() const
{
    return bookNames(QStringLiteral("SELECT id, name FROM zhangtao ORDER BY id"), {});
}

QList<BookName> BookDirectory::visibleBooks(const QString& userName) const
{
    return bookNames(QStringLiteral("SELECT id, name FROM zhangtao WHERE ") +
                         SqlDialect::permissionContains(QStringLiteral("quanxian")) +
                         QStringLiteral(" ORDER BY id"),
                     {SqlDialect::permissionEntry(userName)});
}

bool BookDirectory::isVisible(int bookId, const QString& userName) const
{
    // The statement yields a row only when the id exists and the permission condition holds, and
    // isValid turns that row into true.
    return m_db
        .scalar(QStringLiteral("SELECT 1 FROM zhangtao WHERE id = ? AND ") +
                    SqlDialect::permissionContains(QStringLiteral("quanxian")),
                {bookId, SqlDialect::permissionEntry(userName)})
        .isValid();
}

QString BookDirectory::bookName(int id) const
{
    return m_db.scalar(QStringLiteral("SELECT name FROM zhangtao WHERE id = ?"), {id}).toString();
}

int BookDirectory::bookId(const QString& name) const
{
    // toInt gives 0 for a value that is not there, which is the header's answer for an unknown
    // name.
    return m_db.scalar(QStringLiteral("SELECT id FROM zhangtao WHERE name = ?"), {name}).toInt();
}
