#pragma once

#include <QSqlDatabase>
#include <QString>

// Whether a database file is one the program can use: the checks of opening at start and of
// choosing a backup to restore, in one place.
namespace FileInspection {

enum class Depth
{
    // PRAGMA quick_check: fast enough for every start.
    Quick,
    // PRAGMA integrity_check: for a file about to replace the data.
    Full,
};

// Why the database, opened read-only, is not usable ("不是本程序的数据库", "数据库已损坏",
// "数据库由较新版本创建"), or empty; *version gets its schema version.
QString problem(const QSqlDatabase& db, Depth depth, int* version);

} // namespace FileInspection
