#pragma once

#include <QFile>
#include <QString>
#include <QTemporaryDir>

// A temporary folder for templates written by a test, and the files they produce.
class TemplateDir
{
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // Writes the text as UTF-8 and returns the file's path.
    QString write(const QString& name, const QString& text) const
    {
        QFile file(path(name));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text.toUtf8());
        return file.fileName();
    }

private:
    QTemporaryDir m_dir;
};
