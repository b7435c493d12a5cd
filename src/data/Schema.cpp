#include "data/Schema.h"

#include "data/PasswordDigest.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUuid>

namespace Schema {
namespace {

const char* const tableStatements[] = {
    "CREATE TABLE shouzhi ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " szflag TEXT COLLATE NOCASE,"
    " datee TEXT,"
    " people TEXT COLLATE NOCASE,"
    " fangshi TEXT COLLATE NOCASE,"
    " leibie TEXT COLLATE NOCASE,"
    " xiang TEXT COLLATE NOCASE,"
    " jine REAL,"
    " shuliang REAL,"
    " beizhu TEXT COLLATE NOCASE,"
    " zhangtao INTEGER,"
    " zjia REAL)",
    "CREATE TABLE users ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " username TEXT COLLATE NOCASE,"
    " truename TEXT COLLATE NOCASE,"
    " psw TEXT,"
    " quanxiang INTEGER,"
    " field1 TEXT)",
    "CREATE TABLE zhangtao ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT COLLATE NOCASE,"
    " quanxian TEXT,"
    " field1 TEXT,"
    " dangqian TEXT)",
    "CREATE TABLE leibie ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " level1 TEXT COLLATE NOCASE,"
    " level2 TEXT COLLATE NOCASE,"
    " zhangtao INTEGER)",
    "CREATE TABLE ziduan ("
    " ziduan TEXT COLLATE NOCASE,"
    " neirong TEXT)",
    "CREATE TABLE temp ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " str1 TEXT COLLATE NOCASE,"
    " str2 TEXT COLLATE NOCASE,"
    " str3 REAL, str4 REAL, str5 REAL, str6 REAL)",
    "CREATE TABLE tixing ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " datee TEXT,"
    " shengyin TEXT,"
    " neirong TEXT,"
    " chongfu INTEGER,"
    " flag INTEGER DEFAULT 0,"
    " lastt TEXT)",
    "CREATE TABLE txl ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " leibie INTEGER,"
    " field1 TEXT COLLATE NOCASE, field2 TEXT COLLATE NOCASE, field3 TEXT COLLATE NOCASE,"
    " field4 TEXT COLLATE NOCASE, field5 TEXT COLLATE NOCASE, field6 TEXT COLLATE NOCASE,"
    " field7 TEXT COLLATE NOCASE, field8 TEXT COLLATE NOCASE, field9 TEXT COLLATE NOCASE,"
    " field10 TEXT COLLATE NOCASE, field11 TEXT COLLATE NOCASE, field12 TEXT COLLATE NOCASE,"
    " field13 TEXT COLLATE NOCASE, field14 TEXT COLLATE NOCASE, field15 TEXT COLLATE NOCASE,"
    " vorder INTEGER)",
    "CREATE TABLE txl_leibie ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT COLLATE NOCASE)",
    "CREATE TABLE txl_zd ("
    " vField INTEGER,"
    " vName TEXT,"
    " vDisplay INTEGER,"
    " vSize REAL)",
    "CREATE TABLE files ("
    " datee TEXT,"
    " timee TEXT,"
    " title TEXT COLLATE NOCASE,"
    " fn TEXT,"
    " wenjianjia TEXT COLLATE NOCASE)",
    "CREATE TABLE files_leibie ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " wenjianjia TEXT COLLATE NOCASE)",
    "CREATE TABLE yusuanbiao ("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " zhangtao INTEGER,"
    " people TEXT COLLATE NOCASE,"
    " szflag TEXT COLLATE NOCASE,"
    " leibie TEXT COLLATE NOCASE,"
    " xiangmu TEXT COLLATE NOCASE,"
    " iyear INTEGER,"
    " imonth INTEGER,"
    " ysjine REAL,"
    " fangshi TEXT COLLATE NOCASE)",
    "CREATE INDEX shouzhi_book_date ON shouzhi(zhangtao, datee)",
    "CREATE INDEX leibie_book_list ON leibie(zhangtao, level1)",
    "CREATE INDEX yusuanbiao_book_month ON yusuanbiao(zhangtao, iyear, imonth)",
    "CREATE INDEX files_fn ON files(fn)",
    "CREATE INDEX txl_category ON txl(leibie)",
    "CREATE INDEX users_username ON users(username)",
    "CREATE INDEX zhangtao_name ON zhangtao(name)",
    "CREATE UNIQUE INDEX ziduan_key ON ziduan(ziduan)",
    "CREATE UNIQUE INDEX txl_zd_field ON txl_zd(vField)",
};

struct SettingRow
{
    QString key;
    QString value;
};

QList<SettingRow> initialSettings()
{
    QList<SettingRow> rows;
    for (int n = 1; n <= 5; ++n)
        rows.append({QStringLiteral("form3CheckBox%1").arg(n), QStringLiteral("0")});
    for (int n : {1, 7, 2, 3, 4, 11, 5, 8, 9})
        rows.append({QStringLiteral("form2CheckBox%1").arg(n), QStringLiteral("0")});
    for (int n : {8, 9})
        rows.append({QStringLiteral("form19CheckBox%1").arg(n), QStringLiteral("0")});
    for (int n = 1; n <= 15; ++n)
        rows.append({QStringLiteral("CheckTXL%1").arg(n), QStringLiteral("0")});
    rows.append({QStringLiteral("bg"), QStringLiteral("1")});
    rows.append({QStringLiteral("tixing"), QStringLiteral("Normal.wav")});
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
    rows.append({QStringLiteral("mrMima"), QString::fromUtf8(defaultUserPassword)});
    return rows;
}

const char* const contactFieldNames[15] = {"姓名", "性别", "单位", "职务", "手机", "办公电话", "住宅电话", "传真",
                                           "电子邮件", "QQ", "地址", "邮编", "生日", "网址", "备注"};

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

bool fillDatabase(QSqlDatabase& db, QString* error)
{
    if (!run(db, QStringLiteral("BEGIN"), {}, error))
        return false;
    for (const char* statement : tableStatements) {
        if (!run(db, QString::fromUtf8(statement), {}, error))
            return false;
    }
    if (!run(db,
             QStringLiteral("INSERT INTO users(username, truename, psw, quanxiang) VALUES (?, ?, ?, 0)"),
             {QString::fromUtf8(initialAdminName), QStringLiteral("管理员"),
              passwordDigest(QString::fromUtf8(initialAdminPassword))},
             error))
        return false;
    for (const SettingRow& row : initialSettings()) {
        if (!run(db, QStringLiteral("INSERT INTO ziduan(ziduan, neirong) VALUES (?, ?)"), {row.key, row.value},
                 error))
            return false;
    }
    for (int n = 1; n <= 15; ++n) {
        if (!run(db, QStringLiteral("INSERT INTO txl_zd(vField, vName, vDisplay, vSize) VALUES (?, ?, 1, NULL)"),
                 {n, QString::fromUtf8(contactFieldNames[n - 1])}, error))
            return false;
    }
    if (!run(db, QStringLiteral("PRAGMA user_version = %1").arg(version), {}, error))
        return false;
    return run(db, QStringLiteral("COMMIT"), {}, error);
}

} // namespace

bool createDatabase(const QString& path, QString* error)
{
    if (QFileInfo::exists(path)) {
        *error = QStringLiteral("%1 exists already; it is left as it is").arg(path);
        return false;
    }
    const QString connectionName = QStringLiteral("fenwyx-create-") + QUuid::createUuid().toString();
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            ok = fillDatabase(db, error);
            if (ok)
                ok = run(db, QStringLiteral("PRAGMA journal_mode=WAL"), {}, error);
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!ok)
        QFile::remove(path);
    return ok;
}

} // namespace Schema
