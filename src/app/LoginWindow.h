#pragma once

#include <QDialog>
#include <QPixmap>

struct AppContext;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTimer;

// The frameless login window: by user name and password, or automatically as the administrator
// when the login settings say so. It closes only after a login; leaving is the exit command.
// It opens on 用户名 while no name is there, else on 密码; Enter in 用户名 goes on to 密码.
class LoginWindow : public QDialog
{
    Q_OBJECT
public:
    explicit LoginWindow(AppContext& context, QWidget* parent = nullptr);

    // Escape and the system's close command do not dismiss the window without a login.
    void reject() override;

signals:
    // The login state holds the user now.
    void loggedIn();
    // The user pressed "退出"; whoever owns the program asks whether to end it.
    void exitRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void prepare();
    void logIn();

    AppContext& m_context;
    QPixmap m_leftPicture;
    QPixmap m_rightPicture;
    QComboBox* m_userName;
    QLineEdit* m_password;
    QPushButton* m_loginButton;
    QPushButton* m_exitButton;
    QTimer* m_closeTimer;
    bool m_prepared = false;
};
