#pragma once

#include <QHash>
#include <QString>

class Database;

// Rows of table ziduan. Rows are delivered with the database; the program reads and
// updates them but never inserts one, so writing a missing key fails ("找不到设置项：key").
class Settings
{
public:
    explicit Settings(Database& db);

    // The stored text; empty when the row is missing.
    QString value(const QString& key) const;
    // The stored value as a number; 0 when the row is missing or holds no number.
    int number(const QString& key) const;
    // Every key that starts with prefix (a family of check boxes), mapped to whether it is "1".
    QHash<QString, bool> flags(const QString& prefix) const;

    bool setValue(const QString& key, const QString& value);
    bool setFlag(const QString& key, bool on);

private:
    Database& m_db;
};
