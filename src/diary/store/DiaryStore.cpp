/*
 * Keeps diary entries in two tables, files for entries and files_leibie for folder names, and each
 * entry's text as files/KEY.rtf under the program folder. Reads run one query and return nullopt
 * when Database::readCompleted reports the read did not finish; writes wrap their statements in a
 * Transaction and report failure through fail(), which stores the text in m_lastError and returns
 * false. Document files are written with QSaveFile before the row that names them, and removed
 * inside the transaction that deletes the row.
 */
#include "diary/store/DiaryStore.h"

#include "data/Database.h"
#include "data/Transaction.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSqlQuery>

namespace {

const QString keyFormat = QStringLiteral("yyyyMMddhhmmss");
const QString timeFormat = QStringLiteral("HH:mm:ss");
// The column order fn, title, wenjianjia, datee, timee is the order readEntry reads by index 0 to
// 4.
const QString entryColumns = QStringLiteral("SELECT fn, title, wenjianjia, datee, timee FROM files");
const QString entryGone = QStringLiteral("这篇日记已不存在。");
const QString folderGone = QStringLiteral("这个类别已不存在。");

// Bound as a text even when empty: a null QString would be stored as NULL.
QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(value);
}

DiaryEntry readEntry(const QSqlQuery& q)
{
    DiaryEntry entry;
    entry.key = q.value(0).toString();
    entry.title = q.value(1).toString();
    entry.folder = q.value(2).toString();
    // Dates are stored as ISO text and times as HH:mm:ss; text that does not parse gives an
    // invalid QDate or QTime, not an error.
    entry.date = QDate::fromString(q.value(3).toString(), Qt::ISODate);
    entry.time = QTime::fromString(q.value(4).toString(), timeFormat);
    return entry;
}

} // namespace

DiaryStore::DiaryStore(Database& db, const QString& programFolder)
    : m_db(db), m_folder(programFolder + QStringLiteral("files/"))
{
}

QString DiaryStore::documentPath(const QString& key) const
{
    return m_folder + key + QStringLiteral(".rtf");
}

std::optional<QStringList> DiaryStore::folders()
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT wenjianjia FROM files_leibie ORDER BY id"));
    QStringList names;
    while (q.next())
        names.append(q.value(0).toString());
    // A read that stopped partway returns nullopt rather than the names gathered so far.
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return names;
}

std::optional<std::vector<DiaryEntry>> DiaryStore::entries(const QString& folder)
{
    // The key breaks ties between entries first saved within the same second.
    QSqlQuery q =
        folder.isEmpty()
            ? m_db.query(entryColumns + QStringLiteral(" WHERE wenjianjia IS NULL OR wenjianjia = ''"
                                                       " ORDER BY datee, timee, fn"))
            : m_db.query(entryColumns + QStringLiteral(" WHERE wenjianjia = ? ORDER BY datee, timee, fn"),
                         {folder});
    std::vector<DiaryEntry> found;
    while (q.next())
        found.push_back(readEntry(q));
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return found;
}

DiaryStore::Lookup DiaryStore::entry(const QString& key, DiaryEntry* found)
{
    QSqlQuery q = m_db.query(entryColumns + QStringLiteral(" WHERE fn = ?"), {key});
    // Only the first row is read; no row is told apart from a failed read by readCompleted.
    if (q.next()) {
        *found = readEntry(q);
        return Lookup::Found;
    }
    return m_db.readCompleted(q) ? Lookup::Missing : Lookup::Failed;
}

bool DiaryStore::create(const QString& title, const QString& folder, const QByteArray& document,
                        const QDateTime& now, DiaryEntry* created)
{
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failFromDatabase();
    QDateTime moment = now;
    QString key = moment.toString(keyFormat);
    // Steps the key past any that is taken: with now 08:07:09 and 20240305080709 held by a row or
    // a file, 20240305080710 is tried next, and so on. The stored date and time still come from
    // now, not from moment.
    for (;;) {
        const std::optional<bool> taken = keyTaken(key);
        if (!taken)
            return failFromDatabase();
        if (!*taken)
            break;
        moment = moment.addSecs(1);
        key = moment.toString(keyFormat);
    }
    // The document goes to disk inside the transaction, before the row; writeDocument has already
    // set the reason on failure.
    if (!writeDocument(key, document))
        return false;
    const QString date = now.date().toString(Qt::ISODate);
    const QString time = now.time().toString(timeFormat);
    if (!m_db.execute(
            QStringLiteral("INSERT INTO files (datee, timee, title, fn, wenjianjia) VALUES (?, ?, ?, ?, ?)"),
            {date, time, text(title), key, text(folder)}) ||
        !transaction.commit()) {
        // No row points at the new document, so it goes again.
        QFile::remove(documentPath(key));
        return failFromDatabase();
    }
    created->key = key;
    created->title = title;
    created->folder = folder;
    created->date = now.date();
    // The time is read back from its HH:mm:ss text, so created->time drops milliseconds and equals
    // what readEntry returns for this row later.
    created->time = QTime::fromString(time, timeFormat);
    return true;
}

