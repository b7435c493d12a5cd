#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>

struct sqlite3;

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
    // A further connection, for another thread, to the file the program's own connection opened
    // (and so found sound and brought up to date): none of open()'s checks, which read the whole
    // file, run again.
    bool openAgain(const QString& path);
    QSqlDatabase connection() const;
    // The SQLite handle under the connection, or null when it runs on another driver.
    sqlite3* sqliteHandle() const;

    // Why the last statement failed; empty after one that worked, so a message never shows a
    // stale text.
    QString lastError() const { return m_lastError; }
    // For failures a store finds itself, such as a record that is gone.
    void setError(const QString& message) { m_lastError = message; }

    // Runs a statement that returns no rows; false (and lastError) when the engine refuses it.
    bool execute(const QString& sql, const QVariantList& values = {});
    // Runs an UPDATE or DELETE meant to change rows. Changing none is a failure too, with
    // whenNoRow as lastError(): the row was deleted or renamed meanwhile.
    bool executeChange(const QString& sql, const QVariantList& values, const QString& whenNoRow);
    // Prepares, binds and runs a statement; the returned query is positioned before the first row.
    // Read its rows with `while (q.next())`, then ask readCompleted(q).
    QSqlQuery query(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or an invalid QVariant when there is none (or the read
    // failed, which the read-failure handler hears).
    QVariant scalar(const QString& sql, const QVariantList& values = {});

    // Whether a read ended after its last row. When an engine error (busy, corrupt, I/O) ended it
    // instead, lastError() holds the engine's text, the read-failure handler hears it, and the
    // answer is false: an error never passes for the end of the data.
    bool readCompleted(const QSqlQuery& q);
    void reportReadFailure(const QString& message);
    // Who tells the user about failed reads; the program shows them in a message box.
    void setReadFailureHandler(std::function<void(const QString&)> handler);

    // Whether a transaction is open on the connection.
    bool inTransaction() const;

private:
    bool fail(const QString& message);

    QString m_connectionName;
    QString m_lastError;
    std::function<void(const QString&)> m_readFailed;
};
