#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

// The program's one connection to file60.dat. Opening never creates a file:
// a missing, unreadable or foreign file is reported and the caller ends the program.
class Database
{
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    bool open(const QString& path);
    QString lastError() const { return m_lastError; }
    QSqlDatabase connection() const;

    // Runs a statement that returns no rows; false (and lastError) when the engine refuses it.
    bool execute(const QString& sql, const QVariantList& values = {});
    // Prepares, binds and runs a statement; the returned query is positioned before the first row.
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant when there is none.
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Id of the account book with this name as decimal text, "0" when none has it.
    QString bookIdByName(const QString& name);

private:
    bool fail(const QString& message);

    QString m_connectionName;
    QString m_lastError;
};
