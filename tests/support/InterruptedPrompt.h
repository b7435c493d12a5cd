#pragma once

#include "ScriptedPrompt.h"

#include <functional>

// A prompt during whose questions another run of the program acts on the database.
class InterruptedPrompt : public ScriptedPrompt
{
public:
    Answer ask(const QString& text, Icon icon, bool withCancel) override
    {
        if (meanwhile)
            meanwhile();
        return ScriptedPrompt::ask(text, icon, withCancel);
    }

    std::function<void()> meanwhile;
};
