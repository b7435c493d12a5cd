#pragma once

#include "users/UserFormWindow.h"

// Window "新增用户": adds an ordinary user; a user saved without a password gets the default one.
class AddUserWindow : public UserFormWindow
{
    Q_OBJECT
public:
    explicit AddUserWindow(AppContext& context, QWidget* parent = nullptr);

signals:
    void userAdded();

protected:
    void showEvent(QShowEvent* event) override;
    void save() override;

private:
    bool m_noteShown = false;
};
