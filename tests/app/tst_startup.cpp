/*
 * Tests the Startup functions that run before the main window: opening and checking the database
 * file, parsing the command line, choosing the data folder and the guide page, copying templates
 * into the data folder, and finding the date separator and the Chinese translation. Each slot
 * works in its own QTemporaryDir, so its files go when the slot ends. makeFile turns a kind name
 * from the data tables into a file on disk, ranging from nothing at all to a database with a
 * corrupted page. The checks then compare the exit code and the single message shown through
 * ScriptedPrompt, which always begins with the same contact line.
 */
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

    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        // Creates the parent folders first, then succeeds only if every byte was written;
        // WriteOnly truncates an existing file.
        QFile file(path);
        return QDir().mkpath(QFileInfo(path).absolutePath()) && file.open(QIODevice::WriteOnly) &&
               file.write(bytes) == bytes.size();
    }

    // Installed templates as a package leaves them: read-only files in share/fenwyx.
    static bool makeTemplates(const QString& folder)
    {
        // Each template holds "installed " followed by its own relative name, so a copy can be
        // traced to its template; the read-only permissions let the tests check that copies become
        // writable.
        for (const QString& name : {QStringLiteral("bg/lc1.jpg"), QStringLiteral("reports/reportRi.fr3"),
                                    QStringLiteral("Wave/ring.wav")}) {
            const QString path = folder + name;
            if (!writeFile(path, "installed " + name.toUtf8()) ||
                !QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther))
                return false;
        }
        return true;
    }

    // Returns true once the requested kind stands at path; "missing" makes nothing, and an unknown
    // kind returns false so that a misspelt data row fails at its QVERIFY. The first kinds need no
    // schema, and all later ones start from a freshly created database that is then changed.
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
        // One above Schema::version, so the file claims a schema version later than this build
        // knows.
        if (kind == QLatin1String("newer"))
            return DatabaseFile::change(
                path, {QStringLiteral("PRAGMA user_version = %1").arg(Schema::version + 1)});
        // Permissions change only after the schema is created, so the file is a valid database
        // that cannot be written.
        if (kind == QLatin1String("read-only"))
            return QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
        if (kind == QLatin1String("damaged")) {
            // Enough records for pages beyond the schema; the last one is then overwritten.
            QStringList inserts;
            // 300 rows with a 200-character note each add about 60 000 bytes, well beyond the
            // eight 4096-byte pages the size check below demands.
            for (int i = 0; i < 300; ++i)
                inserts.append(QStringLiteral("INSERT INTO shouzhi(szflag, beizhu) VALUES ('-', '%1')")
                                   .arg(QString(200, QLatin1Char('a' + i % 26))));
            if (!DatabaseFile::change(path, inserts))
                return false;
            QFile file(path);
            // 4096 is taken as the page size; the last 4096 bytes are overwritten with one
            // repeated byte value, so a record page rather than the file header is damaged.
            const qint64 pageSize = 4096;
            return file.open(QIODevice::ReadWrite) && file.size() > 8 * pageSize &&
                   file.seek(file.size() - pageSize) && file.write(QByteArray(pageSize, '\x5a')) == pageSize;
        }
        return false;
    }

