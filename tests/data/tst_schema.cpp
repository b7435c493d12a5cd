#include "DatabaseFile.h"
#include "TestDatabase.h"
#include "data/Database.h"
#include "data/PasswordDigest.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

class SchemaTest : public QObject
{
    Q_OBJECT

    static QStringList columns(Database& db, const QString& table)
    {
        QStringList names;
        // Ordering by cid gives the columns in declaration order, so the joined string checks the
        // order as well as the names. A missing table gives an empty list.
        QSqlQuery q = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
        while (q.next())
            names.append(q.value(0).toString());
        return names;
    }

    // A file as version 1 delivered it: the same tables, user and book names indexed but not unique.
    static bool createVersion1(const QString& path, const QStringList& statements)
    {
        // Creates a current file, swaps the unique name indexes for plain ones and sets
        // user_version to 1. The extra statements run afterwards in the same change, so they can
        // insert names that the unique indexes would have refused. If creation fails, the && means
        // the file is not changed.
        QString error;
        return Schema::createDatabase(path, &error) &&
               DatabaseFile::change(path, QStringList{"DROP INDEX users_username", "DROP INDEX zhangtao_name",
                                                      "CREATE INDEX users_username ON users(username)",
                                                      "CREATE INDEX zhangtao_name ON zhangtao(name)",
                                                      "PRAGMA user_version = 1"} +
                                              statements);
    }

    // name:unique of the user and book name indexes.
    static QStringList nameIndexes(Database& db)
    {
        QStringList result;
        // Lists every index on the two tables, not only the name indexes, sorted by name. An extra
        // or missing index therefore also changes the result. "unique" is quoted because it is an
        // SQL keyword.
        QSqlQuery q =
            db.query(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list('users') "
                                    "UNION ALL SELECT name, \"unique\" FROM pragma_index_list('zhangtao') "
                                    "ORDER BY 1"));
        while (q.next())
            result.append(q.value(0).toString() + QLatin1Char(':') + q.value(1).toString());
        return result;
    }