bool DiaryStore::update(const QString& key, const QString& title, const QString& folder,
                        const std::optional<QByteArray>& document)
{
    // The write lock keeps the row from going away while its document is written.
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return failFromDatabase();
    // Checked inside the transaction, so the row found here is the one updated below.
    const std::optional<bool> exists = rowExists(key);
    if (!exists)
        return failFromDatabase();
    if (!*exists)
        return fail(entryGone);
    if (document && !writeDocument(key, *document))
        return false;
    if (!m_db.executeChange(QStringLiteral("UPDATE files SET title = ?, wenjianjia = ? WHERE fn = ?"),
                            {text(title), text(folder), key}, entryGone) ||
        !transaction.commit())
        return failFromDatabase();
    return true;
}

bool DiaryStore::remove(const QString& key)
{
    // The row goes only together with its document: a document that cannot be deleted keeps both.
    Transaction transaction(m_db);
    if (!transaction.isActive() ||
        !m_db.executeChange(QStringLiteral("DELETE FROM files WHERE fn = ?"), {key}, entryGone))
        return failFromDatabase();
    QFile document(documentPath(key));
    if (document.exists() && !document.remove())
        return fail(QStringLiteral("无法删除日记文件 %1：%2")
                        .arg(QDir::toNativeSeparators(document.fileName()), document.errorString()));
    return transaction.commit() || failFromDatabase();
}

std::optional<bool> DiaryStore::folderExists(const QString& name)
{
    QSqlQuery q = m_db.query(QStringLiteral("SELECT id FROM files_leibie WHERE wenjianjia = ?"), {name});
    if (q.next())
        return true;
    if (!m_db.readCompleted(q))
        return std::nullopt;
    return false;
}

bool DiaryStore::addFolder(const QString& name)
{
    // A single insert, so no transaction is needed; "|| failFromDatabase()" turns a failure into
    // false with the reason stored.
    return m_db.execute(QStringLiteral("INSERT INTO files_leibie (wenjianjia) VALUES (?)"), {name}) ||
           failFromDatabase();
}

bool DiaryStore::renameFolder(const QString& oldName, const QString& newName)
{
    Transaction transaction(m_db);
    // The folder row must change, or executeChange reports folderGone; the entries' update uses
    // plain execute, so a folder holding no entries still renames.
    if (!transaction.isActive() ||
        !m_db.executeChange(QStringLiteral("UPDATE files_leibie SET wenjianjia = ? WHERE wenjianjia = ?"),
                            {newName, oldName}, folderGone) ||
        !m_db.execute(QStringLiteral("UPDATE files SET wenjianjia = ? WHERE wenjianjia = ?"),
                      {newName, oldName}) ||
        !transaction.commit())
        return failFromDatabase();
    return true;
}

bool DiaryStore::deleteFolder(const QString& name)
{
    Transaction transaction(m_db);
    if (!transaction.isActive() ||
        !m_db.executeChange(QStringLiteral("DELETE FROM files_leibie WHERE wenjianjia = ?"), {name},
                            folderGone) ||
        !m_db.execute(QStringLiteral("UPDATE files SET wenjianjia = '' WHERE wenjianjia = ?"), {name}) ||
        !transaction.commit())
        return failFromDatabase();
    return true;
}

bool DiaryStore::readDocument(const QString& key, QByteArray* document, QString* error) const
{
    QFile file(documentPath(key));
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString();
        return false;
    }
    // The size is checked before anything is read, so an oversized file is never loaded;
    // 70,000,000 bytes reports as 66 MB by integer division.
    if (file.size() > maximumDocumentSize) {
        *error = QStringLiteral("日记文件 %1 有 %2 MB，超过了 %3 MB 的上限。")
                     .arg(QDir::toNativeSeparators(file.fileName()))
                     .arg(file.size() / (1024 * 1024))
                     .arg(maximumDocumentSize / (1024 * 1024));
        return false;
    }
    *document = file.readAll();
    // readAll() alone does not report a failed read, so the device's error is checked afterwards.
    if (file.error() != QFileDevice::NoError) {
        *error = file.errorString();
        return false;
    }
    return true;
}

bool DiaryStore::writeDocument(const QString& key, const QByteArray& document)
{
    const QString path = documentPath(key);
    // The folder is created on demand, so the first save works on a fresh data folder.
    if (!QDir().mkpath(m_folder))
        return fail(QStringLiteral("无法建立日记文件夹 %1").arg(QDir::toNativeSeparators(m_folder)));
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // or short write leaves the previous document as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size() || !file.commit())
        return fail(QStringLiteral("无法写入日记文件 %1：%2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}

std::optional<bool> DiaryStore::rowExists(const QString& key)
{
    const QVariant rows = m_db.scalar(QStringLiteral("SELECT count(*) FROM files WHERE fn = ?"), {key});
    // An invalid QVariant is how scalar() reports a failed query; any valid count above zero means
    // the key has a row.
    if (!rows.isValid())
        return std::nullopt;
    return rows.toInt() > 0;
}

std::optional<bool> DiaryStore::keyTaken(const QString& key)
{
    // A document without a row (left by another program or an older run) is never overwritten.
    const std::optional<bool> row = rowExists(key);
    if (!row)
        return std::nullopt;
    // The file check runs only when no row holds the key.
    return *row || QFile::exists(documentPath(key));
}

bool DiaryStore::fail(const QString& message)
{
    // Always returns false, so callers can write "return fail(...)".
    m_lastError = message;
    return false;
}

bool DiaryStore::failFromDatabase()
{
    return fail(m_db.lastError());
}
