/*
 * Checks DiaryStore against a throwaway database and folder. Each saved entry gets a key built
 * from its save time as yyyyMMddHHmmss, a row in the files table, and a document under files/
 * named after the key. Tests read rows back through raw SQL to see exactly what is stored, and
 * insert rows directly to set up folder values the store may never write itself. They cover key
 * collisions, unfiled entries, folder names that differ only in letter case, renaming and deleting
 * folders, updates and removal. They also cover failures, which must leave neither a row without a
 * document nor a document without a row.
 */
#include "TestDatabase.h"
#include "diary/store/DiaryStore.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTest>

namespace {

// Parses the fixed times the tests pass as the save moment, so keys are predictable; text in any
// other layout gives an invalid QDateTime.
QDateTime at(const QString& text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

struct Fixture
{
    TestDatabase t;
    // The store is built after t because members are initialised in declaration order, so the
    // database and folder it is handed already exist.
    DiaryStore store{t.db(), t.folder()};

    // Returns the new key, or the store's error prefixed with 'failed: ' so that a failed save
    // shows its reason in the comparison output.
    QString create(const QString& title, const QString& folder, const QByteArray& document,
                   const QString& now)
    {
        DiaryEntry created;
        if (!store.create(title, folder, document, at(now), &created))
            return QStringLiteral("failed: ") + store.lastError();
        return created.key;
    }

    QStringList rows()
    {
        // Flattens each row as key|date|time|title|folder in key order. A NULL folder prints as
        // NULL, so a row ending in a bare '|' holds an empty string.
        return t.column(QStringLiteral("SELECT fn || '|' || datee || '|' || timee || '|' || title || '|' || "
                                       "coalesce(wenjianjia, 'NULL') FROM files ORDER BY fn"));
    }

    QByteArray document(const QString& key)
    {
        QFile file(store.documentPath(key));
        // The word missing stands in for an unreadable document, so comparisons fail with a
        // visible value.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
    }

    void insertRow(const QString& key, const QString& date, const QString& time, const QVariant& folder)
    {
        // Bypasses the store and writes no document, which lets tests place folder values such as
        // NULL or another letter case. The title is always 't' followed by the key.
        QVERIFY(t.db().execute(
            QStringLiteral("INSERT INTO files (datee, timee, title, fn, wenjianjia) VALUES (?, ?, ?, ?, ?)"),
            {date, time, QStringLiteral("t") + key, key, folder}));
    }
};

QStringList labels(const std::optional<std::vector<DiaryEntry>>& entries)
{
    QStringList result;
    // A failed read (no value) becomes one recognisable label instead of an empty list, which
    // could pass for no entries.
    if (!entries)
        return {QStringLiteral("read failed")};
    for (const DiaryEntry& entry : *entries)
        result << entry.label();
    return result;
}

} // namespace

class DiaryStoreTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void firstSaveNamesKeyRowAndDocument()
    {
        Fixture f;
        // The documents folder does not exist yet, so the first save has to create it.
        QVERIFY(!QDir(f.t.folder() + QStringLiteral("files")).exists());
        // The title mixes quotes, percent, underscore and brackets, which must come back verbatim
        // in the row and in the label. The key is the save time 2024-03-05 08:07:09 written as
        // 20240305080709.
        QCOMPARE(f.create(QStringLiteral("周报 'a' 50%_[x]"), QStringLiteral("工作"), "{\\rtf1 one}",
                          QStringLiteral("2024-03-05 08:07:09")),
                 QStringLiteral("20240305080709"));
        QCOMPARE(f.store.documentPath(QStringLiteral("20240305080709")),
                 f.t.folder() + QStringLiteral("files/20240305080709.rtf"));
        QCOMPARE(f.document(QStringLiteral("20240305080709")), QByteArray("{\\rtf1 one}"));
        QCOMPARE(f.rows(),
                 QStringList{QStringLiteral("20240305080709|2024-03-05|08:07:09|周报 'a' 50%_[x]|工作")});
        DiaryEntry entry;
        QCOMPARE(f.store.entry(QStringLiteral("20240305080709"), &entry), DiaryStore::Lookup::Found);
        // Labels are title{date time} with month and day unpadded, so March 5 reads 2024/3/5.
        QCOMPARE(entry.label(), QStringLiteral("周报 'a' 50%_[x]{2024/3/5 08:07:09}"));
        // A key one second off finds nothing and reports Missing rather than failing.
        QCOMPARE(f.store.entry(QStringLiteral("20240305080710"), &entry), DiaryStore::Lookup::Missing);
    }

