/*
 * Defines the database layout once and uses it three ways: to create a new SQLite file, to list
 * the tables and columns an existing file must have, and to bring an older file to the current
 * user_version. createDatabase opens a connection of its own under a unique name and fills all
 * tables, indexes, the first user, settings and contact field names in one transaction, then turns
 * on WAL; any failure deletes the file. upgrade runs in a BEGIN IMMEDIATE transaction, applying
 * each version step the file's user_version lacks, and rolls back on failure. Every statement that
 * changes the file goes through run, which writes the error text on failure.
 */
#include "data/Schema.h"

#include "data/PasswordDigest.h"

#include <QFileInfo>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>
#include <vector>

namespace Schema {
namespace {

// A column's name and its SQL type text, which may carry a collation or a default.
struct ColumnDefinition
{
    const char* name;
    const char* type;
};

// A table's name and its columns in creation order.
struct TableDefinition
{
    const char* name;
    std::vector<ColumnDefinition> columns;
};

// One list gives both the CREATE statements and the check of an existing file, so they cannot differ.
const std::vector<TableDefinition>& tableDefinitions()
{
    // Built on the first call; the static local makes later calls return the same list.
    static const std::vector<TableDefinition> definitions = [] {
        // Every id column uses this; AUTOINCREMENT keeps SQLite from reusing the id of a deleted
        // row.
        const char* const key = "INTEGER PRIMARY KEY AUTOINCREMENT";
        // Text compared without regard to letter case; SQLite's NOCASE folds only ASCII letters.
        const char* const text = "TEXT COLLATE NOCASE";
        std::vector<ColumnDefinition> contactColumns{{"id", key}, {"leibie", "INTEGER"}};
        static const char* const contactFields[] = {"field1",  "field2",  "field3",  "field4",  "field5",
                                                    "field6",  "field7",  "field8",  "field9",  "field10",
                                                    "field11", "field12", "field13", "field14", "field15"};
        for (const char* field : contactFields)
            contactColumns.push_back({field, text});
        // txl thus has id, leibie, field1 to field15, then vorder: 18 columns in that order.
        contactColumns.push_back({"vorder", "INTEGER"});
        return std::vector<TableDefinition>{
            {"shouzhi",
             {{"id", key},
              {"szflag", text},
              {"datee", "TEXT"},
              {"people", text},
              {"fangshi", text},
              {"leibie", text},
              {"xiang", text},
              {"jine", "REAL"},
              {"shuliang", "REAL"},
              {"beizhu", text},
              {"zhangtao", "INTEGER"},
              {"zjia", "REAL"}}},
            {"users",
             {{"id", key},
              {"username", text},
              {"truename", text},
              {"psw", "TEXT"},
              {"quanxiang", "INTEGER"},
              {"field1", "TEXT"}}},
            {"zhangtao",
             {{"id", key}, {"name", text}, {"quanxian", "TEXT"}, {"field1", "TEXT"}, {"dangqian", "TEXT"}}},
            {"leibie", {{"id", key}, {"level1", text}, {"level2", text}, {"zhangtao", "INTEGER"}}},
            {"ziduan", {{"ziduan", text}, {"neirong", "TEXT"}}},
            {"temp",
             {{"id", key},
              {"str1", text},
              {"str2", text},
              {"str3", "REAL"},
              {"str4", "REAL"},
              {"str5", "REAL"},
              {"str6", "REAL"}}},
            {"tixing",
             {{"id", key},
              {"datee", "TEXT"},
              {"shengyin", "TEXT"},
              {"neirong", "TEXT"},
              {"chongfu", "INTEGER"},
              {"flag", "INTEGER DEFAULT 0"},
              {"lastt", "TEXT"}}},
            {"txl", contactColumns},
            {"txl_leibie", {{"id", key}, {"name", text}}},
            {"txl_zd",
             {{"vField", "INTEGER"}, {"vName", "TEXT"}, {"vDisplay", "INTEGER"}, {"vSize", "REAL"}}},
            {"files",
             {{"datee", "TEXT"}, {"timee", "TEXT"}, {"title", text}, {"fn", "TEXT"}, {"wenjianjia", text}}},
            {"files_leibie", {{"id", key}, {"wenjianjia", text}}},
            {"yusuanbiao",
             {{"id", key},
              {"zhangtao", "INTEGER"},
              {"people", text},
              {"szflag", text},
              {"leibie", text},
              {"xiangmu", text},
              {"iyear", "INTEGER"},
              {"imonth", "INTEGER"},
              {"ysjine", "REAL"},
              {"fangshi", text}}},
        };
    }();
    return definitions;
}

// Joins each column as "name type": leibie gives CREATE TABLE leibie (id INTEGER PRIMARY KEY
// AUTOINCREMENT, level1 TEXT COLLATE NOCASE, level2 TEXT COLLATE NOCASE, zhangtao INTEGER).
QString createStatement(const TableDefinition& table)
{
    QStringList columns;
    for (const ColumnDefinition& column : table.columns)
        columns.append(QString::fromUtf8(column.name) + QLatin1Char(' ') + QString::fromUtf8(column.type));
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(QString::fromUtf8(table.name), columns.join(QStringLiteral(", ")));
}

// Names are unique regardless of letter case (version 2); the unique indexes also serve the lookups.
const char* const uniqueNameIndexes[] = {
    "CREATE UNIQUE INDEX users_username ON users(username COLLATE NOCASE)",
    "CREATE UNIQUE INDEX zhangtao_name ON zhangtao(name COLLATE NOCASE)",
};

// Indexes a new file gets besides the unique name indexes; the two UNIQUE ones make ziduan keys
// and txl_zd fields unique, and upgrade does not add them.
const char* const indexStatements[] = {
    "CREATE INDEX shouzhi_book_date ON shouzhi(zhangtao, datee)",
    "CREATE INDEX leibie_book_list ON leibie(zhangtao, level1)",
    "CREATE INDEX yusuanbiao_book_month ON yusuanbiao(zhangtao, iyear, imonth)",
    "CREATE INDEX files_fn ON files(fn)",
    "CREATE INDEX txl_category ON txl(leibie)",
    "CREATE UNIQUE INDEX ziduan_key ON ziduan(ziduan)",
    "CREATE UNIQUE INDEX txl_zd_field ON txl_zd(vField)",
};

// Version 1 had plain indexes of the same names.
const char* const upgradeToVersion2[] = {
    "DROP INDEX IF EXISTS users_username",
    "DROP INDEX IF EXISTS zhangtao_name",
};

// One key and value for the ziduan table.
struct SettingRow
{
    QString key;
    QString value;
};

// Rows delivered since version 3; an older file gets them on upgrade. Empty: the grid's own layout.
QList<SettingRow> settingsAddedInVersion3()
{
    // QString() is null, and the Qt driver binds a null text as NULL, so the row stores NULL, not
    // an empty text.
    return {{QStringLiteral("ledgerColumns"), QString()}};
}

// Default settings for a new file, in insertion order; the version 3 rows are appended too, so a
// new file holds the rows upgrade adds to an older one.
QList<SettingRow> initialSettings()
{
    QList<SettingRow> rows;
    for (int n = 1; n <= 5; ++n)
        rows.append({QStringLiteral("form3CheckBox%1").arg(n), QStringLiteral("0")});
    // Numbers follow the listed order, not ascending: form2CheckBox1, form2CheckBox7,
    // form2CheckBox2 and so on.
    for (int n : {1, 7, 2, 3, 4, 11, 5, 8, 9})
        rows.append({QStringLiteral("form2CheckBox%1").arg(n), QStringLiteral("0")});
    for (int n : {8, 9})
        rows.append({QStringLiteral("form19CheckBox%1").arg(n), QStringLiteral("0")});
    for (int n = 1; n <= 15; ++n)
        rows.append({QStringLiteral("CheckTXL%1").arg(n), QStringLiteral("0")});
    rows.append({QStringLiteral("bg"), QStringLiteral("1")});
    rows.append({QStringLiteral("tixing"), QStringLiteral("Normal.wav")});
    // One digest serves all three keys, stored in the same form as users.psw.
    const QString operationDigest = passwordDigest(QString::fromUtf8(initialOperationPassword));
    for (const char* key : {"lrMima", "scMima", "xgMima"})
        rows.append({QString::fromUtf8(key), operationDigest});
    for (const char* key : {"lryxsj", "scyxsj", "xgyxsj"})
        rows.append({QString::fromUtf8(key), QStringLiteral("10秒")});
    rows.append({QStringLiteral("order_str1"), QStringLiteral("日期")});
    for (int n = 2; n <= 4; ++n)
        rows.append({QStringLiteral("order_str%1").arg(n), QString()});
    for (int n = 1; n <= 4; ++n)
        rows.append({QStringLiteral("order%1").arg(n), QStringLiteral("升序")});
    // Unlike the three keys above, mrMima is stored as given, without a digest.
    rows.append({QStringLiteral("mrMima"), QString::fromUtf8(defaultUserPassword)});
    rows.append(settingsAddedInVersion3());
    return rows;
}

// Display names of txl field1 to field15 by position; fillDatabase writes entry n-1 as vName for
// vField n.
const char* const contactFieldNames[15] = {"姓名",     "性别",     "单位", "职务",     "手机",
                                           "办公电话", "住宅电话", "传真", "电子邮件", "QQ",
                                           "地址",     "邮编",     "生日", "网址",     "备注"};

// Prepares one statement on db, binds values by position and runs it; on failure writes the
// driver's error text to *error, with the statement appended when execution fails, and returns
// false. error must not be null.
bool run(QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        *error = q.lastError().text();
        return false;
    }
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        *error = q.lastError().text() + QStringLiteral(" (") + sql + QLatin1Char(')');
        return false;
    }
    return true;
}

