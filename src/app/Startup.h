#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

class Database;
class Prompt;
class QTranslator;

// The steps of program start that come before the main window.
namespace Startup {

inline constexpr int databaseFailureExitCode = 2;
inline constexpr int usageExitCode = 64;

// What the command line asks for.
struct Options
{
    QString databasePath;       // empty: file60.dat in the data folder
    QString createDatabasePath; // the build delivers a fresh database with this
    bool showVersion = false;
    bool showHelp = false;
    QString error; // not empty: the arguments are wrong, and this says the first fault
};

// Reads on past an unknown argument, as before the application object strips Qt's own options
// (-platform, -style) they look unknown, and --help must still answer without a display.
Options parseArguments(const QStringList& arguments);
QString helpText();
QString versionText();

// The folder of the database and of the files the user may change, ending with a slash: the
// executable's own folder when it is writable (a build or a portable copy), otherwise the user's
// data folder, as an installed program cannot write beside its executable.
QString dataFolder(const QString& executableFolder, bool executableFolderWritable,
                   const QString& userDataFolder);

// True for a build or a portable copy: the executable's folder is writable and no install put
// templates beside it (share/fenwyx next to bin/), so the data stays beside the executable. An
// installed program keeps its data in the user's folder even when the administrator runs it.
bool keepsDataBesideExecutable(const QString& executableFolder);

// The user guide's first page: guide/index.html beside the executable in a build, otherwise where an
// install puts it (share/doc/fenwyx/guide/index.html beside bin/), whether it is there or not.
QString guidePage(const QString& executableFolder);

// Makes the user's data folder usable: creates it, copies each installed template it lacks (a file
// the user replaced stays) and creates the database with the program's own schema when there is
// none. Returns 0 when it is ready; otherwise the user has been told to contact the developer and
// which file or folder failed, and the returned code ends the program.
int prepareDataFolder(const QString& dataFolder, const QString& templatesFolder, Prompt& prompt);

// Opens the database file, upgrading an older one. Returns 0 when it is open; otherwise the user has
// been told to contact the developer and what is wrong, and the returned code ends the program.
int openDatabase(Database& db, const QString& databasePath, Prompt& prompt);

// Chinese locale for dates and numbers, and Qt's own Chinese texts for standard buttons and dialogs.
void useChinese(QTranslator& qtTranslator);

// Separator of SQL date texts: the first character of a short date text that is not a digit,
// "-" when there is none.
QChar dateSeparator(const QString& shortDate);

} // namespace Startup
