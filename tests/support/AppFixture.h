/*
 * Adds program-folder files to the services fixture: three solid-colour JPEG backgrounds,
 * bg/lc1.jpg to bg/lc3.jpg, and a copy of each report template. Both folders are filled before any
 * test code runs.
 */
#pragma once

#include "ServicesFixture.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>

// One program run's services over a fresh database, with solid-coloured backgrounds in bg/ and
// the delivered report templates in reports/.
class AppFixture : public ServicesFixture
{
public:
    static QColor backgroundColor(int number)
    {
        static const QColor colors[] = {QColor(200, 30, 30), QColor(30, 160, 40), QColor(40, 60, 210)};
        // Valid only for numbers 1 to 3, which map to indexes 0 to 2.
        return colors[number - 1];
    }

    AppFixture()
    {
        QDir(t.folder()).mkdir(QStringLiteral("bg"));
        for (int number = 1; number <= 3; ++number) {
            QImage picture(400, 33, QImage::Format_RGB32);
            picture.fill(backgroundColor(number));
            // JPEG is lossy, so the saved pixels come close to backgroundColor but may not equal
            // it exactly.
            picture.save(backgroundPath(number), "JPG", 95);
        }
        QDir(t.folder()).mkdir(QStringLiteral("reports"));
        // Copies the files, not the subfolders, of the folder named by FENWYX_REPORTS_DIR.
        const QDir templates(QStringLiteral(FENWYX_REPORTS_DIR));
        for (const QString& name : templates.entryList(QDir::Files))
            QFile::copy(templates.filePath(name), t.folder() + QStringLiteral("reports/") + name);
    }

    QString backgroundPath(int number) const
    {
        return t.folder() + QStringLiteral("bg/lc%1.jpg").arg(number);
    }
};
