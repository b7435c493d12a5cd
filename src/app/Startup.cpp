/*
 * Start-up helpers: parse the command line, produce help and version text, choose the data folder
 * and fill it from templates, open the database and switch the locale to Chinese. Preparing or
 * opening the data returns 0 on success. On failure it shows a message naming the documentation
 * address and the problem, and returns databaseFailureExitCode.
 */
#include "app/Startup.h"

#include "app/ProgramInfo.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/DatabaseBackup.h"
#include "data/Schema.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Startup {

Options parseArguments(const QStringList& arguments)
{
    Options options;
    // Only the first unknown argument is recorded, but a missing path returns at once and replaces
    // it. With --foo --database, the error names --database.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == QLatin1String("--version")) {
            options.showVersion = true;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.showHelp = true;
        } else if (argument == QLatin1String("--database") ||
                   argument == QLatin1String("--create-database")) {
            // An empty next argument also counts as missing. ++i consumes the path, so with
            // --database --help, --help becomes the path. A repeated option keeps its last value.
            if (i + 1 == arguments.size() || arguments.at(i + 1).isEmpty()) {
                options.error = QStringLiteral("%1 后缺少文件路径 / %1 needs a file path").arg(argument);
                return options;
            }
            (argument == QLatin1String("--database") ? options.databasePath : options.createDatabasePath) =
                arguments.at(++i);
        } else if (options.error.isEmpty()) {
            options.error = QStringLiteral("未知的参数：%1 / unknown argument: %1").arg(argument);
        }
    }
    return options;
}

QString helpText()
{
    return QStringLiteral(
        "用法 / Usage: fenwyx [选项 / options]\n"
        "\n"
        "  --database 路径/PATH         打开另一个数据库文件 / open another database file\n"
        "  --create-database 路径/PATH  新建数据库文件后退出 / create a new database file and exit\n"
        "  --version                    显示版本后退出 / print the version and exit\n"
        "  --help                       显示本说明后退出 / print this help and exit\n");
}

QString versionText()
{
    return ProgramInfo::title() + QLatin1Char(' ') + ProgramInfo::version() + QLatin1Char('\n');
}

QString dataFolder(const QString& executableFolder, bool executableFolderWritable,
                   const QString& userDataFolder)
{
    // The result always ends with a slash: a writable executable folder app gives app/.
    const QString folder = executableFolderWritable ? executableFolder : userDataFolder;
    return folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

bool keepsDataBesideExecutable(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    // A ../share/fenwyx folder beside the executable sends data to the user folder even when the
    // executable folder is writable.
    return QFileInfo(folder.absolutePath()).isWritable() &&
           !QFileInfo(folder.filePath(QStringLiteral("../share/fenwyx"))).isDir();
}

QString guidePage(const QString& executableFolder)
{
    const QDir folder(executableFolder);
    const QString built = folder.filePath(QStringLiteral("guide/index.html"));
    // The guide beside the executable is preferred. The share path is returned cleaned but
    // unchecked, and showGuide reports it when it is missing.
    if (QFileInfo::exists(built))
        return built;
    return QDir::cleanPath(folder.filePath(QStringLiteral("../share/doc/fenwyx/guide/index.html")));
}

namespace {

// The second line says what is wrong with which file, so the user can mend it or report it.
int refuseStart(Prompt& prompt, const QString& problem)
{
    prompt.plain(QStringLiteral("程序有误，请联系开发者（") + ProgramInfo::documentationAddress() +
                 QStringLiteral("）\n") + problem);
    return databaseFailureExitCode;
}

// Copies every template file, subfolders included, into the data folder. Targets that already
// exist are skipped, so the user's files are never overwritten. The first failure stops the
// copying and fills error, which must not be null.
bool fillDataFolder(const QString& dataFolder, const QString& templatesFolder, QString* error)
{
    const QDir templates(templatesFolder);
    if (!templates.exists()) {
        *error =
            QStringLiteral("找不到程序的模板文件夹：") + QDir::toNativeSeparators(templates.absolutePath());
        return false;
    }
    const QDir data(dataFolder);
    if (!QDir().mkpath(data.absolutePath())) {
        *error = QStringLiteral("无法建立数据文件夹：") + QDir::toNativeSeparators(data.absolutePath());
        return false;
    }
    QDirIterator it(templates.absolutePath(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = data.filePath(templates.relativeFilePath(source));
        if (QFileInfo::exists(target))
            continue;
        // Installed files are read-only; the user's copy is theirs to replace.
        if (!QDir().mkpath(QFileInfo(target).absolutePath()) || !QFile::copy(source, target) ||
            !QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteOwner)) {
            *error = QStringLiteral("无法复制模板文件到：") + QDir::toNativeSeparators(target);
            return false;
        }
    }
    const QString database = data.filePath(QStringLiteral("file60.dat"));
    // A new database is created only when file60.dat is absent, so an existing one is kept as is.
    return QFileInfo::exists(database) || Schema::createDatabase(database, error);
}

} // namespace

int prepareDataFolder(const QString& dataFolder, const QString& templatesFolder, Prompt& prompt)
{
    QString error;
    return fillDataFolder(dataFolder, templatesFolder, &error) ? 0 : refuseStart(prompt, error);
}

int openDatabase(Database& db, const QString& databasePath, Prompt& prompt)
{
    if (db.open(databasePath))
        return 0;
    QString problem = db.lastError();
    // The way back for a damaged or lost file: the newest copy the program made.
    if (const QStringList copies = DatabaseBackup::copiesOf(databasePath); !copies.isEmpty())
        problem += QStringLiteral("\n最近的备份：") + QDir::toNativeSeparators(copies.first());
    return refuseStart(prompt, problem);
}

void useChinese(QTranslator& qtTranslator)
{
    // The default locale is set first, so QLocale() selects the Chinese qtbase translation. The
    // translator is installed only when it loads, and the caller owns it, so it must outlive the
    // application.
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

QChar dateSeparator(const QString& shortDate)
{
    for (const QChar c : shortDate) {
        // Only ASCII digits are skipped, so the first other character is the separator: digits, a
        // slash, digits gives a slash. An empty or all-digit string gives '-'.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return c;
    }
    return QLatin1Char('-');
}

} // namespace Startup