// Builds the whole new file between BEGIN and COMMIT: tables, indexes, first user, settings,
// contact fields and the version stamp. A failure returns at once with the transaction unfinished;
// createDatabase then closes the connection and deletes the file.
bool fillDatabase(QSqlDatabase& db, QString* error)
{
    if (!run(db, QStringLiteral("BEGIN"), {}, error))
        return false;
    for (const TableDefinition& table : tableDefinitions()) {
        if (!run(db, createStatement(table), {}, error))
            return false;
    }
    for (const char* statement : indexStatements) {
        if (!run(db, QString::fromUtf8(statement), {}, error))
            return false;
    }
    // A new file gets the version 2 unique name indexes directly, with nothing to drop.
    for (const char* statement : uniqueNameIndexes) {
        if (!run(db, QString::fromUtf8(statement), {}, error))
            return false;
    }
    // The first user's password is stored as its digest, as passwordDigest gives it.
    if (!run(db, QStringLiteral("INSERT INTO users(username, truename, psw, quanxiang) VALUES (?, ?, ?, 0)"),
             {QString::fromUtf8(initialAdminName), QStringLiteral("管理员"),
              passwordDigest(QString::fromUtf8(initialAdminPassword))},
             error))
        return false;
    for (const SettingRow& row : initialSettings()) {
        if (!run(db, QStringLiteral("INSERT INTO ziduan(ziduan, neirong) VALUES (?, ?)"),
                 {row.key, row.value}, error))
            return false;
    }
    // Fifteen rows, vField 1 to 15, each with vDisplay 1 and vSize NULL.
    for (int n = 1; n <= 15; ++n) {
        if (!run(db,
                 QStringLiteral("INSERT INTO txl_zd(vField, vName, vDisplay, vSize) VALUES (?, ?, 1, NULL)"),
                 {n, QString::fromUtf8(contactFieldNames[n - 1])}, error))
            return false;
    }
    if (!run(db, QStringLiteral("PRAGMA user_version = %1").arg(version), {}, error))
        return false;
    return run(db, QStringLiteral("COMMIT"), {}, error);
}