    void entriesSavedWithinOneSecondGetTheirOwnKeys()
    {
        Fixture f;
        const QString now = QStringLiteral("2024-12-31 23:59:58");
        QCOMPARE(f.create(QStringLiteral("a"), QString(), "A", now), QStringLiteral("20241231235958"));
        // At the same moment 23:59:58 is already taken, so the second save moves one second on to
        // 23:59:59.
        QCOMPARE(f.create(QStringLiteral("b"), QString(), "B", now), QStringLiteral("20241231235959"));
        // A document left without a row keeps its key and its text.
        QFile orphan(f.store.documentPath(QStringLiteral("20250101000000")));
        QVERIFY(orphan.open(QIODevice::WriteOnly));
        orphan.write("orphan");
        orphan.close();
        // The third save at 23:59:58 finds ...58 and ...59 taken by rows and 20250101000000 taken
        // by the orphan file, so it lands on 20250101000001, crossing into the next year.
        QCOMPARE(f.create(QStringLiteral("c"), QString(), "C", now), QStringLiteral("20250101000001"));
        QCOMPARE(f.document(QStringLiteral("20250101000000")), QByteArray("orphan"));
        QCOMPARE(f.document(QStringLiteral("20241231235959")), QByteArray("B"));
        QCOMPARE(f.document(QStringLiteral("20250101000001")), QByteArray("C"));
        // Date and time stay those of the save.
        QCOMPARE(f.rows(), (QStringList{QStringLiteral("20241231235958|2024-12-31|23:59:58|a|"),
                                        QStringLiteral("20241231235959|2024-12-31|23:59:58|b|"),
                                        QStringLiteral("20250101000001|2024-12-31|23:59:58|c|")}));
    }

    void unfiledEntries_data()
    {
        QTest::addColumn<QVariant>("folder");
        QTest::addColumn<bool>("unfiled");
        // A NULL string value, an empty string and a folder name, each placed on the 2023 row.
        QTest::newRow("null") << QVariant(QMetaType(QMetaType::QString)) << true;
        QTest::newRow("empty") << QVariant(QString(QLatin1String(""))) << true;
        QTest::newRow("named") << QVariant(QStringLiteral("家")) << false;
    }

    void unfiledEntries()
    {
        QFETCH(QVariant, folder);
        QFETCH(bool, unfiled);
        Fixture f;
        // The two 2024 rows are unfiled in both ways, one empty and one NULL, so they are listed
        // as unfiled whichever value the 2023 row gets.
        f.insertRow(QStringLiteral("20240102030405"), QStringLiteral("2024-01-02"),
                    QStringLiteral("03:04:05"), QString(QLatin1String("")));
        f.insertRow(QStringLiteral("20230102030405"), QStringLiteral("2023-01-02"),
                    QStringLiteral("03:04:05"), folder);
        f.insertRow(QStringLiteral("20240102030404"), QStringLiteral("2024-01-02"),
                    QStringLiteral("03:04:04"), QVariant(QMetaType(QMetaType::QString)));
        const QStringList always{QStringLiteral("t20240102030404{2024/1/2 03:04:04}"),
                                 QStringLiteral("t20240102030405{2024/1/2 03:04:05}")};
        const QString tested = QStringLiteral("t20230102030405{2023/1/2 03:04:05}");
        // An empty folder name asks for unfiled entries. The expected order is oldest first, which
        // here holds both by key and by date and time.
        QCOMPARE(labels(f.store.entries(QString())), unfiled ? QStringList{tested} + always : always);
        // A named folder returns only the row filed under it, never the unfiled ones.
        QCOMPARE(labels(f.store.entries(QStringLiteral("家"))),
                 unfiled ? QStringList() : QStringList{tested});
    }

