/*
 * Tests DatabaseBackup: dated copies into a backup folder named from a SettableClock, pruning to
 * DatabaseBackup::kept, copying to a chosen path, checking a candidate file, and restoring into
 * the open connection. The helpers write raw bytes, overwrite pages, and open a file through a
 * separate Database to list its zhangtao names. Each copy is thus judged as another program
 * opening the file would see it.
 */
#include "DatabaseFile.h"
#include "TestDatabase.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace {

// True only when the file opened and every byte was written; an existing file is truncated first.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(content) == content.size();
}

// Overwrites every page after the first (the schema) with noise: the tables are there, their rows are not.
bool damagePages(const QString& path)
{
    QByteArray content = DatabaseFile::contents(path);
    // Assumes 4096-byte pages and needs at least three, so pages beyond the schema exist. A
    // smaller file returns false and the test fails instead of checking an intact file.
    if (content.size() < 3 * 4096)
        return false;
    for (qsizetype i = 4096; i < content.size(); ++i)
        content[i] = char(i * 7 % 251);
    return writeFile(path, content);
}

// copiesOf returns full paths; only the file names are compared, because the folder differs per
// run.
QStringList names(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(QFileInfo(path).fileName());
    return result;
}

// On open failure this returns a one-element list holding the error, so the comparison output
// shows why.
QStringList bookNames(const QString& path)
{
    Database other;
    if (!other.open(path))
        return {QStringLiteral("cannot open: ") + other.lastError()};
    QStringList result;
    QSqlQuery q = other.query(QStringLiteral("SELECT name FROM zhangtao ORDER BY id"));
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

} // namespace

