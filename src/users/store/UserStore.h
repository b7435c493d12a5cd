#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// Users, their passwords and the rules on them: login queries, the administrator's row, ordinary
// users added, changed and deleted, and the account-book grants that follow a user's name.
class UserStore
{
public:
    struct Identity
    {
        QString userName;    // as stored, whatever case was typed
        QString displayName; // truename
    };

    struct User
    {
        qint64 id = 0;
        QString userName;
        QString displayName;
    };

    // Why a user's names cannot be saved; the windows tell the user in their own words.
    enum class NameProblem
    {
        None,
        AdministratorDisplayName,
        EmptyUserName,
        BracketInUserName,
        UserNameTaken
    };

    // Why a user cannot be deleted.
    enum class DeleteProblem
    {
        None,
        Missing,
        LoggedIn,
        OwnsBook
    };

    explicit UserStore(Database& db);

    // The user with this name (letter case ignored) and password digest, if any.
    std::optional<Identity> findUser(const QString& userName, const QString& passwordDigest) const;
    // True when the password (trimmed) is the stored one of the user.
    bool passwordMatches(const QString& userName, const QString& password) const;
    // User name of the administrator (display name "管理员"); empty when there is none.
    QString administratorUserName() const;
    // Every user name, in stored order.
    QStringList userNames() const;
    // Every user but the administrator, in stored order.
    std::vector<User> ordinaryUsers() const;
    // The user's current account book; 0 when it names no book.
    int currentBookId(const QString& userName) const;
    // Makes the book the user's current one.
    bool setCurrentBook(const QString& userName, int bookId);
    // The row of the user with this name (letter case ignored); 0 when there is none.
    qint64 userId(const QString& userName) const;
    // Why a write to a user's row failed when the row is gone.
    static QString userGone();
    // Name of the first account book the user owns (his entry comes first); empty when none.
    QString ownedBookName(const QString& userName) const;

    // The password of a user saved without one: setting mrMima.
    QString defaultPassword() const;

    // Names of a new user (id 0) or of the user with this id, checked in the order the windows ask.
    NameProblem checkUser(qint64 id, const QString& userName, const QString& displayName) const;
    // The administrator's new user name, checked against the ordinary users.
    NameProblem checkAdministratorName(const QString& userName) const;

    // Adds a user; an empty password gives the default password.
    bool addUser(const QString& userName, const QString& displayName, const QString& password);
    // Changes a user's names and, unless password is empty, the password; the user's entries in
    // every permission string follow the new name.
    bool updateUser(qint64 id, const QString& userName, const QString& displayName, const QString& password);
    // The user with this id can be deleted unless he is the one logged in, the administrator, or the
    // owner of an account book.
    DeleteProblem deleteProblem(qint64 id, const QString& loggedInUserName) const;
    // Deletes the user and removes his grants; false, with nothing changed, when deleteProblem()
    // names a problem or the database refuses.
    bool deleteUser(qint64 id, const QString& loggedInUserName);
    // Renames the administrator, his entries in the permission strings with him, and unless password
    // is empty sets his password.
    bool changeAdministrator(const QString& userName, const QString& password);
    bool setPassword(const QString& userName, const QString& password);

private:
    bool userNameTaken(const QString& userName, qint64 exceptId) const;
    bool rewritePermissions(const QString& userName, const QString& replacement);

    Database& m_db;
};
