/*
 * Implements the scripted prompt. Each message and question is added to the shown list, and
 * questions take their queued answers in order. Both file dialogs take queued paths and give an
 * empty path once that queue is empty.
 */
#include "ScriptedPrompt.h"

void ScriptedPrompt::message(const QString& text, Icon icon)
{
    m_shown.append({icon, text, false});
}

Prompt::Answer ScriptedPrompt::ask(const QString& text, Icon icon, bool /*withCancel*/)
{
    // The question is recorded before any answer is taken, so an unexpected question still shows
    // in texts().
    m_shown.append({icon, text, true, defaultAnswer(icon)});
    if (m_answers.isEmpty()) {
        ++m_unexpected;
        return Answer::No;
    }
    return m_answers.dequeue();
}

QString ScriptedPrompt::openFile(const QString& /*caption*/, const QString& /*filter*/)
{
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QString ScriptedPrompt::saveFile(const QString& /*caption*/, const QString& proposedPath,
                                 const QString& /*filter*/)
{
    m_lastProposedPath = proposedPath;
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

QStringList ScriptedPrompt::texts() const
{
    QStringList result;
    for (const Shown& s : m_shown)
        result.append(s.text);
    return result;
}
