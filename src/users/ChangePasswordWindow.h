#pragma once

#include <QDialog>

struct AppContext;
class QLineEdit;

// Window "修改密码": a user who is not the administrator changes his own login password.
class ChangePasswordWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ChangePasswordWindow(AppContext& context, QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void change();

    AppContext& m_context;
    QLineEdit* m_oldPassword;
    QLineEdit* m_newPassword;
    QLineEdit* m_repeat;
};
