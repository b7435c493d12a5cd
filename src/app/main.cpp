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
#include <QStringList>
#include <QTranslator>
#include <cstdio>

int main(int argc, char* argv[])
{
    const QStringList args = [&] {
        QStringList list;
        for (int i = 1; i < argc; ++i)
            list.append(QString::fromLocal8Bit(argv[i]));
        return list;
    }();

    // Used by the build to deliver a fresh database beside the executable.
    if (args.size() == 2 && args.at(0) == QLatin1String("--create-database")) {
        QCoreApplication app(argc, argv);
        QString error;
        if (!Schema::createDatabase(args.at(1), &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
        return 0;
    }

    QApplication app(argc, argv);
    QApplication::setApplicationDisplayName(ProgramInfo::title());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/fenwyx.png")));
    // Closing the main window hides it into the tray; only the exit commands end the program.
    QApplication::setQuitOnLastWindowClosed(false);
    QTranslator qtTranslator;
    Startup::useChinese(qtTranslator);

    MessageBoxPrompt prompt;
    SystemClock clock;
    Session session;
    session.programFolder = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    session.startDate = clock.today();
    Database db;
    if (const int exitCode = Startup::openDatabase(db, session.programFolder, prompt))
        return exitCode;
    // A read that ends on an engine error must not pass for one that found fewer rows.
    db.setReadFailureHandler(
        [&prompt](const QString& message) { prompt.error(QStringLiteral("读取数据出错：") + message); });
    Settings settings(db);
    AppContext context{db, settings, session, prompt, clock};

    MainWindow mainWindow(context);
    QObject::connect(&mainWindow, &MainWindow::quitRequested, &app, &QCoreApplication::quit);
    mainWindow.showMaximized();
    return app.exec();
}
