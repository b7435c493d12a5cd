#pragma once

#include <QDialog>

struct AppContext;
class QLabel;
class QLineEdit;

// Window "验证": asks again for the logged-in user's login password before a protected action.
class PasswordCheckWindow : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordCheckWindow(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with this prompt; true when the right password was given.
    bool ask(const QString& prompt);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirm();

    AppContext& m_context;
    QLabel* m_prompt;
    QLineEdit* m_password;
};
