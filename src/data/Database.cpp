/*
 * Opens and guards the program's SQLite connection through Qt's QSQLITE driver, under a connection
 * name unique to each instance. open() inspects the file read-only and refuses foreign, damaged or
 * clashing files, then reopens read-write, backs up and upgrades an older schema, and probes that
 * writes work. query() is the one path for statements; execute(), executeChange() and scalar()
 * build on it and record the engine's text in m_lastError, which a success clears. Reads end with
 * readCompleted(), which passes errors to the handler set by setReadFailureHandler().
 */
#include "data/Database.h"

#include "data/FileInspection.h"
#include "data/Schema.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <sqlite3.h>
#include <unistd.h>

namespace {
// Numbers connections so that every Database, one per thread, gets its own Qt connection name.
QAtomicInt connectionCounter;

// SQLite's primary result codes, which the driver reports as the native error code.
constexpr int sqliteReadOnly = 8;
constexpr int sqliteCantOpen = 14;

// Extended result codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT, 517, gives 5,
// busy.
int primaryCode(const QSqlError& error)
{
    return error.nativeErrorCode().toInt() & 0xff;
}

constexpr int sqliteBusy = 5;
constexpr int sqliteLocked = 6;

// What the user reads: another program holding the write lock beyond the busy timeout is no
// fault of the data, and the action can simply be tried again.
QString describe(const QSqlError& error)
{
    const int code = primaryCode(error);
    if (code == sqliteBusy || code == sqliteLocked)
        return QStringLiteral("数据库正被另一个程序占用，请稍后再试（") + error.text() + QStringLiteral("）");
    return error.text();
}

// The owner's write permission counts also for root, who could write anyway: a file marked
// read-only is left alone.
bool isMarkedWritable(const QFileInfo& info)
{
    // For root isWritable() is true regardless, so owner-write must then also be set: a root-owned
    // file with mode 0444 counts as read-only.
    return info.isWritable() &&
           (info.ownerId() != ::geteuid() || info.permissions().testFlag(QFile::WriteOwner));
}

// In backup/ beside the file, named after the version it holds; an earlier copy is never
// overwritten, and the dated copies' rotation leaves these alone.
QString backupPath(const QString& path, int fileVersion)
{
    // For /data/file60.dat at version 3 this is /data/backup/file60.dat.v3.bak, then
    // file60.dat.v3.2.bak, .v3.3.bak and so on while names are taken.
    const QFileInfo file(path);
    const QString stem = file.absolutePath() + QStringLiteral("/backup/") + file.fileName() +
                         QStringLiteral(".v%1").arg(fileVersion);
    QString candidate = stem + QStringLiteral(".bak");
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral(".%1.bak").arg(n);
    return candidate;
}

// A consistent copy, changes still in the write-ahead log included.
bool copyTo(const QSqlDatabase& db, const QString& target)
{
    QSqlQuery q(db);
    if (!q.prepare(QStringLiteral("VACUUM INTO ?")))
        return false;
    q.addBindValue(target);
    return q.exec();
}
} // namespace

Database::Database()
    : m_connectionName(QStringLiteral("fenwyx-%1").arg(connectionCounter.fetchAndAddRelaxed(1)))
{
}

