/*
 * Runs the queries and writes on the users table and keeps the permission strings in zhangtao in
 * step with user names. updateUser, deleteUser and changeAdministrator each open one Transaction,
 * change the users row, then call rewritePermissions to replace or drop the user's entries, and
 * commit only if both steps succeed. checkUser, checkAdministratorName and deleteProblem are the
 * checks the windows run before writing.
 */
#include "users/store/UserStore.h"

#include "data/Database.h"
#include "data/PasswordDigest.h"
#include "data/Session.h"
#include "data/Settings.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "users/store/BookStore.h"
#include "users/store/PermissionString.h"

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
    if (!q.next())
        return std::nullopt;
    return Identity{q.value(0).toString(), q.value(1).toString()};
}

bool UserStore::passwordMatches(const QString& userName, const QString& password) const
{
    // The typed password is digested before the lookup, so only digests are ever compared.
    return findUser(userName, passwordDigest(password)).has_value();
}

QString UserStore::administratorUserName() const
{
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
    m_db.readCompleted(q);
    return names;
}

std::vector<UserStore::User> UserStore::ordinaryUsers() const
{
    std::vector<User> users;
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT id, username, truename FROM users WHERE truename IS NOT ? ORDER BY id"),
        {Session::administratorName()});
    while (q.next())
        users.push_back({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString()});
    m_db.readCompleted(q);
    return users;
}

int UserStore::currentBookId(const QString& userName) const
{
    return m_db
        .scalar(QStringLiteral("SELECT z.id FROM users u JOIN zhangtao z ON z.id = u.quanxiang"
                               " WHERE u.username = ? ORDER BY u.id LIMIT 1"),
                {userName})
        .toInt();
}

qint64 UserStore::userId(const QString& userName) const
{
    return m_db
        .scalar(QStringLiteral("SELECT id FROM users WHERE username = ? ORDER BY id LIMIT 1"), {userName})
        .toLongLong();
}

QString UserStore::userGone()
{
    return QStringLiteral("该用户已被删除");
}

bool UserStore::setCurrentBook(const QString& userName, int bookId)
{
    // The row is found through userId, so an unknown name becomes id 0; userGone is the message
    // given for a write that changes no row.
    return m_db.executeChange(QStringLiteral("UPDATE users SET quanxiang = ? WHERE id = ?"),
                              {bookId, userId(userName)}, userGone());
}

QString UserStore::ownedBookName(const QString& userName) const
{
    const QString entry = SqlDialect::permissionEntry(userName);
    return m_db
        .scalar(QStringLiteral("SELECT name FROM zhangtao WHERE %1 ORDER BY id LIMIT 1")
                    .arg(SqlDialect::permissionStartsWith("quanxian")),
                {entry, entry})
        .toString();
}

QString UserStore::defaultPassword() const
{
    // A Settings over the same database is built on each call.
    return Settings(m_db).value(QStringLiteral("mrMima"));
}

bool UserStore::userNameTaken(const QString& userName, qint64 exceptId) const
{
    return m_db
        .scalar(QStringLiteral("SELECT id FROM users WHERE username = ? AND id <> ? LIMIT 1"),
                {userName, exceptId})
        .isValid();
}

UserStore::NameProblem UserStore::checkUser(qint64 id, const QString& userName,
                                            const QString& displayName) const
{
    // The checks run in a fixed order and only the first failure is reported, so a name that is
    // both empty and taken gives EmptyUserName.
    if (displayName == Session::administratorName())
        return NameProblem::AdministratorDisplayName;
    if (userName.isEmpty())
        return NameProblem::EmptyUserName;
    if (!PermissionString::isUsableUserName(userName))
        return NameProblem::BracketInUserName;
    if (userNameTaken(userName, id))
        return NameProblem::UserNameTaken;
    return NameProblem::None;
}

UserStore::NameProblem UserStore::checkAdministratorName(const QString& userName) const
{
    if (userName.isEmpty())
        return NameProblem::EmptyUserName;
    if (!PermissionString::isUsableUserName(userName))
        return NameProblem::BracketInUserName;
    // The administrator's own row is excluded, so keeping his current name, in any letter case, is
    // not a clash.
    const bool taken =
        m_db.scalar(QStringLiteral("SELECT id FROM users WHERE truename IS NOT ? AND username = ?"
                                   " LIMIT 1"),
                    {Session::administratorName(), userName})
            .isValid();
    return taken ? NameProblem::UserNameTaken : NameProblem::None;
}

bool UserStore::addUser(const QString& userName, const QString& displayName, const QString& password)
{
    // Whichever password is chosen, typed or default, only its digest is stored.
    const QString stored = password.isEmpty() ? defaultPassword() : password;
    return m_db.execute(QStringLiteral("INSERT INTO users(username, truename, psw) VALUES (?, ?, ?)"),
                        {userName, displayName, passwordDigest(stored)});
}

