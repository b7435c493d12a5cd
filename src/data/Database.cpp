#include "data/Database.h"

#include "data/Schema.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>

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
    if (!execute(QStringLiteral("PRAGMA journal_mode=WAL")) || !execute(QStringLiteral("PRAGMA synchronous=NORMAL")))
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
    if (!q.exec())
        m_lastError = q.lastError().text();
    return q;
}

bool Database::execute(const QString& sql, const QVariantList& values)
{
    return query(sql, values).isActive();
}

QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = query(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    return {};
}

QString Database::bookIdByName(const QString& name)
{
    const QVariant id = scalar(QStringLiteral("SELECT id FROM zhangtao WHERE name = ?"), {name});
    return id.isValid() ? QString::number(id.toLongLong()) : QStringLiteral("0");
}