bool readVersion(const QSqlDatabase& db, int* fileVersion, QString* error)
{
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("PRAGMA user_version")) || !q.next()) {
        *error = q.lastError().text();
        return false;
    }
    *fileVersion = q.value(0).toInt();
    return true;
}

// Collects, per group of names equal regardless of letter case, "label：name、name".
bool collectClashes(const QSqlDatabase& db, const QString& sql, const QString& label, QStringList* clashes,
                    QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        *error = q.lastError().text();
        return false;
    }
    // Each result row is one group's names as the query joined them; appended as label, a
    // full-width colon and that text, e.g. 用户名：Admin、admin.
    while (q.next())
        clashes->append(label + QStringLiteral("：") + q.value(0).toString());
    return true;
}

} // namespace

// The layout as plain names, for use outside this file; rebuilt from the definitions on each call.
QList<Table> tables()
{
    QList<Table> result;
    for (const TableDefinition& definition : tableDefinitions()) {
        Table table{QString::fromUtf8(definition.name), {}};
        for (const ColumnDefinition& column : definition.columns)
            table.columns.append(QString::fromUtf8(column.name));
        result.append(table);
    }
    return result;
}

// Reports what an existing file lacks: a whole table by name, or each absent column as
// table.column. Extra tables or columns are not reported. One prepared statement runs once per
// table.
bool findMissing(const QSqlDatabase& db, QStringList* missing, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"))) {
        *error = q.lastError().text();
        return false;
    }
    for (const Table& table : tables()) {
        q.addBindValue(table.name);
        if (!q.exec()) {
            *error = q.lastError().text();
            return false;
        }
        // Column names are not case-sensitive in SQL.
        QSet<QString> present;
        while (q.next())
            present.insert(q.value(0).toString().toLower());
        if (present.isEmpty()) {
            missing->append(table.name);
            continue;
        }
        for (const QString& column : table.columns) {
            if (!present.contains(column.toLower()))
                missing->append(table.name + QLatin1Char('.') + column);
        }
    }
    return true;
}

