#include "DatabaseFile.h"
#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/Startup.h"
#include "data/Database.h"
#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class StartupTest : public QObject
{
    Q_OBJECT

    static bool makeFile(const QString& kind, const QString& path)
    {
        if (kind == QLatin1String("missing"))
            return true;
        if (kind == QLatin1String("folder"))
            return QDir().mkdir(path);
        if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) &&
                   file.write(kind == QLatin1String("garbage") ? QByteArray(4096, 'x') : QByteArray()) >= 0;
        }
        if (kind == QLatin1String("foreign"))
            return DatabaseFile::change(path, {QStringLiteral("CREATE TABLE t(x)")});
        QString error;
        if (!Schema::createDatabase(path, &error))
            return false;
        if (kind == QLatin1String("version 0"))
            return DatabaseFile::change(path, {QStringLiteral("PRAGMA user_version = 0")});
        if (kind == QLatin1String("no table"))
            return DatabaseFile::change(path, {QStringLiteral("DROP TABLE tixing")});
        if (kind == QLatin1String("no column"))
            return DatabaseFile::change(path, {QStringLiteral("ALTER TABLE yusuanbiao DROP COLUMN fangshi")});
        if (kind == QLatin1String("newer"))
            return DatabaseFile::change(
                path, {QStringLiteral("PRAGMA user_version = %1").arg(Schema::version + 1)});
        if (kind == QLatin1String("read-only"))
            return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (kind == QLatin1String("damaged")) {
            // Enough records for pages beyond the schema; the last one is then overwritten.
            QStringList inserts;
            for (int i = 0; i < 300; ++i)
                inserts.append(QStringLiteral("INSERT INTO shouzhi(szflag, beizhu) VALUES ('-', '%1')")
                                   .arg(QString(200, QLatin1Char('a' + i % 26))));
            if (!DatabaseFile::change(path, inserts))
                return false;
            QFile file(path);
            const qint64 pageSize = 4096;
            return file.open(QIODevice::ReadWrite) && file.size() > 8 * pageSize &&
                   file.seek(file.size() - pageSize) && file.write(QByteArray(pageSize, '\x5a')) == pageSize;
        }
        return false;
    }

private slots:
    void unusableDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem");
        QTest::newRow("missing") << "missing"
                                 << "找不到数据库文件：";
        QTest::newRow("folder of that name") << "folder"
                                             << "找不到数据库文件：";
        QTest::newRow("empty") << "empty"
                               << "不是本程序的数据库：";
        QTest::newRow("not sqlite") << "garbage"
                                    << "不是本程序的数据库：";
        QTest::newRow("sqlite without our schema") << "foreign"
                                                   << "不是本程序的数据库：";
        QTest::newRow("our tables, no version") << "version 0"
                                                << "不是本程序的数据库：";
        QTest::newRow("a table missing") << "no table"
                                         << "不是本程序的数据库：";
        QTest::newRow("a column missing") << "no column"
                                          << "不是本程序的数据库：";
        QTest::newRow("newer version") << "newer"
                                       << "数据库由较新版本创建：";
        QTest::newRow("read-only file") << "read-only"
                                        << "数据库文件只读：";
        QTest::newRow("damaged page") << "damaged"
                                      << "数据库已损坏：";
    }

    void unusableDatabaseEndsTheProgram()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + QStringLiteral("file60.dat");
        QVERIFY(makeFile(kind, path));
        const QByteArray before = DatabaseFile::contents(path);

        ScriptedPrompt prompt;
        Database db;
        QCOMPARE(Startup::openDatabase(db, folder, prompt), Startup::databaseFailureExitCode);
        QCOMPARE(prompt.texts(), QStringList{"程序有误，请联系开发者（https://fenwyx.example.org/docs/）\n" +
                                             problem + QDir::toNativeSeparators(path)});
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::None);
        // The file is left exactly as it was; a missing one is not created.
        QCOMPARE(QFileInfo(path).isFile(),
                 kind != QLatin1String("missing") && kind != QLatin1String("folder"));
        QCOMPARE(DatabaseFile::contents(path), before);
        QCOMPARE(QDir(folder).entryList(QStringList{"*.bak"}, QDir::Files), QStringList());
    }

    void deliveredDatabaseOpens()
    {
        TestDatabase t;
        ScriptedPrompt prompt;
        Database db;
        QCOMPARE(Startup::openDatabase(db, t.folder(), prompt), 0);
        QVERIFY(prompt.shown().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT username FROM users")).toString(), QStringLiteral("admin"));
    }

    void dateSeparator_data()
    {
        QTest::addColumn<QString>("shortDate");
        QTest::addColumn<QChar>("separator");
        QTest::newRow("chinese") << "2024/3/15" << QChar('/');
        QTest::newRow("iso") << "2024-03-15" << QChar('-');
        QTest::newRow("german") << "15.03.24" << QChar('.');
        QTest::newRow("year character") << "2024年3月15日" << QChar(u'年');
        QTest::newRow("digits only") << "20240315" << QChar('-');
        QTest::newRow("empty") << "" << QChar('-');
    }

    void dateSeparator()
    {
        QFETCH(QString, shortDate);
        QFETCH(QChar, separator);
        QCOMPARE(Startup::dateSeparator(shortDate), separator);
    }

    void chineseLocaleGivesSlash()
    {
        QTranslator translator;
        Startup::useChinese(translator);
        QCOMPARE(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat), QStringLiteral("2024/3/15"));
        QCOMPARE(Startup::dateSeparator(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat)),
                 QLatin1Char('/'));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    }
};

QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