Database::~Database()
{
    {
        // The inner scope drops the last QSqlDatabase copy before removeDatabase(), which Qt
        // otherwise warns about as a connection still in use.
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

// Always false, so checks end with return fail(...); closing leaves no half-opened connection
// behind a refused file.
bool Database::fail(const QString& message)
{
    m_lastError = message;
    QSqlDatabase::database(m_connectionName, false).close();
    return false;
}

bool Database::open(const QString& path)
{
    const QString where = QDir::toNativeSeparators(path);
    const QFileInfo info(path);
    // SQLite would silently create a missing file.
    if (!info.isFile())
        return fail(QStringLiteral("找不到数据库文件：") + where);
    if (!info.isReadable())
        return fail(QStringLiteral("数据库文件无法读取：") + where);

    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    // Read only until the file has shown to be ours and sound: a refused file stays exactly as it was.
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000;QSQLITE_OPEN_READONLY"));
    if (!db.open())
        return fail(QStringLiteral("不是本程序的数据库：") + where);
    int fileVersion = 0;
    if (const QString problem = FileInspection::problem(db, FileInspection::Depth::Quick, &fileVersion);
        !problem.isEmpty())
        return fail(problem + QStringLiteral("：") + where);
    QStringList clashes;
    // Name clashes only matter when an upgrade will run; they are found before anything is
    // written, so a refused file stays untouched.
    if (fileVersion < Schema::version) {
        QString error;
        if (!Schema::findNameClashes(db, &clashes, &error))
            return fail(QStringLiteral("数据库已损坏：") + where);
        if (!clashes.isEmpty())
            return fail(QStringLiteral("数据库中有只差大小写的重名，无法升级：") + where + QLatin1Char('\n') +
                        clashes.join(QLatin1Char('\n')));
    }
    if (!isMarkedWritable(info))
        return fail(QStringLiteral("数据库文件只读：") + where);

    // Connect options take effect on open, so the connection is closed and opened again without
    // the read-only flag.
    db.close();
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return fail(QStringLiteral("数据库文件只读：") + where);
    if (fileVersion < Schema::version) {
        const QString backup = backupPath(path, fileVersion);
        // The backup precedes the upgrade, so a failed upgrade still leaves the old version's copy
        // in backup/.
        if (!QDir().mkpath(QFileInfo(backup).absolutePath()) || !copyTo(db, backup))
            return fail(QStringLiteral("无法备份数据库文件：") + QDir::toNativeSeparators(backup));
        QString error;
        if (!Schema::upgrade(db, &error))
            return fail(QStringLiteral("数据库升级失败：") + where + QStringLiteral("（") + error +
                        QStringLiteral("）"));
    }
    // A read-only folder only shows when the first write is attempted.
    for (const char* statement :
         {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL", "BEGIN IMMEDIATE", "ROLLBACK"}) {
        // WAL mode creates -wal and -shm files beside the database and BEGIN IMMEDIATE takes the
        // write lock; ROLLBACK releases it without changing anything. A read-only or can't-open
        // code means the folder or file refuses writes.
        QSqlQuery q(db);
        if (q.exec(QString::fromUtf8(statement)))
            continue;
        const int code = primaryCode(q.lastError());
        if (code == sqliteReadOnly || code == sqliteCantOpen)
            return fail(QStringLiteral("数据库文件只读：") + where);
        return fail(QStringLiteral("数据库文件无法打开：") + where + QStringLiteral("（") +
                    q.lastError().text() + QStringLiteral("）"));
    }
    m_lastError.clear();
    return true;
}

bool Database::openAgain(const QString& path)
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!db.open())
        return fail(QStringLiteral("数据库文件无法打开：") + QDir::toNativeSeparators(path));
    m_lastError.clear();
    return true;
}

QSqlDatabase Database::connection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// The driver hands its handle as a QVariant; only a typed sqlite3* is unwrapped, and any other
// driver yields null.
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

// SQLite leaves autocommit mode while a transaction is open, so zero means one is; without a
// handle the answer is true.
bool Database::inTransaction() const
{
    sqlite3* handle = sqliteHandle();
    // Another driver cannot tell; a needless ROLLBACK only fails there.
    return !handle || sqlite3_get_autocommit(handle) == 0;
}

// Forward-only spares Qt caching rows already read. A prepare failure returns the inactive query
// with lastError set, so callers test isActive().
QSqlQuery Database::query(const QString& sql, const QVariantList& values)
{
    QSqlQuery q(connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql)) {
        m_lastError = describe(q.lastError());
        return q;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (q.exec())
        m_lastError.clear();
    else
        m_lastError = describe(q.lastError());
    return q;
}

bool Database::execute(const QString& sql, const QVariantList& values)
{
    return query(sql, values).isActive();
}

// numRowsAffected() of 0, as when another program deleted the row, or -1 when unknown, both count
// as no change.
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

// With no row, readCompleted() tells an empty result, which stays silent, from a failed read,
// which reaches the handler.
QVariant Database::scalar(const QString& sql, const QVariantList& values)
{
    QSqlQuery q = query(sql, values);
    if (q.isActive() && q.next())
        return q.value(0);
    readCompleted(q);
    return {};
}

// When the query carries no error of its own, the text already in m_lastError is what gets
// reported.
bool Database::readCompleted(const QSqlQuery& q)
{
    const QSqlError error = q.lastError();
    if (!error.isValid() && q.isActive())
        return true;
    reportReadFailure(error.isValid() ? describe(error) : m_lastError);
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