bool UserStore::updateUser(qint64 id, const QString& userName, const QString& displayName,
                           const QString& password)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // The grants follow the name the row holds now, whatever the window remembered.
    const QVariant oldUserName = m_db.scalar(QStringLiteral("SELECT username FROM users WHERE id = ?"), {id});
    // No write has been attempted yet that could set the error, so userGone is set here directly.
    if (!oldUserName.isValid()) {
        m_db.setError(userGone());
        return false;
    }
    const bool updated =
        password.isEmpty()
            ? m_db.executeChange(QStringLiteral("UPDATE users SET username = ?, truename = ? WHERE id = ?"),
                                 {userName, displayName, id}, userGone())
            : m_db.executeChange(
                  QStringLiteral("UPDATE users SET username = ?, truename = ?, psw = ? WHERE id = ?"),
                  {userName, displayName, passwordDigest(password), id}, userGone());
    // The old name finds the entries and the new bracketed entry replaces them. Example: renaming
    // "Bob" to "rob" turns "[ann][bob]" into "[ann][rob]", since A-Z match either case.
    return updated && rewritePermissions(oldUserName.toString(), SqlDialect::permissionEntry(userName)) &&
           transaction.commit();
}

UserStore::DeleteProblem UserStore::deleteProblem(qint64 id, const QString& loggedInUserName) const
{
    // The administrator's row is excluded here, so asking about it gives Missing.
    const QVariant userName =
        m_db.scalar(QStringLiteral("SELECT username FROM users WHERE id = ? AND truename IS NOT ?"),
                    {id, Session::administratorName()});
    if (!userName.isValid())
        return DeleteProblem::Missing;
    // Comparing in SQL applies the username collation, so the logged-in name matches whatever its
    // letter case.
    if (m_db.scalar(QStringLiteral("SELECT id FROM users WHERE id = ? AND username = ?"),
                    {id, loggedInUserName})
            .isValid())
        return DeleteProblem::LoggedIn;
    // Only owning a book blocks deletion; a user merely granted books can still be deleted.
    if (!ownedBookName(userName.toString()).isEmpty())
        return DeleteProblem::OwnsBook;
    return DeleteProblem::None;
}

bool UserStore::deleteUser(qint64 id, const QString& loggedInUserName)
{
    Transaction transaction(m_db);
    // deleteProblem runs inside the transaction, so the checks and the delete see the same rows.
    if (!transaction.isActive() || deleteProblem(id, loggedInUserName) != DeleteProblem::None)
        return false;
    const QString userName =
        m_db.scalar(QStringLiteral("SELECT username FROM users WHERE id = ?"), {id}).toString();
    // The empty replacement drops the entries: deleting bob turns "[ann][bob][cy]" into
    // "[ann][cy]".
    return m_db.executeChange(QStringLiteral("DELETE FROM users WHERE id = ?"), {id}, userGone()) &&
           rewritePermissions(userName, QString()) && transaction.commit();
}

bool UserStore::changeAdministrator(const QString& userName, const QString& password)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    // The id is looked up by the old name before the rename, because the rename changes the name
    // it is found by.
    const QString oldUserName = administratorUserName();
    const qint64 id = userId(oldUserName);
    const bool updated =
        password.isEmpty()
            ? m_db.executeChange(QStringLiteral("UPDATE users SET username = ? WHERE id = ?"), {userName, id},
                                 userGone())
            : m_db.executeChange(QStringLiteral("UPDATE users SET username = ?, psw = ? WHERE id = ?"),
                                 {userName, passwordDigest(password), id}, userGone());
    return updated && rewritePermissions(oldUserName, SqlDialect::permissionEntry(userName)) &&
           transaction.commit();
}

bool UserStore::setPassword(const QString& userName, const QString& password)
{
    // Same lookup by name as setCurrentBook: an unknown name gives id 0, and userGone is the
    // message for a write that changes no row.
    return m_db.executeChange(QStringLiteral("UPDATE users SET psw = ? WHERE id = ?"),
                              {passwordDigest(password), userId(userName)}, userGone());
}

bool UserStore::rewritePermissions(const QString& userName, const QString& replacement)
{
    struct Change
    {
        qint64 id;
        QString permissions;
    };
    std::vector<Change> changes;
    {
        const QString entry = SqlDialect::permissionEntry(userName);
        QSqlQuery q = m_db.query(QStringLiteral("SELECT id, quanxian FROM zhangtao WHERE %1 ORDER BY id")
                                     .arg(SqlDialect::permissionContains("quanxian")),
                                 {entry});
        while (q.next()) {
            // permissionContains can match a bracketed name that is not a whole entry, as in
            // "[a[bob]"; replaceEntry then keeps the string as it was, and the row is written back
            // unchanged.
            changes.push_back({q.value(0).toLongLong(),
                               PermissionString::replaceEntry(q.value(1).toString(), userName, replacement)});
        }
        if (!m_db.readCompleted(q))
            return false;
    }
    for (const Change& change : changes) {
        // The first failed update stops the loop, and the caller then does not commit its
        // transaction.
        if (!m_db.executeChange(QStringLiteral("UPDATE zhangtao SET quanxian = ? WHERE id = ?"),
                                {change.permissions, change.id}, BookStore::bookGone()))
            return false;
    }
    return true;
}