class TestDatabaseBackup : public QObject
{
    Q_OBJECT

private slots:
    void copyHoldsWhatTheRunningProgramCommitted()
    {
        TestDatabase t;
        t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(7, 45, 12)));
        DatabaseBackup backup(t.db(), clock);
        QString error;
        // The copy is named from the clock's date and time, and is placed in the backup subfolder
        // of the database folder.
        const QString path = backup.makeDated(&error);
        QCOMPARE(error, QString());
        QCOMPARE(path, t.folder() + QStringLiteral("backup/file60-20261213-074512.dat"));
        // Written while the connection stays open with its write-ahead log: the copy stands alone.
        t.addBook(QStringLiteral("后来"), QStringLiteral("[admin]"));
        // An empty string from checkCandidate means the file is accepted.
        QCOMPARE(DatabaseBackup::checkCandidate(path), QString());
        // A file that stands alone: checking it leaves no -wal or -shm beside it.
        QCOMPARE(QDir(backup.folder()).entryList(QDir::Files), QStringList{"file60-20261213-074512.dat"});
        QCOMPARE(bookNames(path), QStringList{QStringLiteral("家庭")});
    }

    void keepsTheNewestTenAndKnowsWhenTodaysIsMade()
    {
        TestDatabase t;
        SettableClock clock(QDateTime(QDate(2026, 12, 1), QTime(8, 0)));
        DatabaseBackup backup(t.db(), clock);
        // Due before any copy exists; after each day's copy it is no longer due.
        QVERIFY(backup.dailyCopyDue());
        QString error;
        for (int day = 1; day <= 12; ++day) {
            clock.set(QDateTime(QDate(2026, 12, day), QTime(8, 0)));
            QVERIFY2(!backup.makeDated(&error).isEmpty(), qPrintable(error));
            QVERIFY(!backup.dailyCopyDue());
        }
        // Twice within one second, the second copy gets its own name.
        QVERIFY(!backup.makeDated(&error).isEmpty());
        const QStringList copies = DatabaseBackup::copiesOf(t.path());
        // Thirteen copies were made, and pruning leaves kept of them.
        QCOMPARE(copies.size(), DatabaseBackup::kept);
        QCOMPARE(names(copies).first(), QStringLiteral("file60-20261212-080000.dat"));
        QVERIFY(names(copies).contains(QStringLiteral("file60-20261212-080000-2.dat")));
        // Copies are listed newest first, and the oldest one kept is day 4's.
        QCOMPARE(names(copies).last(), QStringLiteral("file60-20261204-080000.dat"));
        // Due depends on the calendar day, not elapsed time: the last copy was at 8:00 on day 12,
        // yet one second after midnight, sixteen hours later, a copy is due.
        clock.set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 1)));
        QVERIFY(backup.dailyCopyDue());
    }

    void otherFilesInTheBackupFolderAreLeftAlone()
    {
        TestDatabase t;
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DatabaseBackup backup(t.db(), clock);
        QVERIFY(QDir().mkpath(backup.folder()));
        // A .dat file that does not follow the dated naming pattern.
        const QString mine = backup.folder() + QStringLiteral("我的备份.dat");
        QVERIFY(QFile(mine).open(QIODevice::WriteOnly));
        QString error;
        // kept + 2 copies in consecutive seconds force pruning, which must skip the foreign file.
        for (int second = 0; second < DatabaseBackup::kept + 2; ++second) {
            clock.set(QDateTime(QDate(2026, 12, 13), QTime(9, 0, second)));
            QVERIFY(!backup.makeDated(&error).isEmpty());
        }
        QVERIFY(QFileInfo::exists(mine));
        QCOMPARE(DatabaseBackup::copiesOf(t.path()).size(), DatabaseBackup::kept);
    }

    void copyToReplacesAFileOnlyWhenComplete()
    {
        TestDatabase t;
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DatabaseBackup backup(t.db(), clock);
        // The name contains a blank and brackets; it replaces an existing file that is not a
        // database.
        const QString target = t.folder() + QStringLiteral("拷贝 [1].dat");
        QVERIFY(writeFile(target, "old text, not a database"));
        QString error;
        QVERIFY2(backup.copyTo(target, &error), qPrintable(error));
        QCOMPARE(DatabaseBackup::checkCandidate(target), QString());

        // With the folder missing, copyTo fails, sets the error, and leaves no partial file at the
        // target.
        const QString unwritable = t.folder() + QStringLiteral("no such folder/copy.dat");
        QVERIFY(!backup.copyTo(unwritable, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(unwritable));
    }

    void checkCandidate_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("problem");
        QTest::newRow("text file") << QByteArray("hello") << QStringLiteral("不是本程序的数据库");
        // An empty file gets the same message as a text file.
        QTest::newRow("empty file") << QByteArray() << QStringLiteral("不是本程序的数据库");
    }

    void checkCandidate()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, problem);
        TestDatabase t;
        const QString path = t.folder() + QStringLiteral("candidate.dat");
        QVERIFY(writeFile(path, content));
        QCOMPARE(DatabaseBackup::checkCandidate(path), problem);
    }

    void checkCandidateOfDamagedNewerAndForeignDatabases()
    {
        TestDatabase t;
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DatabaseBackup backup(t.db(), clock);
        // The missing-file message shows the path with native separators.
        QCOMPARE(DatabaseBackup::checkCandidate(t.folder() + QStringLiteral("missing.dat")),
                 QStringLiteral("找不到文件：") +
                     QDir::toNativeSeparators(t.folder() + QStringLiteral("missing.dat")));

        const QString newer = t.folder() + QStringLiteral("newer.dat");
        QString error;
        QVERIFY(backup.copyTo(newer, &error));
        // A user_version above Schema::version is reported as a database made by a newer version.
        QVERIFY(DatabaseFile::change(newer,
                                     {QStringLiteral("PRAGMA user_version = %1").arg(Schema::version + 1)}));
        QCOMPARE(DatabaseBackup::checkCandidate(newer), QStringLiteral("数据库由较新版本创建"));

        const QString foreign = t.folder() + QStringLiteral("foreign.dat");
        // A database file holding only a notes table is reported the same way as a text file.
        QVERIFY(DatabaseFile::change(foreign, {QStringLiteral("CREATE TABLE notes(text TEXT)")}));
        QCOMPARE(DatabaseBackup::checkCandidate(foreign), QStringLiteral("不是本程序的数据库"));

        const QString damaged = t.folder() + QStringLiteral("damaged.dat");
        QVERIFY(backup.copyTo(damaged, &error));
        // Header and schema are intact but the row pages are noise, which gives the damaged
        // message rather than the not-ours one.
        QVERIFY(damagePages(damaged));
        QCOMPARE(DatabaseBackup::checkCandidate(damaged), QStringLiteral("数据库已损坏"));
    }

    void restoreReplacesTheWholeContentOfTheOpenDatabase()
    {
        TestDatabase t;
        t.addBook(QStringLiteral("早先"), QStringLiteral("[admin]"));
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DatabaseBackup backup(t.db(), clock);
        QString error;
        // The copy is made while only 早先 exists; the next two steps add 后来 and delete 早先.
        const QString copy = backup.makeDated(&error);
        QVERIFY(!copy.isEmpty());
        t.addBook(QStringLiteral("后来"), QStringLiteral("[admin]"));
        t.db().execute(QStringLiteral("DELETE FROM zhangtao WHERE name = ?"), {QStringLiteral("早先")});

        QVERIFY2(backup.restoreFrom(copy, &error), qPrintable(error));
        // The open connection sees the restored rows with no reopen, and the integrity check below
        // passes.
        QCOMPARE(t.column(QStringLiteral("SELECT name FROM zhangtao ORDER BY id")),
                 QStringList{QStringLiteral("早先")});
        // Another program opening the file sees the restored content too.
        QCOMPARE(bookNames(t.path()), QStringList{QStringLiteral("早先")});
        QCOMPARE(t.column(QStringLiteral("PRAGMA integrity_check")), QStringList{QStringLiteral("ok")});
    }

    void failedRestoreLeavesTheDatabaseAsItWas()
    {
        TestDatabase t;
        t.addBook(QStringLiteral("留下"), QStringLiteral("[admin]"));
        SettableClock clock(QDateTime(QDate(2026, 12, 13), QTime(9, 0)));
        DatabaseBackup backup(t.db(), clock);
        const QString notDatabase = t.folder() + QStringLiteral("not.dat");
        // 8192 bytes of x fill two pages but form no database, so restoreFrom must fail.
        QVERIFY(writeFile(notDatabase, QByteArray(8192, 'x')));
        QString error;
        QVERIFY(!backup.restoreFrom(notDatabase, &error));
        QVERIFY(!error.isEmpty());
        // After the refused restore, the original row is still there.
        QCOMPARE(t.column(QStringLiteral("SELECT name FROM zhangtao")), QStringList{QStringLiteral("留下")});
    }
};

QTEST_GUILESS_MAIN(TestDatabaseBackup)
#include "tst_database_backup.moc"
