#pragma once

#include <QString>

// Every message box and file dialog of the program goes through this service,
// so that tests can script the answers.
class Prompt
{
public:
    enum class Icon
    {
        None,
        Information,
        Warning,
        Error,
        Question
    };
    enum class Answer
    {
        Yes,
        No,
        Cancel
    };

    virtual ~Prompt() = default;

    // The answer Enter gives to a question: No after the warning icon, which comes before data is
    // deleted, overwritten or changed for good, so that a stray Enter changes nothing.
    static Answer defaultAnswer(Icon icon) { return icon == Icon::Warning ? Answer::No : Answer::Yes; }

    virtual void message(const QString& text, Icon icon) = 0;
    virtual Answer ask(const QString& text, Icon icon, bool withCancel) = 0;
    // Empty text when the user cancels. saveFile does not ask before overwriting: callers do.
    virtual QString openFile(const QString& caption, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& proposedPath, const QString& filter) = 0;

    void error(const QString& text) { message(text, Icon::Error); }
    void info(const QString& text) { message(text, Icon::Information); }
    void warning(const QString& text) { message(text, Icon::Warning); }
    void plain(const QString& text) { message(text, Icon::None); }
    bool askYesNo(const QString& text, Icon icon = Icon::Question)
    {
        return ask(text, icon, false) == Answer::Yes;
    }
    Answer askYesNoCancel(const QString& text, Icon icon = Icon::Question) { return ask(text, icon, true); }
};