// Finds usernames and zhangtao names that differ only in letter case, which would make building
// the version 2 unique NOCASE indexes fail; users come first, and the zhangtao query runs only if
// the first succeeded.
bool findNameClashes(const QSqlDatabase& db, QStringList* clashes, QString* error)
{
    return collectClashes(
               db,
               QStringLiteral("SELECT group_concat(username, '、') FROM users WHERE username IS NOT NULL "
                              "GROUP BY username COLLATE NOCASE HAVING count(*) > 1"),
               QStringLiteral("用户名"), clashes, error) &&
           collectClashes(
               db,
               QStringLiteral("SELECT group_concat(name, '、') FROM zhangtao WHERE name IS NOT NULL "
                              "GROUP BY name COLLATE NOCASE HAVING count(*) > 1"),
               QStringLiteral("帐套"), clashes, error);
}

// BEGIN IMMEDIATE takes the write lock at once, so no other writer can change the file between
// reading its version and stamping the new one.
bool upgrade(QSqlDatabase& db, QString* error)
{
    if (!run(db, QStringLiteral("BEGIN IMMEDIATE"), {}, error))
        return false;
    int fileVersion = 0;
    bool ok = readVersion(db, &fileVersion, error);
    // The plain version 1 indexes are dropped and rebuilt as unique NOCASE indexes; this fails if
    // findNameClashes would report any names.
    if (ok && fileVersion < 2) {
        for (const char* statement : upgradeToVersion2)
            ok = ok && run(db, QString::fromUtf8(statement), {}, error);
        for (const char* statement : uniqueNameIndexes)
            ok = ok && run(db, QString::fromUtf8(statement), {}, error);
    }
    if (ok && fileVersion < 3) {
        // A row the user's file has already (copied in by hand) keeps its value.
        for (const SettingRow& row : settingsAddedInVersion3())
            ok = ok && run(db,
                           QStringLiteral("INSERT INTO ziduan(ziduan, neirong) SELECT ?, ? "
                                          "WHERE NOT EXISTS (SELECT 1 FROM ziduan WHERE ziduan = ?)"),
                           {row.key, row.value, row.key}, error);
    }
    // Stamps the version even when no step applied, so a current file just has its version
    // rewritten.
    ok = ok && run(db, QStringLiteral("PRAGMA user_version = %1").arg(version), {}, error) &&
         run(db, QStringLiteral("COMMIT"), {}, error);
    // Any failure rolls back every step, leaving the file at its old version; the rollback's own
    // error is discarded so error keeps the first cause.
    if (!ok) {
        QString ignored;
        run(db, QStringLiteral("ROLLBACK"), {}, &ignored);
    }
    return ok;
}

// Refuses an existing path, so no file is overwritten; otherwise creates and fills a new file and
// deletes it again on any failure.
bool createDatabase(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 exists already; it is left as it is").arg(path);
        return false;
    }
    // A unique connection name keeps this from touching the program's other connections, the
    // default one included.
    const QString connectionName = QStringLiteral("fenwyx-create-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        // The inner scope destroys db before removeDatabase, which expects no QSqlDatabase still
        // using the connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            ok = fillDatabase(db, error);
            // WAL is set after the COMMIT, since SQLite does not switch into WAL inside a
            // transaction.
            if (ok)
                ok = run(db, QStringLiteral("PRAGMA journal_mode=WAL"), {}, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    // Also removes a partly filled file; it did not exist on entry, so nothing of the user's is
    // lost.
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace Schema
