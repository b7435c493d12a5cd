/*
 * Builds each test's database. The schema creates file60.dat in the temporary folder, and the
 * single Database connection opens it. Helper methods then insert books and users and read one
 * result column as text. If the file cannot be created or opened, qFatal stops the whole test run.
 */
#include "TestDatabase.h"

#include "data/PasswordDigest.h"
#include "data/Schema.h"

#include <QSqlQuery>
#include <QTest>

TestDatabase::TestDatabase()
{
    QString error;
    if (!Schema::createDatabase(path(), &error))
        qFatal("cannot create test database: %s", qPrintable(error));
    if (!m_db.open(path()))
        qFatal("cannot open test database: %s", qPrintable(m_db.lastError()));
}

int TestDatabase::addBook(const QString& name, const QString& permissions)
{
    m_db.execute(QStringLiteral("INSERT INTO zhangtao(name, quanxian) VALUES (?, ?)"), {name, permissions});
    // last_insert_rowid() is kept per connection, so it returns the id of the insert just made
    // through m_db.
    return m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

int TestDatabase::addUser(const QString& userName, const QString& displayName, const QString& password,
                          int currentBook)
{
    // The psw column stores passwordDigest(password), not the password text.
    m_db.execute(QStringLiteral("INSERT INTO users(username, truename, psw, quanxiang) VALUES (?, ?, ?, ?)"),
                 {userName, displayName, passwordDigest(password), currentBook});
    return m_db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

// Each value is converted with toString(), so numbers and NULLs come back as text; NULL becomes an
// empty string.
QStringList TestDatabase::column(const QString& sql, const QVariantList& values)
{
    QStringList result;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}
