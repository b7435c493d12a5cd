#pragma once

#include "users/UserFormWindow.h"

// Window "修改用户": changes an ordinary user's names and, when one is typed, the password; the
// user's grants follow the new name.
class EditUserWindow : public UserFormWindow
{
    Q_OBJECT
public:
    explicit EditUserWindow(AppContext& context, QWidget* parent = nullptr);

    // Fills the form with the user to change; the password box starts empty.
    void edit(const UserStore::User& user);

signals:
    void userChanged();

protected:
    void save() override;

private:
    qint64 m_id = 0;
};