private slots:
    // Each row pairs a kind of unusable file with the problem text expected after the contact
    // line; a missing file and a folder in its place share one message.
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
        // The bytes are read before the open so that the check below can prove startup changed
        // nothing.
        const QByteArray before = DatabaseFile::contents(path);

        ScriptedPrompt prompt;
        Database db;
        // A failed open returns databaseFailureExitCode and shows exactly one message, without an
        // icon.
        QCOMPARE(Startup::openDatabase(db, path, prompt), Startup::databaseFailureExitCode);
        QCOMPARE(prompt.texts(), QStringList{"程序有误，请联系开发者（https://fenwyx.example.org/docs/）\n" +
                                             problem + QDir::toNativeSeparators(path)});
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::None);
        // The file is left exactly as it was; a missing one is not created.
        QCOMPARE(QFileInfo(path).isFile(),
                 kind != QLatin1String("missing") && kind != QLatin1String("folder"));
        QCOMPARE(DatabaseFile::contents(path), before);
        // No backup is made of an unusable database.
        QCOMPARE(QDir(folder + QStringLiteral("backup")).entryList(QStringList{"*.bak"}, QDir::Files),
                 QStringList());
    }

    void refusalNamesTheNewestBackup()
    {
        QTemporaryDir dir;
        const QString folder = dir.path() + QLatin1Char('/');
        const QString path = folder + QStringLiteral("file60.dat");
        QVERIFY(makeFile(QStringLiteral("damaged"), path));
        QVERIFY(QDir().mkpath(folder + QStringLiteral("backup")));
        // Of the two .dat backups the later-named one is named in the message, and notes.txt is
        // passed over.
        for (const char* name : {"file60-20261211-080000.dat", "file60-20261212-080000.dat", "notes.txt"})
            QVERIFY(QFile(folder + QStringLiteral("backup/") + QString::fromUtf8(name))
                        .open(QIODevice::WriteOnly));

        ScriptedPrompt prompt;
        Database db;
        QCOMPARE(Startup::openDatabase(db, path, prompt), Startup::databaseFailureExitCode);
        QCOMPARE(prompt.texts(),
                 QStringList{
                     "程序有误，请联系开发者（https://fenwyx.example.org/docs/）\n数据库已损坏：" +
                     QDir::toNativeSeparators(path) + "\n最近的备份：" +
                     QDir::toNativeSeparators(folder + QStringLiteral("backup/file60-20261212-080000.dat"))});
    }

    void deliveredDatabaseOpens()
    {
        // The database TestDatabase provides opens with exit code 0, shows no message and holds
        // the admin user.
        TestDatabase t;
        ScriptedPrompt prompt;
        Database db;
        QCOMPARE(Startup::openDatabase(db, t.path(), prompt), 0);
        QVERIFY(prompt.shown().isEmpty());
        QCOMPARE(db.scalar(QStringLiteral("SELECT username FROM users")).toString(), QStringLiteral("admin"));
    }

    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("createDatabase");
        QTest::addColumn<bool>("version");
        QTest::addColumn<bool>("help");
        QTest::addColumn<QString>("error");
        // The columns give the expected fields of Startup::Options; an empty string means the
        // field stays unset, and each error names the offending argument in both languages.
        QTest::newRow("none") << QStringList() << ""
                              << "" << false << false << "";
        QTest::newRow("database") << QStringList{"--database", "/tmp/另一个.dat"} << "/tmp/另一个.dat"
                                  << "" << false << false << "";
        QTest::newRow("create database") << QStringList{"--create-database", "build/file60.dat"} << ""
                                         << "build/file60.dat" << false << false << "";
        QTest::newRow("version") << QStringList{"--version"} << ""
                                 << "" << true << false << "";
        QTest::newRow("help") << QStringList{"--help"} << ""
                              << "" << false << true << "";
        QTest::newRow("short help") << QStringList{"-h"} << ""
                                    << "" << false << true << "";
        // A missing value and an empty value give the same error, so --database never yields an
        // empty path.
        QTest::newRow("database without path")
            << QStringList{"--database"} << ""
            << "" << false << false << "--database 后缺少文件路径 / --database needs a file path";
        QTest::newRow("database with empty path")
            << QStringList{"--database", ""} << ""
            << "" << false << false << "--database 后缺少文件路径 / --database needs a file path";
        // A misspelt option is reported, not taken as a near match.
        QTest::newRow("unknown") << QStringList{"--datbase", "x.dat"} << ""
                                 << "" << false << false
                                 << "未知的参数：--datbase / unknown argument: --datbase";
        // Qt's own options look unknown before the application object strips them; --version still answers.
        QTest::newRow("help after a Qt option")
            << QStringList{"-platform", "offscreen", "--version"} << ""
            << "" << true << false << "未知的参数：-platform / unknown argument: -platform";
    }

    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, database);
        QFETCH(QString, createDatabase);
        QFETCH(bool, version);
        QFETCH(bool, help);
        QFETCH(QString, error);
        // parseArguments receives the arguments without the program name, as every row shows.
        const Startup::Options options = Startup::parseArguments(arguments);
        QCOMPARE(options.databasePath, database);
        QCOMPARE(options.createDatabasePath, createDatabase);
        QCOMPARE(options.showVersion, version);
        QCOMPARE(options.showHelp, help);
        QCOMPARE(options.error, error);
    }

    void versionAndHelpTexts()
    {
        // The version text ends with a newline, ready to print; the help is checked line by line
        // as substrings, so order and extra lines are free.
        QCOMPARE(Startup::versionText(), QStringLiteral("Fenwyx v6.2\n"));
        const QString help = Startup::helpText();
        for (const char* line :
             {"用法 / Usage: fenwyx [选项 / options]", "--database 路径/PATH", "打开另一个数据库文件",
              "open another database file", "显示版本后退出 / print the version and exit",
              "显示本说明后退出 / print this help and exit"})
            QVERIFY2(help.contains(QString::fromUtf8(line)), line);
    }

    void dataFolderChoice_data()
    {
        QTest::addColumn<QString>("executableFolder");
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("userDataFolder");
        QTest::addColumn<QString>("chosen");
        // A writable executable folder keeps the data beside it, otherwise the user data folder is
        // used; either way a trailing slash is added when it is missing, as the second and fourth
        // rows show.
        QTest::newRow("build folder") << "/work/build/" << true << "/home/u/.local/share/Fenwyx"
                                      << "/work/build/";
        QTest::newRow("installed") << "/usr/bin/" << false << "/home/u/.local/share/Fenwyx"
                                   << "/home/u/.local/share/Fenwyx/";
        QTest::newRow("installed, folder with slash") << "/usr/bin/" << false << "/home/u/数据/"
                                                      << "/home/u/数据/";
        QTest::newRow("portable copy without slash")
            << "/media/stick/fenwyx" << true << "/home/u/.local/share/Fenwyx"
            << "/media/stick/fenwyx/";
    }

    void dataFolderChoice()
    {
        QFETCH(QString, executableFolder);
        QFETCH(bool, writable);
        QFETCH(QString, userDataFolder);
        QFETCH(QString, chosen);
        QCOMPARE(Startup::dataFolder(executableFolder, writable, userDataFolder), chosen);
    }

    void installedProgramKeepsDataInTheUserFolder()
    {
        // The same folder is checked twice, before and after share/fenwyx appears two levels up,
        // so only that folder's presence changes the answer.
        QTemporaryDir dir;
        const QString executables = dir.filePath(QStringLiteral("usr/bin/"));
        QVERIFY(QDir().mkpath(executables));
        // A build folder or a portable copy: writable, nothing installed beside it.
        QVERIFY(Startup::keepsDataBesideExecutable(executables));
        // Installed: the templates stand in share/fenwyx, and a writable bin/ (the administrator
        // running it) does not make it portable.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("usr/share/fenwyx"))));
        QVERIFY(!Startup::keepsDataBesideExecutable(executables));
    }

    void guidePageInBuildOrInstall()
    {
        QTemporaryDir dir;
        const QString executables = dir.filePath(QStringLiteral("usr/bin/"));
        QVERIFY(QDir().mkpath(executables));
        const QString installed = dir.filePath(QStringLiteral("usr/share/doc/fenwyx/guide/index.html"));
        // Missing everywhere: the installed place, so that the message names where it belongs.
        QCOMPARE(Startup::guidePage(executables), installed);

        // Creating the installed file leaves the answer as it was, since that path was already
        // returned.
        QVERIFY(QDir().mkpath(QFileInfo(installed).path()));
        QVERIFY(QFile(installed).open(QIODevice::WriteOnly));
        QCOMPARE(Startup::guidePage(executables), installed);

        // A build keeps its own pages beside the executable, and those come first.
        const QString built = executables + QStringLiteral("guide/index.html");
        QVERIFY(QDir().mkpath(executables + QStringLiteral("guide")));
        QVERIFY(QFile(built).open(QIODevice::WriteOnly));
        // Once a guide exists beside the executable it wins over the installed one.
        QCOMPARE(Startup::guidePage(executables), built);
    }

    // prepareDataFolder copies every template into a new data folder, makes the copies
    // owner-writable although the templates are read-only, and leaves a database there that opens
    // with the admin user.
    void firstStartFillsTheDataFolder()
    {
        QTemporaryDir dir;
        const QString templates = dir.filePath(QStringLiteral("share/fenwyx/"));
        QVERIFY(makeTemplates(templates));
        const QString data = dir.filePath(QStringLiteral("home/.local/share/Fenwyx/"));

        ScriptedPrompt prompt;
        QCOMPARE(Startup::prepareDataFolder(data, templates, prompt), 0);
        QCOMPARE(prompt.texts(), QStringList());
        for (const QString& name : {QStringLiteral("bg/lc1.jpg"), QStringLiteral("reports/reportRi.fr3"),
                                    QStringLiteral("Wave/ring.wav")}) {
            QCOMPARE(DatabaseFile::contents(data + name), "installed " + name.toUtf8());
            QVERIFY2(QFileInfo(data + name).permissions() & QFile::WriteOwner, qPrintable(name));
        }
        Database db;
        QCOMPARE(Startup::openDatabase(db, data + QStringLiteral("file60.dat"), prompt), 0);
        QCOMPARE(db.scalar(QStringLiteral("SELECT username FROM users")).toString(), QStringLiteral("admin"));
    }

    void laterStartKeepsTheUsersFiles()
    {
        QTemporaryDir dir;
        const QString templates = dir.filePath(QStringLiteral("share/fenwyx/"));
        QVERIFY(makeTemplates(templates));
        const QString data = dir.filePath(QStringLiteral("data/"));
        ScriptedPrompt prompt;
        QCOMPARE(Startup::prepareDataFolder(data, templates, prompt), 0);

        // The user replaced a background and wrote records; an update installed a new template.
        QVERIFY(writeFile(data + QStringLiteral("bg/lc1.jpg"), "the user's own picture"));
        const QString database = data + QStringLiteral("file60.dat");
        // Records are changed through SQL and the file's bytes kept, so the comparison after the
        // second run covers the whole database file.
        QVERIFY(DatabaseFile::change(database, {QStringLiteral("UPDATE users SET username = 'mine'")}));
        const QByteArray records = DatabaseFile::contents(database);
        QVERIFY(writeFile(templates + QStringLiteral("reports/reportnian.fr3"), "new template"));

        // The second run copies only the template that is new since the first and leaves the
        // replaced picture and the database untouched.
        QCOMPARE(Startup::prepareDataFolder(data, templates, prompt), 0);
        QCOMPARE(prompt.texts(), QStringList());
        QCOMPARE(DatabaseFile::contents(data + QStringLiteral("bg/lc1.jpg")),
                 QByteArray("the user's own picture"));
        QCOMPARE(DatabaseFile::contents(database), records);
        QCOMPARE(DatabaseFile::contents(data + QStringLiteral("reports/reportnian.fr3")),
                 QByteArray("new template"));
    }

    // Each %1 is filled with the temporary root in native separators; a template folder that does
    // not exist and a file blocking the data path both end startup.
    void unusableDataFolderEndsTheProgram_data()
    {
        QTest::addColumn<bool>("withTemplates");
        QTest::addColumn<QString>("dataFolder");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no templates installed") << false << "data/"
                                                << "找不到程序的模板文件夹：%1share/fenwyx";
        QTest::newRow("a file where the folder should be") << true << "blocker/data/"
                                                           << "无法建立数据文件夹：%1blocker/data";
    }

    void unusableDataFolderEndsTheProgram()
    {
        QFETCH(bool, withTemplates);
        QFETCH(QString, dataFolder);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString root = dir.path() + QLatin1Char('/');
        if (withTemplates)
            QVERIFY(makeTemplates(root + QStringLiteral("share/fenwyx/")));
        // The blocker file is written in both rows, but only the second row puts the data folder
        // beneath it, so that folder cannot be created.
        QVERIFY(writeFile(root + QStringLiteral("blocker"), "a file, not a folder"));

        ScriptedPrompt prompt;
        QCOMPARE(
            Startup::prepareDataFolder(root + dataFolder, root + QStringLiteral("share/fenwyx/"), prompt),
            Startup::databaseFailureExitCode);
        QCOMPARE(prompt.texts(), QStringList{"程序有误，请联系开发者（https://fenwyx.example.org/docs/）\n" +
                                             problem.arg(QDir::toNativeSeparators(root))});
        // No database file appears in either case.
        QVERIFY(!QFileInfo::exists(root + QStringLiteral("data/file60.dat")));
    }

    void dateSeparator_data()
    {
        // In every row the expected separator is the first character that is not a digit, and '-'
        // when there is none, as for digits only or an empty string.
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
        // useChinese sets things up so that both the default QLocale's short date and Qt's own
        // button texts come out in Chinese.
        QTranslator translator;
        Startup::useChinese(translator);
        QCOMPARE(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat), QStringLiteral("2024/3/15"));
        QCOMPARE(Startup::dateSeparator(QLocale().toString(QDate(2024, 3, 15), QLocale::ShortFormat)),
                 QLatin1Char('/'));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("是(&Y)"));
    }
};

// QTEST_GUILESS_MAIN creates only a QCoreApplication, since none of these slots build widgets.
QTEST_GUILESS_MAIN(StartupTest)
#include "tst_startup.moc"
