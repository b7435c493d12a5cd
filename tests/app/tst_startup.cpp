#include "ScriptedPrompt.h"
#include "TestDatabase.h"
#include "app/Startup.h"
#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>

class StartupTest : public QObject
{
    Q_OBJECT
private slots:
    void unusableDatabaseEndsTheProgram_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing") << "missing";
        QTest::newRow("empty") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("folder of that name") << "folder";
        QTest::newRow("sqlite without our schema") << "foreign";
    }

    void unusableDatabaseEndsTheProgram()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + QStringLiteral("file60.dat");
        if (kind == QLatin1String("empty") || kind == QLatin1String("garbage")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            if (kind == QLatin1String("garbage"))
                file.write(QByteArray(4096, 'x'));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(folder).mkdir(QStringLiteral("file60.dat")));
        } else if (kind == QLatin1String("foreign")) {
            QSqlDatabase other =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("foreign"));
            other.setDatabaseName(path);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("CREATE TABLE t(x)")));
            other.close();
        }
        {
            QSqlDatabase::removeDatabase(QStringLiteral("foreign"));
        }

        ScriptedPrompt prompt;
        Database db;
        const int exitCode = Startup::openDatabase(db, folder, prompt);
        QVERIFY(exitCode != 0);
        QCOMPARE(prompt.texts(), QStringList{"程序有误，请联系开发者（https://fenwyx.example.org）"});
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::None);
        // Nothing was created in the program folder.
        if (kind == QLatin1String("missing"))
            QVERIFY(!QFile::exists(path));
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