    void renamingFolderMovesItsEntries()
    {
        Fixture f;
        QVERIFY(f.store.addFolder(QStringLiteral("Work")));
        QVERIFY(f.store.addFolder(QStringLiteral("家")));
        f.insertRow(QStringLiteral("20240101000001"), QStringLiteral("2024-01-01"),
                    QStringLiteral("00:00:01"), QStringLiteral("Work"));
        f.insertRow(QStringLiteral("20240101000002"), QStringLiteral("2024-01-01"),
                    QStringLiteral("00:00:02"), QStringLiteral("WORK"));
        f.insertRow(QStringLiteral("20240101000003"), QStringLiteral("2024-01-01"),
                    QStringLiteral("00:00:03"), QStringLiteral("家"));
        // The apostrophe in the new name checks that it is stored intact in both the folder list
        // and the rows.
        QVERIFY(f.store.renameFolder(QStringLiteral("Work"), QStringLiteral("O'Job")));
        QCOMPARE(*f.store.folders(), (QStringList{QStringLiteral("O'Job"), QStringLiteral("家")}));
        QCOMPARE(f.rows(),
                 (QStringList{QStringLiteral("20240101000001|2024-01-01|00:00:01|t20240101000001|O'Job"),
                              QStringLiteral("20240101000002|2024-01-01|00:00:02|t20240101000002|O'Job"),
                              QStringLiteral("20240101000003|2024-01-01|00:00:03|t20240101000003|家")}));
        // Work no longer exists after the rename, so a second rename fails with a message instead
        // of touching any rows.
        QVERIFY(!f.store.renameFolder(QStringLiteral("Work"), QStringLiteral("x")));
        QCOMPARE(f.store.lastError(), QStringLiteral("这个类别已不存在。"));
    }

    void deletingFolderLeavesItsEntriesUnfiled()
    {
        Fixture f;
        QVERIFY(f.store.addFolder(QStringLiteral("旅行")));
        QVERIFY(f.store.addFolder(QStringLiteral("家")));
        f.insertRow(QStringLiteral("20240101000001"), QStringLiteral("2024-01-01"),
                    QStringLiteral("00:00:01"), QStringLiteral("旅行"));
        f.insertRow(QStringLiteral("20240101000002"), QStringLiteral("2024-01-01"),
                    QStringLiteral("00:00:02"), QStringLiteral("家"));
        QVERIFY(f.store.deleteFolder(QStringLiteral("旅行")));
        QCOMPARE(*f.store.folders(), QStringList{QStringLiteral("家")});
        // The entry from the deleted folder now counts as unfiled, and the rows below show its
        // folder became an empty string, not NULL.
        QCOMPARE(labels(f.store.entries(QString())),
                 QStringList{QStringLiteral("t20240101000001{2024/1/1 00:00:01}")});
        QCOMPARE(f.rows(),
                 (QStringList{QStringLiteral("20240101000001|2024-01-01|00:00:01|t20240101000001|"),
                              QStringLiteral("20240101000002|2024-01-01|00:00:02|t20240101000002|家")}));
    }

