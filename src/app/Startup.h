#pragma once

#include <QChar>
#include <QString>

class Database;
class Prompt;
class QTranslator;

// The steps of program start that come before the main window.
namespace Startup {

inline constexpr int databaseFailureExitCode = 2;

// Opens file60.dat in the program folder, upgrading an older one. Returns 0 when it is open; otherwise
// the user has been told to contact the developer and what is wrong, and the returned code ends the
// program.
int openDatabase(Database& db, const QString& programFolder, Prompt& prompt);

// Chinese locale for dates and numbers, and Qt's own Chinese texts for standard buttons and dialogs.
void useChinese(QTranslator& qtTranslator);

// Separator of SQL date texts: the first character of a short date text that is not a digit,
// "-" when there is none.
QChar dateSeparator(const QString& shortDate);

} // namespace Startup
