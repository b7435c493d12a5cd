/*
 * Makes and restores copies of the open database through SQLite's online backup API on the handle
 * Database exposes. copyTo() copies pages into a .part file and renames it into place; makeDated()
 * puts such a copy under a timestamped name in backup/ and prunes the oldest via copiesOf(), whose
 * name pattern dailyCopyDue() also reads. checkCandidate() inspects a file on a separate read-only
 * connection before restoreFrom() copies its pages over the live database.
 */
#include "data/DatabaseBackup.h"

#include "data/Clock.h"
#include "data/Database.h"
#include "data/FileInspection.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <sqlite3.h>

namespace {

QAtomicInt checkCounter;

// Group 1 is the day and group 2 the time; the optional -n suffix comes from datedPath().
const QString datedPattern = QStringLiteral("^file60-(\\d{8})-(\\d{6})(-\\d+)?\\.dat$");

// sqlite3_errmsg needs a connection; without one only sqlite3_errstr's generic text for the code
// is available.
QString engineText(sqlite3* handle, int code)
{
    return handle ? QString::fromUtf8(sqlite3_errmsg(handle)) : QString::fromUtf8(sqlite3_errstr(code));
}

// Copies every page of source's main database into target's, as one step for target.
bool copyPages(sqlite3* target, sqlite3* source, QString* error)
{
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup) {
        *error = engineText(target, SQLITE_ERROR);
        return false;
    }
    int code = SQLITE_OK;
    // A writer of another program may hold the lock for a moment: wait for it as the connection's
    // busy timeout would, a little at a time.
    for (int waited = 0; (code = sqlite3_backup_step(backup, -1)) != SQLITE_DONE; waited += 50) {
        // Busy or locked is retried every 50 ms up to 5000 ms, matching the connection's busy
        // timeout; any other code stops the loop.
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || waited >= 5000)
            break;
        sqlite3_sleep(50);
    }
    // finish must always run to free the backup object, and it can report an error of its own that
    // step did not.
    const int finish = sqlite3_backup_finish(backup);
    if (code == SQLITE_DONE && finish == SQLITE_OK)
        return true;
    *error = engineText(target, code != SQLITE_DONE ? code : finish);
    return false;
}

} // namespace

DatabaseBackup::DatabaseBackup(Database& db, const Clock& clock) : m_db(db), m_clock(clock) {}

QString DatabaseBackup::folderOf(const QString& databasePath)
{
    return QFileInfo(databasePath).absolutePath() + QStringLiteral("/backup/");
}

QStringList DatabaseBackup::copiesOf(const QString& databasePath)
{
    static const QRegularExpression dated(datedPattern);
    QStringList copies;
    const QDir folder(folderOf(databasePath));
    // Names sort by the time they carry; the newest comes first.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name | QDir::Reversed)) {
        // Other files in backup/, such as the upgrade copies ending in .bak, are skipped.
        if (dated.match(name).hasMatch())
            copies.append(folder.filePath(name));
    }
    return copies;
}

QString DatabaseBackup::databasePath() const
{
    return m_db.connection().databaseName();
}

QString DatabaseBackup::folder() const
{
    return folderOf(databasePath());
}

// A name already taken gets -2, -3 and so on before .dat.
QString DatabaseBackup::datedPath() const
{
    const QString stem =
        folder() + QStringLiteral("file60-") + m_clock.now().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString candidate = stem + QStringLiteral(".dat");
    // Two copies within one second keep apart.
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-%1.dat").arg(n);
    return candidate;
}

bool DatabaseBackup::copyTo(const QString& path, QString* error)
{
    sqlite3* source = m_db.sqliteHandle();
    if (!source) {
        *error = QStringLiteral("数据库没有打开");
        return false;
    }
    const QString partial = path + QStringLiteral(".part");
    // A .part left by an earlier failed copy is cleared first, so the backup starts from an empty
    // file.
    QFile::remove(partial);
    sqlite3* target = nullptr;
    const int opened = sqlite3_open_v2(QFile::encodeName(partial).constData(), &target,
                                       SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    bool copied = opened == SQLITE_OK && copyPages(target, source, error);
    if (opened != SQLITE_OK)
        *error = engineText(target, opened);
    // The copy carries the write-ahead-log mode of the original; as a file that stands alone it
    // does better without, so that reading it never leaves -wal and -shm files beside it.
    if (copied &&
        sqlite3_exec(target, "PRAGMA journal_mode=DELETE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        *error = engineText(target, SQLITE_ERROR);
        copied = false;
    }
    // The target is closed before the rename, and an old file at path is removed first because
    // QFile::rename() does not overwrite.
    sqlite3_close(target);
    if (copied && QFileInfo::exists(path) && !QFile::remove(path)) {
        *error = QStringLiteral("无法替换文件：") + QDir::toNativeSeparators(path);
        copied = false;
    }
    if (copied && !QFile::rename(partial, path)) {
        *error = QStringLiteral("无法写入文件：") + QDir::toNativeSeparators(path);
        copied = false;
    }
    // On any failure the partial file is removed, so no half copy remains as .part.
    if (!copied)
        QFile::remove(partial);
    return copied;
}

QString DatabaseBackup::makeDated(QString* error)
{
    if (!QDir().mkpath(folder())) {
        *error = QStringLiteral("无法建立备份文件夹：") + QDir::toNativeSeparators(folder());
        return {};
    }
    const QString path = datedPath();
    if (!copyTo(path, error))
        return {};
    const QStringList copies = copiesOf(databasePath());
    // Indices from kept on are the oldest: with 12 copies, entries 10 and 11 are removed.
    for (qsizetype i = kept; i < copies.size(); ++i)
        QFile::remove(copies[i]);
    return path;
}

bool DatabaseBackup::dailyCopyDue() const
{
    const QStringList copies = copiesOf(databasePath());
    if (copies.isEmpty())
        return true;
    static const QRegularExpression dated(datedPattern);
    // The day captured from the first listed name is compared with today's yyyyMMdd; a different
    // day means a copy is due.
    const QString newestDay = dated.match(QFileInfo(copies.first()).fileName()).captured(1);
    return newestDay != m_clock.today().toString(QStringLiteral("yyyyMMdd"));
}

QString DatabaseBackup::checkCandidate(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return QStringLiteral("找不到文件：") + QDir::toNativeSeparators(path);
    // A separate connection keeps the inspection off the live database; the inner scope drops it
    // before removeDatabase().
    const QString name = QStringLiteral("fenwyx-check-%1").arg(checkCounter.fetchAndAddRelaxed(1));
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        int version = 0;
        // Uses the full integrity check, as this file may replace all the data.
        problem = db.open() ? FileInspection::problem(db, FileInspection::Depth::Full, &version)
                            : QStringLiteral("不是本程序的数据库");
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

bool DatabaseBackup::restoreFrom(const QString& path, QString* error)
{
    // The live connection is the backup target, so copyPages() replaces its content in one step
    // and waits out another program's lock.
    sqlite3* target = m_db.sqliteHandle();
    if (!target) {
        *error = QStringLiteral("数据库没有打开");
        return false;
    }
    sqlite3* source = nullptr;
    const int opened =
        sqlite3_open_v2(QFile::encodeName(path).constData(), &source, SQLITE_OPEN_READONLY, nullptr);
    const bool restored = opened == SQLITE_OK && copyPages(target, source, error);
    if (opened != SQLITE_OK)
        *error = engineText(source, opened);
    sqlite3_close(source);
    return restored;
}
