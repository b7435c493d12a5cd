#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// The structure of file60.dat: creates a new, complete file (every table, index and delivered row)
// and brings a file of an older version up to this one. The program itself only opens existing files;
// creation runs from the build.
namespace Schema {

// Version 2 makes user and book names unique regardless of letter case; version 3 delivers the
// setting rows that keep the ledger grid's column layout.
inline constexpr int version = 3;
// Files older than this were never made by this program.
inline constexpr int oldestVersion = 1;

// Initial sign-in of a fresh database, documented in README.md.
inline constexpr const char* initialAdminName = "admin";
inline constexpr const char* initialAdminPassword = "123456";
inline constexpr const char* initialOperationPassword = "123";
inline constexpr const char* defaultUserPassword = "908172";

struct Table
{
    QString name;
    QStringList columns;
};

// Every table the program uses, with its columns, as the definitions create them.
QList<Table> tables();

// False with a reason in error when the file exists already or cannot be written.
bool createDatabase(const QString& path, QString* error);

// What of tables() the open database lacks, as "table" or "table.column"; empty when all is there.
// False with a reason in error when the engine cannot answer.
bool findMissing(const QSqlDatabase& db, QStringList* missing, QString* error);

// Groups of user names and of book names that differ only in letter case, one text per group,
// such as "用户名：ann、Ann". The upgrade to version 2 cannot make these names unique.
bool findNameClashes(const QSqlDatabase& db, QStringList* clashes, QString* error);

// Brings a database of a version from oldestVersion on up to version, in one transaction: on failure
// the file is as before.
bool upgrade(QSqlDatabase& db, QString* error);

} // namespace Schema
