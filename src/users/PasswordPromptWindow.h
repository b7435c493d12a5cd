#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;
class QPushButton;

// What the two "验证" windows share: a prompt, a masked password field and "确定". The field is
// emptied and focused whenever the window shows and emptied again when it hides; a wrong password
// says "密码错误" and keeps the window open. Each window lays the three controls out itself and
// decides which password is right.
class PasswordPromptWindow : public QDialog
{
    Q_OBJECT
protected:
    PasswordPromptWindow(AppContext& context, const QString& prompt, QWidget* parent);

    // Whether the typed password lets the action go on.
    virtual bool passwordAccepted(const QString& password) = 0;

    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

    AppContext& m_context;
    QLabel* m_prompt;
    QLineEdit* m_password;
    QPushButton* m_ok;

private:
    void confirm();
};
