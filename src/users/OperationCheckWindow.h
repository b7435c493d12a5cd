#pragma once

#include "users/PasswordPromptWindow.h"
#include "users/store/OperationGuard.h"

// Window "验证" of the operation passwords: asks for the password of one kind of operation on
// records unless its guard is off or the password was accepted within its period.
class OperationCheckWindow : public PasswordPromptWindow
{
    Q_OBJECT
public:
    OperationCheckWindow(AppContext& context, OperationGuard& guard, QWidget* parent = nullptr);

    // True when the operation may go on; false when the window was closed without the password.
    bool check(OperationGuard::Kind kind);

protected:
    bool passwordAccepted(const QString& password) override;

private:
    OperationGuard& m_guard;
    OperationGuard::Kind m_kind = OperationGuard::Kind::Delete;
};