private slots:
    // Expected column names, joined with spaces and in declaration order, for 13 tables.
    void everyTableWithItsColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("columns");
        QTest::newRow("shouzhi")
            << "shouzhi"
            << "id szflag datee people fangshi leibie xiang jine shuliang beizhu zhangtao zjia";
        QTest::newRow("users") << "users"
                               << "id username truename psw quanxiang field1";
        QTest::newRow("zhangtao") << "zhangtao"
                                  << "id name quanxian field1 dangqian";
        QTest::newRow("leibie") << "leibie"
                                << "id level1 level2 zhangtao";
        QTest::newRow("ziduan") << "ziduan"
                                << "ziduan neirong";
        QTest::newRow("temp") << "temp"
                              << "id str1 str2 str3 str4 str5 str6";
        QTest::newRow("tixing") << "tixing"
                                << "id datee shengyin neirong chongfu flag lastt";
        QTest::newRow("txl") << "txl"
                             << "id leibie field1 field2 field3 field4 field5 field6 field7 field8 field9 "
                                "field10 field11 field12 field13 field14 field15 vorder";
        QTest::newRow("txl_leibie") << "txl_leibie"
                                    << "id name";
        QTest::newRow("txl_zd") << "txl_zd"
                                << "vField vName vDisplay vSize";
        QTest::newRow("files") << "files"
                               << "datee timee title fn wenjianjia";
        QTest::newRow("files_leibie") << "files_leibie"
                                      << "id wenjianjia";
        QTest::newRow("yusuanbiao") << "yusuanbiao"
                                    << "id zhangtao people szflag leibie xiangmu iyear imonth ysjine fangshi";
    }
    void everyTableWithItsColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, columns);
        TestDatabase t;
        QCOMPARE(SchemaTest::columns(t.db(), table).join(QLatin1Char(' ')), columns);
    }

    // A new file holds exactly one user, admin, whose password is stored as the digest of "123456"
    // and whose quanxiang is 0. It also holds 15 contact-field rows, and every other listed table
    // is empty.
    void deliveredRows()
    {
        TestDatabase t;
        Database& db = t.db();
        QSqlQuery admin = db.query(QStringLiteral("SELECT username, truename, psw, quanxiang FROM users"));
        QVERIFY(admin.next());
        QCOMPARE(admin.value(0).toString(), QStringLiteral("admin"));
        QCOMPARE(admin.value(1).toString(), QStringLiteral("管理员"));
        QCOMPARE(admin.value(2).toString(), passwordDigest(QStringLiteral("123456")));
        QCOMPARE(admin.value(3).toInt(), 0);
        QVERIFY(!admin.next());

        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM txl_zd")).toInt(), 15);
        QCOMPARE(db.scalar(QStringLiteral("SELECT vName FROM txl_zd WHERE vField = 1")).toString(),
                 QStringLiteral("姓名"));
        // Together with the total of 15, this means that every txl_zd row lies in the range 1 to
        // 15, is displayed and has a name.
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM txl_zd WHERE vField BETWEEN 1 AND 15 "
                                          "AND vDisplay = 1 AND vName <> ''"))
                     .toInt(),
                 15);
        for (const char* table : {"shouzhi", "zhangtao", "leibie", "temp", "tixing", "txl", "txl_leibie",
                                  "files", "files_leibie", "yusuanbiao"})
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromUtf8(table)).toInt(),
                     0);
        // The file is left in WAL journal mode, and user_version matches the schema version that
        // the code declares.
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
        QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), Schema::version);
    }

    // ziduan works as a key and value table. The stored map must equal the expected one exactly,
    // so a missing, extra or changed key fails. The form2 checkbox numbers skip 6 and 10.
    void everySettingKey()
    {
        TestDatabase t;
        QMap<QString, QString> expected;
        for (int n = 1; n <= 5; ++n)
            expected.insert(QStringLiteral("form3CheckBox%1").arg(n), QStringLiteral("0"));
        for (int n : {1, 2, 3, 4, 5, 7, 8, 9, 11})
            expected.insert(QStringLiteral("form2CheckBox%1").arg(n), QStringLiteral("0"));
        expected.insert(QStringLiteral("form19CheckBox8"), QStringLiteral("0"));
        expected.insert(QStringLiteral("form19CheckBox9"), QStringLiteral("0"));
        for (int n = 1; n <= 15; ++n)
            expected.insert(QStringLiteral("CheckTXL%1").arg(n), QStringLiteral("0"));
        expected.insert(QStringLiteral("bg"), QStringLiteral("1"));
        expected.insert(QStringLiteral("tixing"), QStringLiteral("Normal.wav"));
        // These three keys hold the digest of "123", while mrMima further down is stored as given.
        for (const char* key : {"lrMima", "scMima", "xgMima"})
            expected.insert(QString::fromUtf8(key), passwordDigest(QStringLiteral("123")));
        for (const char* key : {"lryxsj", "scyxsj", "xgyxsj"})
            expected.insert(QString::fromUtf8(key), QStringLiteral("10秒"));
        expected.insert(QStringLiteral("order_str1"), QStringLiteral("日期"));
        // The null expected values compare equal to empty strings in the QMap comparison, so these
        // keys may hold either NULL or ''.
        for (int n = 2; n <= 4; ++n)
            expected.insert(QStringLiteral("order_str%1").arg(n), QString());
        for (int n = 1; n <= 4; ++n)
            expected.insert(QStringLiteral("order%1").arg(n), QStringLiteral("升序"));
        expected.insert(QStringLiteral("mrMima"), QStringLiteral("908172"));
        expected.insert(QStringLiteral("ledgerColumns"), QString());

        QMap<QString, QString> stored;
        QSqlQuery q = t.db().query(QStringLiteral("SELECT ziduan, neirong FROM ziduan"));
        while (q.next())
            stored.insert(q.value(0).toString(), q.value(1).toString());
        QCOMPARE(stored, expected);
    }

    // createDatabase must refuse a path that already exists, report "exists" and leave the 7 bytes
    // of the file untouched.
    void neverOverwritesAnExistingFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("keep me");
        f.close();
        QString error;
        QVERIFY(!Schema::createDatabase(path, &error));
        QVERIFY(error.contains(QStringLiteral("exists")));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("keep me"));
    }

    void openRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("create");
        // A path with no file at all. The next two rows write an empty file and a file of plain
        // text repeated 200 times.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("not sqlite")
            << QByteArray("this is no database at all, just some text.\n").repeated(200) << true;
    }
    void openRefusesBadFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, create);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        Database db;
        // open must fail with a message, must not create the missing file, as an ordinary SQLite
        // open would, and must not change an existing one.
        QVERIFY(!db.open(path));
        QVERIFY(!db.lastError().isEmpty());
        QCOMPARE(QFile::exists(path), create);
        if (create) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), content);
        }
    }

    // A real SQLite file made by createDatabase with its user_version set back to 0 is refused, so
    // open checks the version and not only the file format.
    void openRefusesForeignSqliteFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        {
            QString error;
            QVERIFY(Schema::createDatabase(path, &error));
            Database db;
            QVERIFY(db.open(path));
            QVERIFY(db.execute(QStringLiteral("PRAGMA user_version = 0")));
        }
        Database db;
        QVERIFY(!db.open(path));
    }

    // Both name indexes are unique, and an insert that differs from an existing name only in
    // letter case is refused, for users and for books alike. The tables keep only the first name.
    void namesAreUniqueRegardlessOfCase()
    {
        TestDatabase t;
        Database& db = t.db();
        QCOMPARE(nameIndexes(db), (QStringList{"users_username:1", "zhangtao_name:1"}));
        QVERIFY(
            !db.execute(QStringLiteral("INSERT INTO users(username, truename) VALUES ('Admin', '另一个')")));
        QCOMPARE(t.column(QStringLiteral("SELECT username FROM users")), QStringList{"admin"});
        t.addBook(QStringLiteral("Home"), QStringLiteral("[admin]"));
        QVERIFY(
            !db.execute(QStringLiteral("INSERT INTO zhangtao(name, quanxian) VALUES ('HOME', '[admin]')")));
        QCOMPARE(t.column(QStringLiteral("SELECT name FROM zhangtao")), QStringList{"Home"});
    }

    // A version 1 file with the user ann and the book Home is opened while
    // backup/file60.dat.v1.bak is already taken. The open must upgrade the file to version 3 and
    // keep the old contents as backup/file60.dat.v1.2.bak.
    void version1FileIsUpgradedAfterABackup()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        QVERIFY(createVersion1(path, {"INSERT INTO users(username, truename) VALUES ('ann', '安')",
                                      "INSERT INTO zhangtao(name, quanxian) VALUES ('Home', '[ann]')"}));
        // The bytes from before the open are kept, to show at the end that the upgrade rewrote the
        // file.
        const QByteArray before = DatabaseFile::contents(path);
        {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("backup"))));
            QFile earlier(dir.filePath(QStringLiteral("backup/file60.dat.v1.bak")));
            QVERIFY(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier copy");
        }
        {
            Database db;
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 3);
            // After the upgrade both name indexes are unique, and the missing ledgerColumns
            // setting has been added.
            QCOMPARE(nameIndexes(db), (QStringList{"users_username:1", "zhangtao_name:1"}));
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM ziduan WHERE ziduan = 'ledgerColumns'"))
                         .toInt(),
                     1);
            QVERIFY(!db.execute(
                QStringLiteral("INSERT INTO users(username, truename) VALUES ('ANN', '另一个')")));
            QVERIFY(!db.execute(QStringLiteral("INSERT INTO zhangtao(name) VALUES ('home')")));
            QVERIFY(
                db.execute(QStringLiteral("INSERT INTO users(username, truename) VALUES ('anna', '安娜')")));
            // 3 counts admin, ann and anna: the two case-only duplicates added nothing, while a
            // name that differs in more than case is still accepted.
            QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM users")).toInt(), 3);
        }
        // The copy in backup/ holds version 1 as it was; an earlier copy is not overwritten.
        QCOMPARE(DatabaseFile::contents(dir.filePath(QStringLiteral("backup/file60.dat.v1.bak"))),
                 QByteArray("an earlier copy"));
        const QString backup = dir.filePath(QStringLiteral("backup/file60.dat.v1.2.bak"));
        QVERIFY(QFile::exists(backup));
        {
            // A connection with its own name keeps this check apart from the default connection.
            // removeDatabase runs only after the block has destroyed the database and query
            // objects.
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("backup"));
            old.setDatabaseName(backup);
            QVERIFY(old.open());
            QSqlQuery q(old);
            QVERIFY(q.exec(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version), "
                                          "(SELECT group_concat(username) FROM users), "
                                          "(SELECT \"unique\" FROM pragma_index_list('users'))")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QCOMPARE(q.value(1).toString(), QStringLiteral("admin,ann"));
            // The backup still has user_version 1, both users and a non-unique users index, so it
            // is a copy of the file as it was before the upgrade.
            QCOMPARE(q.value(2).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("backup"));
        QVERIFY(DatabaseFile::contents(path) != before);
    }

    // A version 2 file whose ledgerColumns row is missing gets it with an empty value, and a row
    // that is already there keeps its value.
    void version2FileGetsTheColumnLayoutRow_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing") << QStringList{"DELETE FROM ziduan WHERE ziduan = 'ledgerColumns'"}
                                 << QString();
        QTest::newRow("present, kept")
            << QStringList{"UPDATE ziduan SET neirong = 'datee:90' WHERE ziduan = 'ledgerColumns'"}
            << QStringLiteral("datee:90");
    }

    void version2FileGetsTheColumnLayoutRow()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        QString error;
        QVERIFY(Schema::createDatabase(path, &error));
        // The test statements run first, then the version is set to 2, so open sees a version 2
        // file that needs upgrading.
        QVERIFY(DatabaseFile::change(path, statements + QStringList{"PRAGMA user_version = 2"}));
        {
            Database db;
            QVERIFY2(db.open(path), qPrintable(db.lastError()));
            QCOMPARE(db.scalar(QStringLiteral("PRAGMA user_version")).toInt(), 3);
            QSqlQuery q =
                db.query(QStringLiteral("SELECT neirong FROM ziduan WHERE ziduan = 'ledgerColumns'"));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toString(), expected);
            // Exactly one ledgerColumns row, so the upgrade does not add a second one next to an
            // existing row.
            QVERIFY(!q.next());
            // The names were unique already: their indexes are as version 2 made them.
            QCOMPARE(nameIndexes(db), (QStringList{"users_username:1", "zhangtao_name:1"}));
        }
        // The version 2 backup gets the plain .v2.bak name because no earlier copy exists.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("backup/file60.dat.v2.bak"))));
    }

    // clashes is the text expected after the message prefix: one line per table, users before
    // books, each name group joined with 、. Work has no case twin, so it is not listed.
    void collidingNamesRefuseTheUpgrade_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("clashes");
        QTest::newRow("users")
            << QStringList{"INSERT INTO users(username, truename) VALUES ('Admin', '另一个')"}
            << "用户名：admin、Admin";
        QTest::newRow("books") << QStringList{"INSERT INTO zhangtao(name) VALUES ('home')",
                                              "INSERT INTO zhangtao(name) VALUES ('Work')",
                                              "INSERT INTO zhangtao(name) VALUES ('HOME')"}
                               << "帐套：home、HOME";
        QTest::newRow("both") << QStringList{"INSERT INTO users(username) VALUES ('b')",
                                             "INSERT INTO users(username) VALUES ('B')",
                                             "INSERT INTO zhangtao(name) VALUES ('x')",
                                             "INSERT INTO zhangtao(name) VALUES ('X')"}
                              << "用户名：b、B\n帐套：x、X";
    }

    void collidingNamesRefuseTheUpgrade()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, clashes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("file60.dat"));
        QVERIFY(createVersion1(path, statements));
        const QByteArray before = DatabaseFile::contents(path);
        {
            Database db;
            QVERIFY(!db.open(path));
            // The message is a fixed prefix, the path with native separators, a line break and
            // then the clashes.
            QCOMPARE(db.lastError(), QStringLiteral("数据库中有只差大小写的重名，无法升级：") +
                                         QDir::toNativeSeparators(path) + QLatin1Char('\n') + clashes);
        }
        // The file bytes are unchanged and backup/ holds no .bak file, so the refusal comes before
        // any backup or write. A missing backup directory also gives an empty list.
        QCOMPARE(DatabaseFile::contents(path), before);
        QCOMPARE(QDir(dir.filePath(QStringLiteral("backup"))).entryList({"*.bak"}, QDir::Files),
                 QStringList());
        // Still version 1 with its plain indexes.
        {
            QSqlDatabase old = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("old"));
            old.setDatabaseName(path);
            QVERIFY(old.open());
            QSqlQuery q(old);
            // Both sums of "unique" are 0, so the file still has its plain version 1 indexes.
            QVERIFY(q.exec(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version), "
                                          "(SELECT sum(\"unique\") FROM pragma_index_list('users')), "
                                          "(SELECT sum(\"unique\") FROM pragma_index_list('zhangtao'))")));
            QVERIFY(q.next());
            QCOMPARE(q.value(0).toInt(), 1);
            QCOMPARE(q.value(1).toInt(), 0);
            QCOMPARE(q.value(2).toInt(), 0);
        }
        QSqlDatabase::removeDatabase(QStringLiteral("old"));
    }
};

QTEST_GUILESS_MAIN(SchemaTest)
#include "tst_schema.moc"
