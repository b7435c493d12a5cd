/*
 * Answers login and account-book questions about users by querying the users and zhangtao tables
 * through Database, with every value bound as a placeholder. Each method runs one query and
 * returns plain values, so no state is kept between calls.
 */
#include "users/UserStore.h"

#include "data/Database.h"
#include "data/Session.h"
#include "data/SqlDialect.h"

#include <QSqlQuery>

UserStore::UserStore(Database& db) : m_db(db) {}

std::optional<UserStore::Identity> UserStore::findUser(const QString& userName,
                                                       const QString& passwordDigest) const
{
    // username is declared COLLATE NOCASE, so the comparison ignores letter case.
    QSqlQuery q = m_db.query(
        QStringLiteral(
            "SELECT username, truename FROM users WHERE username = ? AND psw = ? ORDER BY id LIMIT 1"),
        {userName, passwordDigest});
    // No row means the name or the digest did not match; the two cases are not told apart.
    if (!q.next())
        return std::nullopt;
    return Identity{q.value(0).toString(), q.value(1).toString()};
}

QString UserStore::administratorUserName() const
{
    // scalar yields an invalid QVariant when no row matches, and its toString() is the empty
    // string the header promises.
    return m_db
        .scalar(QStringLiteral("SELECT username FROM users WHERE truename = ? ORDER BY id LIMIT 1"),
                {Session::administratorName()})
        .toString();
}

QStringList UserStore::userNames() const
{
    QStringList names;
    QSqlQuery q = m_db.query(QStringLiteral("SELECT username FROM users ORDER BY id"));
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QStringList UserStore::visibleBookNames(const QString& userName) const
{
    QStringList names;
    // The permission-contains fragment takes the user's bracketed entry as its one bound value, so
    // "bob" matches a quanxian such as "[ann][bob]".
    QSqlQuery q = m_db.query(QStringLiteral("SELECT name FROM zhangtao WHERE %1 ORDER BY id")
                                 .arg(SqlDialect::permissionContains("quanxian")),
                             {SqlDialect::permissionEntry(userName)});
    while (q.next())
        names.append(q.value(0).toString());
    return names;
}

QString UserStore::currentBookName(const QString& userName) const
{
    // The inner join drops a user whose quanxiang names no zhangtao row, so scalar finds nothing
    // and the result is empty.
    return m_db
        .scalar(QStringLiteral("SELECT z.name FROM users u JOIN zhangtao z ON z.id = u.quanxiang"
                               " WHERE u.username = ? ORDER BY u.id LIMIT 1"),
                {userName})
        .toString();
}
