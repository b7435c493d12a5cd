#pragma once

#include "common/Prompt.h"

// The real prompt: Qt message boxes and file dialogs captioned with the application title.
class MessageBoxPrompt : public Prompt
{
public:
    void message(const QString& text, Icon icon) override;
    Answer ask(const QString& text, Icon icon, bool withCancel) override;
    QString openFile(const QString& caption, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& proposedPath, const QString& filter) override;
};
