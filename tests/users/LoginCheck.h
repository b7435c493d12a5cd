#pragma once

#include "PasswordPromptAnswer.h"
#include "users/PasswordCheckWindow.h"

// Answers the login-password check with a password (the delivered administrator's unless given),
// or cancels it (empty optional), and remembers the prompts it was asked with.
class LoginCheck : public PasswordPromptAnswer<PasswordCheckWindow>
{
public:
    explicit LoginCheck(std::optional<QString> password = QStringLiteral("123456"))
        : PasswordPromptAnswer<PasswordCheckWindow>(std::move(password))
    {
    }
};
