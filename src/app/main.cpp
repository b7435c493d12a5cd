/*
 * Starts the program in two passes over the arguments. The first pass reads argv before any
 * application object exists, so --help, --version and the database-creation run work without a
 * display. The second pass reads QCoreApplication::arguments() after QApplication has removed Qt's
 * own options, and any error found there ends the program with the usage code. After that, the
 * data folder is chosen, prepared for an installed copy, and the database is opened. The shared
 * context is then built from locals declared before the main window, so each of them outlives the
 * window.
 */
#include "app/MainWindow.h"
#include "app/ProgramInfo.h"
#include "app/Startup.h"
#include "common/AppContext.h"
#include "common/MessageBoxPrompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/Session.h"
#include "data/Settings.h"

#include <QApplication>
#include <QCoreApplication>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[])
{
    // argv[0], the program itself, is skipped, and each argument is decoded with the local 8-bit
    // encoding.
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();

    const Startup::Options early = Startup::parseArguments(args);
    if (early.showHelp || early.showVersion) {
        std::fputs(qPrintable(early.showHelp ? Startup::helpText() : Startup::versionText()), stdout);
        return 0;
    }
    // Used by the build to deliver a fresh database beside the executable.
    if (!early.createDatabasePath.isEmpty()) {
        // The creation run only needs a core application: no window is shown and no display is
        // required.
        QCoreApplication app(argc, argv);
        QString error;
        if (!Schema::createDatabase(early.createDatabasePath, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    QApplication app(argc, argv);
    // The first pass's error is ignored on purpose, because options such as -platform look unknown
    // until QApplication has stripped them.
    const Startup::Options options = Startup::parseArguments(QCoreApplication::arguments().mid(1));
    if (!options.error.isEmpty()) {
        std::fprintf(stderr, "%s\n\n%s", qPrintable(options.error), qPrintable(Startup::helpText()));
        return Startup::usageExitCode;
    }
    QApplication::setApplicationName(ProgramInfo::title());
    QApplication::setApplicationDisplayName(ProgramInfo::title());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/fenwyx.png")));
    // Closing the main window hides it into the tray; only the exit commands end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    Startup::useChinese(qtTranslator);

    MessageBoxPrompt prompt;
    SystemClock clock;
    Session session;
    const QString executableFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    const bool portable = Startup::keepsDataBesideExecutable(executableFolder);
    session.programFolder = Startup::dataFolder(
        executableFolder, portable, QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    // A portable copy uses the executable's folder as it is. Only the user's folder is created and
    // filled from templates, which an install puts at ../share/fenwyx next to bin/.
    if (!portable) {
        if (const int exitCode = Startup::prepareDataFolder(
                session.programFolder, executableFolder + QStringLiteral("../share/fenwyx"), prompt))
            return exitCode;
    }
    session.startDate = clock.today();
    Database db;
    const QString databasePath = options.databasePath.isEmpty()
                                     ? session.programFolder + QStringLiteral("file60.dat")
                                     : options.databasePath;
    // A nonzero code means the user has already been told what failed, so main only has to return
    // it.
    if (const int exitCode = Startup::openDatabase(db, databasePath, prompt))
        return exitCode;
    // A read that ends on an engine error must not pass for one that found fewer rows.
    db.setReadFailureHandler(
        [&prompt](const QString& message) { prompt.error(QStringLiteral("读取数据出错：") + message); });
    // Settings reads from the database, so it can only be built after the database has opened
    // successfully.
    Settings settings(db);
    AppContext context{db, settings, session, prompt, clock};

    MainWindow mainWindow(context);
    mainWindow.setGuidePage(Startup::guidePage(executableFolder));
    QObject::connect(&mainWindow, &MainWindow::quitRequested, &app, &QCoreApplication::quit);
    mainWindow.showMaximized();
    return app.exec();
}
