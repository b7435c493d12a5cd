#include "data/Database.h"

#include "data/Schema.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>

namespace {
QAtomicInt connectionCounter;
}

Database::Database()
    : m_connectionName(QStringLiteral("fenwyx-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::fail(const QString& message)
{
    m_lastError = message;
    QSqlDatabase::database(m_connectionName, false).close();
    return false;
}

bool Database::open(const QString& path)
{
    const QFileInfo info(path);
    // SQLite would silently create a missing file; an empty one would read as a database without tables.
    if (!info.isFile())
        return fail(QStringLiteral("database file not found: %1").arg(path));
    if (!info.isReadable() || !info.isWritable())
        return fail(QStringLiteral("database file is not readable and writable: %1").arg(path));

    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return fail(db.lastError().text());

    const QVariant version = scalar(QStringLiteral("PRAGMA user_version"));
    if (!version.isValid())
        return fail(m_lastError);
    if (version.toInt() != Schema::version)
        return fail(QStringLiteral("unexpected schema version %1 in %2").arg(version.toInt()).arg(path));
    if (!execute(QStringLiteral("PRAGMA journal_mode=WAL")) ||
        !execute(QStringLiteral("PRAGMA synchronous=NORMAL")))
        return fail(m_lastError);
    // A read-only directory or file only shows when the first write is attempted.
    if (!execute(QStringLiteral("BEGIN IMMEDIATE")) || !execute(QStringLiteral("ROLLBACK")))
        return fail(m_lastError);
    m_lastError.clear();
    return true;
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

sqlite3* Database::sqliteHandle() const
{
    const QSqlDatabase db = connection();
    if (!db.isOpen())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

bool Database::inTransaction() const
{
    sqlite3* handle = sqliteHandle();
    // Another driver cannot tell; a needless ROLLBACK only fails there.
    return !handle || sqlite3_get_autocommit(handle) == 0;
}

QSqlQuery Database::query(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_lastError = q.lastError().text();
        return q;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec())
        m_lastError.clear();
    else
        m_lastError = q.lastError().text();
    return q;
}

bool Database::execute(const QString& sql, const QVariantList& values)
{
    return query(sql, values).isActive();
}

bool Database::executeChange(const QString& sql, const QVariantList& values, const QString& whenNoRow)
{
    const QSqlQuery q = query(sql, values);
    if (!q.isActive())
        return false;
    if (q.numRowsAffected() > 0)
        return true;
    m_lastError = whenNoRow;
    return false;
}

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = query(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    readCompleted(q);
    return {};
}

bool Database::readCompleted(const QSqlQuery& q)
{
    const QSqlError error = q.lastError();
    if (!error.isValid() && q.isActive())
        return true;
    reportReadFailure(error.isValid() ? error.text() : m_lastError);
    return false;
}

void Database::reportReadFailure(const QString& message)
{
    m_lastError = message;
    if (m_readFailed)
        m_readFailed(message);
}

void Database::setReadFailureHandler(std::function<void(const QString&)> handler)
{
    m_readFailed = std::move(handler);
}
