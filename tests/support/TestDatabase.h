#pragma once

#include "data/Database.h"

#include <QTemporaryDir>

// A fresh file60.dat with the delivered rows in a temporary program folder.
class TestDatabase
{
public:
    TestDatabase();

    Database& db() { return m_db; }
    QString folder() const { return m_dir.path() + QLatin1Char('/'); }
    QString path() const { return m_dir.filePath(QStringLiteral("file60.dat")); }

    // Adds an account book and returns its id.
    int addBook(const QString& name, const QString& permissions);
    // Adds a user with the digest of password and returns its id.
    int addUser(const QString& userName, const QString& displayName, const QString& password, int currentBook = 0);
    // The first column of every row the query gives, as text.
    QStringList column(const QString& sql, const QVariantList& values = {});

private:
    QTemporaryDir m_dir;
    Database m_db;
};
