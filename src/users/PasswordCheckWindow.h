#pragma once

#include "users/PasswordPromptWindow.h"

// Window "验证": asks again for the logged-in user's login password before a protected action.
class PasswordCheckWindow : public PasswordPromptWindow
{
    Q_OBJECT
public:
    explicit PasswordCheckWindow(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with this prompt; true when the right password was given.
    bool ask(const QString& prompt);

protected:
    bool passwordAccepted(const QString& password) override;
};
