#pragma once

#include "diary/store/DiaryEntry.h"

#include <QByteArray>
#include <QDateTime>
#include <QStringList>
#include <optional>
#include <vector>

class Database;

// Every statement on the diary tables files and files_leibie, and the entries' documents in the
// folder files/ of the data folder. Reads answer nullopt when the database failed (its
// read-failure handler has been told); writes answer false with the reason in lastError().
class DiaryStore
{
public:
    enum class Lookup
    {
        Found,
        Missing,
        Failed
    };

    DiaryStore(Database& db, const QString& programFolder);

    QString documentPath(const QString& key) const;
    // Why the last write failed: a file that could not be written, or the database's text.
    QString lastError() const { return m_lastError; }

    // Folder names in table order.
    std::optional<QStringList> folders();
    // The entries of a folder, or the unfiled ones (folder empty or null) for an empty name, in the
    // order they were first saved.
    std::optional<std::vector<DiaryEntry>> entries(const QString& folder);
    Lookup entry(const QString& key, DiaryEntry* found);

    // A new entry first saved at now: its key is the 14 digits of now, stepped on by a second while
    // a row or a document already has it. The document is written before the row; when either
    // fails, neither is left behind.
    bool create(const QString& title, const QString& folder, const QByteArray& document, const QDateTime& now,
                DiaryEntry* created);
    // Saves title, folder and, when given, the document of an existing entry; without a document
    // its file stays as it is.
    bool update(const QString& key, const QString& title, const QString& folder,
                const std::optional<QByteArray>& document);
    // Deletes the row and the document, both or neither.
    bool remove(const QString& key);

    // Whether a folder of that name exists, letter case ignored.
    std::optional<bool> folderExists(const QString& name);
    bool addFolder(const QString& name);
    // Renames the folder and moves its entries along.
    bool renameFolder(const QString& oldName, const QString& newName);
    // Deletes the folder; its entries stay, unfiled.
    bool deleteFolder(const QString& name);

    // Reads a document, at most maximumDocumentSize bytes; false with the reason in *error.
    bool readDocument(const QString& key, QByteArray* document, QString* error) const;
    static constexpr qint64 maximumDocumentSize = 64 * 1024 * 1024;

private:
    bool writeDocument(const QString& key, const QByteArray& document);
    std::optional<bool> rowExists(const QString& key);
    std::optional<bool> keyTaken(const QString& key);
    bool fail(const QString& message);
    bool failFromDatabase();

    Database& m_db;
    QString m_folder;
    QString m_lastError;
};
