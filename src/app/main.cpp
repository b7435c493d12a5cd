#include "data/Schema.h"

#include <QCoreApplication>
#include <QStringList>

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
    return 0;
}
