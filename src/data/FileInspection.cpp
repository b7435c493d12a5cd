#include "data/FileInspection.h"

#include "data/Schema.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace FileInspection {

QString problem(const QSqlDatabase& db, Depth depth, int* version)
{
    const QString foreign = QStringLiteral("不是本程序的数据库");
    const QString damaged = QStringLiteral("数据库已损坏");
    // SQLite's primary result code for a damaged file, as the driver reports it.
    constexpr int sqliteCorrupt = 11;
    QSqlQuery versionQuery(db);
    // The first read checks the file header: a file that is no SQLite database fails here.
    if (!versionQuery.exec(QStringLiteral("PRAGMA user_version")) || !versionQuery.next())
        return (versionQuery.lastError().nativeErrorCode().toInt() & 0xff) == sqliteCorrupt ? damaged
                                                                                            : foreign;
    *version = versionQuery.value(0).toInt();
    if (*version > Schema::version)
        return QStringLiteral("数据库由较新版本创建");
    if (*version < Schema::oldestVersion)
        return foreign;
    QStringList missing;
    QString error;
    if (!Schema::findMissing(db, &missing, &error))
        return damaged;
    if (!missing.isEmpty())
        return foreign;
    QSqlQuery check(db);
    const QString pragma = depth == Depth::Quick ? QStringLiteral("PRAGMA quick_check")
                                                 : QStringLiteral("PRAGMA integrity_check");
    if (!check.exec(pragma) || !check.next() || check.value(0).toString() != QLatin1String("ok"))
        return damaged;
    return {};
}

} // namespace FileInspection
