#pragma once

#include <QByteArray>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>

// A database file handled as another program would: read as bytes, or changed through a
// connection of its own that is closed before the program under test opens the file.
namespace DatabaseFile {

inline QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool change(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("other"));
        other.setDatabaseName(path);
        ok = other.open();
        for (const QString& statement : statements)
            ok = ok && QSqlQuery(other).exec(statement);
        other.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("other"));
    return ok;
}

} // namespace DatabaseFile
