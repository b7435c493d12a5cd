/*
 * Replaces the program's boxes for an unwatched run: messages and questions go to standard error,
 * each question takes its icon's default answer, and open-file dialogs return queued paths.
 */
#include "ShotPrompt.h"

#include <cstdio>

void ShotPrompt::message(const QString& text, Icon)
{
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
}

Prompt::Answer ShotPrompt::ask(const QString& text, Icon icon, bool)
{
    std::fprintf(stderr, "question: %s\n", qPrintable(text));
    return defaultAnswer(icon);
}

QString ShotPrompt::openFile(const QString&, const QString&)
{
    // Paths come out in the order queueFile added them; an empty queue gives an empty path.
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ShotPrompt::saveFile(const QString&, const QString&, const QString&)
{
    return {};
}
