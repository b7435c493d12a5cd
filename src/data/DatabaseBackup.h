#pragma once

#include <QString>
#include <QStringList>

class Clock;
class Database;

// Consistent copies of the open database through SQLite's online backup (changes still in the
// write-ahead log included, while the program keeps running), the dated ones in the folder
// backup/ beside the database, and the way back from such a copy.
class DatabaseBackup
{
public:
    // How many dated copies backup/ keeps; older ones are removed after a new one is made.
    static constexpr int kept = 10;

    DatabaseBackup(Database& db, const Clock& clock);

    // backup/ beside the given database file, ending with a slash.
    static QString folderOf(const QString& databasePath);
    // The dated copies beside the given database, newest first.
    static QStringList copiesOf(const QString& databasePath);

    QString folder() const;
    // The name a dated copy made now gets: file60-20261213-074512.dat.
    QString datedPath() const;

    // Writes a copy of the open database to path (replacing a file there only once the copy is
    // complete). On failure false and *error says why; nothing is left at path.
    bool copyTo(const QString& path, QString* error);
    // A dated copy in backup/, then the oldest beyond `kept` removed; its path, or empty with *error.
    QString makeDated(QString* error);
    // True when backup/ holds no copy made today.
    bool dailyCopyDue() const;

    // Why the file cannot replace the database (not ours, damaged, newer than this program), or
    // empty when it can.
    static QString checkCandidate(const QString& path);
    // Replaces the whole content of the open database by the file's, in one step: on failure
    // the database is unchanged. Check the file with checkCandidate first.
    bool restoreFrom(const QString& path, QString* error);

private:
    QString databasePath() const;

    Database& m_db;
    const Clock& m_clock;
};
