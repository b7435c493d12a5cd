#pragma once

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QString>
#include <cstddef>
#include <cstdint>

// Helpers of the fuzz targets: the readers under test open files by path, so an input is written
// to a file of this process first.
namespace FuzzInput {

inline void ensureApplication(bool withGui = false)
{
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    if (QCoreApplication::instance())
        return;
    if (withGui) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    } else {
        new QCoreApplication(argc, argv);
    }
}

inline QString writeFile(const uint8_t* data, size_t size, const char* extension)
{
    const QString path = QDir::tempPath() + QStringLiteral("/fenwyx-fuzz-%1.%2")
                                                .arg(QCoreApplication::applicationPid())
                                                .arg(QString::fromLatin1(extension));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    return path;
}

} // namespace FuzzInput
