#pragma once

#include "users/store/UserStore.h"

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;

// The form that the add-user and edit-user windows share: 姓名, 用户名, masked 密码, a note
// panel and "保存"; each window saves in its own way.
class UserFormWindow : public QDialog
{
    Q_OBJECT
protected:
    UserFormWindow(AppContext& context, const QString& title, QWidget* parent);

    virtual void save() = 0;

    void setNote(const QString& text);
    // Tells the user why the names cannot be saved and moves the focus to the box at fault;
    // false when there is nothing to tell.
    bool refuse(UserStore::NameProblem problem, const QString& takenMessage);

    AppContext& m_context;
    QLineEdit* m_displayName;
    QLineEdit* m_userName;
    QLineEdit* m_password;

private:
    QLabel* m_note;
};
