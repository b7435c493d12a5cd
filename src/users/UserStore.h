#pragma once

#include <QString>
#include <QStringList>
#include <optional>

class Database;

// Login and user queries over table users and the account books a user may see.
class UserStore
{
public:
    struct Identity
    {
        QString userName;    // as stored, whatever case was typed
        QString displayName; // truename
    };

    explicit UserStore(Database& db);

    // The user with this name (letter case ignored) and password digest, if any.
    std::optional<Identity> findUser(const QString& userName, const QString& passwordDigest) const;
    // User name of the administrator (display name "管理员"); empty when there is none.
    QString administratorUserName() const;
    // Every user name, in stored order.
    QStringList userNames() const;
    // Names of the account books whose permission string holds the user's entry, the name taken literally.
    QStringList visibleBookNames(const QString& userName) const;
    // Name of the user's current account book; empty when it names no book.
    QString currentBookName(const QString& userName) const;

private:
    Database& m_db;
};