    void folderExistsIgnoresLetterCase_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::newRow("same") << QStringLiteral("Work") << true;
        QTest::newRow("other case") << QStringLiteral("wORK") << true;
        // Percent is taken literally, not as a pattern wildcard, and Works shows that a longer
        // name sharing the prefix does not match.
        QTest::newRow("pattern characters") << QStringLiteral("W%") << false;
        QTest::newRow("other") << QStringLiteral("Works") << false;
    }

    void folderExistsIgnoresLetterCase()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        Fixture f;
        QVERIFY(f.store.addFolder(QStringLiteral("Work")));
        // An engaged optional means the lookup itself succeeded; its value is the answer.
        QCOMPARE(f.store.folderExists(name), std::optional<bool>(exists));
    }

    void savingAgainKeepsKeyDateAndTime()
    {
        Fixture f;
        const QString key =
            f.create(QStringLiteral("旧"), QString(), "old", QStringLiteral("2024-03-05 08:07:09"));
        // Changing the title, folder and document keeps the key, date and time of the first save.
        QVERIFY(f.store.update(key, QStringLiteral("新"), QStringLiteral("家"), QByteArray("new")));
        QCOMPARE(f.rows(), QStringList{QStringLiteral("20240305080709|2024-03-05|08:07:09|新|家")});
        QCOMPARE(f.document(key), QByteArray("new"));
        // Without a document (one that could not be read) the file is left as it is.
        QVERIFY(f.store.update(key, QStringLiteral("新2"), QString(), std::nullopt));
        QCOMPARE(f.document(key), QByteArray("new"));
        QCOMPARE(f.rows(), QStringList{QStringLiteral("20240305080709|2024-03-05|08:07:09|新2|")});
        // An unknown key fails with a message and must not leave a document behind for it.
        QVERIFY(!f.store.update(QStringLiteral("20000101000000"), QStringLiteral("x"), QString(),
                                QByteArray("x")));
        QCOMPARE(f.store.lastError(), QStringLiteral("这篇日记已不存在。"));
        QVERIFY(!QFile::exists(f.store.documentPath(QStringLiteral("20000101000000"))));
    }

    void removeDeletesRowAndDocument()
    {
        Fixture f;
        const QString gone =
            f.create(QStringLiteral("a"), QString(), "A", QStringLiteral("2024-03-05 08:07:09"));
        const QString kept =
            f.create(QStringLiteral("b"), QString(), "B", QStringLiteral("2024-03-05 08:07:20"));
        QVERIFY(f.store.remove(gone));
        QVERIFY(!QFile::exists(f.store.documentPath(gone)));
        // Removing one entry leaves the other entry's document and row untouched.
        QCOMPARE(f.document(kept), QByteArray("B"));
        QCOMPARE(f.rows(), QStringList{QStringLiteral("20240305080720|2024-03-05|08:07:20|b|")});
    }

    void documentThatCannotBeDeletedKeepsItsRow()
    {
        Fixture f;
        const QString key =
            f.create(QStringLiteral("a"), QString(), "A", QStringLiteral("2024-03-05 08:07:09"));
        // A folder with something in it where the document belongs: it cannot be deleted as a file.
        const QString path = f.store.documentPath(key);
        QVERIFY(QFile::remove(path));
        // Creating a path below the document's name turns it into a non-empty directory.
        QVERIFY(QDir().mkpath(path + QStringLiteral("/inside")));
        QVERIFY(!f.store.remove(key));
        // The message names the path in native form, followed by a full-width colon.
        QVERIFY(f.store.lastError().startsWith(QStringLiteral("无法删除日记文件 ") +
                                               QDir::toNativeSeparators(path) + QStringLiteral("：")));
        QCOMPARE(f.rows(), QStringList{QStringLiteral("20240305080709|2024-03-05|08:07:09|a|")});
    }

    void failedDocumentWriteLeavesNoRow()
    {
        Fixture f;
        // A plain file where the folder of documents belongs.
        QFile blocker(f.t.folder() + QStringLiteral("files"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        // The error names the documents folder in native form, with its trailing separator.
        QCOMPARE(f.create(QStringLiteral("a"), QString(), "A", QStringLiteral("2024-03-05 08:07:09")),
                 QStringLiteral("failed: 无法建立日记文件夹 ") +
                     QDir::toNativeSeparators(f.t.folder() + "files/"));
        // No row is written when the document could not be.
        QCOMPARE(f.rows(), QStringList());
    }

    void failedRowWriteLeavesNoDocument()
    {
        Fixture f;
        // The trigger makes every insert into files fail with the text 'disk full', while writing
        // the document can still succeed.
        QVERIFY(f.t.db().execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON files "
                                                "BEGIN SELECT RAISE(ABORT, 'disk full'); END")));
        QVERIFY(f.create(QStringLiteral("a"), QString(), "A", QStringLiteral("2024-03-05 08:07:09"))
                    .startsWith(QStringLiteral("failed: ")));
        QVERIFY(f.store.lastError().contains(QStringLiteral("disk full")));
        QCOMPARE(f.rows(), QStringList());
        // Neither the document for the would-be key nor any other file is left in the documents
        // folder.
        QVERIFY(!QFile::exists(f.store.documentPath(QStringLiteral("20240305080709"))));
        QCOMPARE(QDir(f.t.folder() + QStringLiteral("files")).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(DiaryStoreTest)
#include "tst_diary_store.moc"
