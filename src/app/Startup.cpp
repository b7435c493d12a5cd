#include "app/Startup.h"

#include "app/ProgramInfo.h"
#include "common/Prompt.h"
#include "data/Database.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace Startup {

int openDatabase(Database& db, const QString& programFolder, Prompt& prompt)
{
    if (db.open(programFolder + QStringLiteral("file60.dat")))
        return 0;
    // The second line says what is wrong with which file, so the user can mend it or report it.
    prompt.plain(QStringLiteral("程序有误，请联系开发者（") + ProgramInfo::documentationAddress() +
                 QStringLiteral("）\n") + db.lastError());
    return databaseFailureExitCode;
}

void useChinese(QTranslator& qtTranslator)
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    if (qtTranslator.load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qtTranslator);
}

QChar dateSeparator(const QString& shortDate)
{
    for (const QChar c : shortDate) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return c;
    }
    return QLatin1Char('-');
}

} // namespace Startup
