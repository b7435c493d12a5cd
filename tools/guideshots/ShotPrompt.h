#pragma once

#include "common/Prompt.h"

#include <QQueue>

// Answers every question with its default and prints every message, so that no box stops a run
// that nobody watches.
class ShotPrompt : public Prompt
{
public:
    void message(const QString& text, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    QString openFile(const QString& caption, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& proposedPath, const QString& filter) override;

    // The file the next open-file dialog chooses.
    void queueFile(const QString& path) { m_files.enqueue(path); }

private:
    QQueue<QString> m_files;
};
