#pragma once

#include "common/Prompt.h"

#include <QList>
#include <QQueue>
#include <QString>

// A prompt for tests: records every message and question and returns queued answers.
// A question without a queued answer is answered No and recorded as unexpected.
class ScriptedPrompt : public Prompt
{
public:
    struct Shown
    {
        Icon icon;
        QString text;
        bool question;
        // For a question, the answer its Enter would give in the real prompt.
        Answer defaultAnswer = Answer::Yes;
    };

    void message(const QString& text, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    QString openFile(const QString& caption, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& proposedPath, const QString& filter) override;

    void queueAnswer(Answer answer) { m_answers.enqueue(answer); }
    void queueFile(const QString& path) { m_files.enqueue(path); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    QString lastText() const { return m_shown.isEmpty() ? QString() : m_shown.last().text; }
    int unexpectedQuestions() const { return m_unexpected; }
    QString lastProposedPath() const { return m_lastProposedPath; }
    void clear() { m_shown.clear(); }

private:
    QList<Shown> m_shown;
    QQueue<Answer> m_answers;
    QQueue<QString> m_files;
    QString m_lastProposedPath;
    int m_unexpected = 0;
};
