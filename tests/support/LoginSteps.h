#pragma once

#include "UserTyping.h"
#include "app/LoginWindow.h"
#include "app/MainWindow.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Steps through the real login window that the main window shows after its first show; only for
// tests that link the app library.
namespace LoginSteps {

// Shows the main window and waits for its timer to bring up the login window.
inline LoginWindow* start(MainWindow& window)
{
    window.showMaximized();
    LoginWindow* login = nullptr;
    const bool shown = QTest::qWaitFor([&] {
        login = window.findChild<LoginWindow*>(QStringLiteral("loginWindow"));
        return login && login->isVisible();
    });
    return shown ? login : nullptr;
}

inline void type(LoginWindow* login, const QString& userName, const QString& password)
{
    auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
    auto* field = login->findChild<QLineEdit*>(QStringLiteral("password"));
    user->lineEdit()->clear();
    UserTyping::typeText(user->lineEdit(), userName);
    field->clear();
    UserTyping::typeText(field, password);
}

inline void clickLogin(LoginWindow* login)
{
    QTest::mouseClick(login->findChild<QPushButton*>(QStringLiteral("loginButton")), Qt::LeftButton);
}

// Starts the program and logs in; false when the login window did not close.
inline bool logIn(MainWindow& window, const QString& userName, const QString& password)
{
    LoginWindow* login = start(window);
    if (!login)
        return false;
    type(login, userName, password);
    clickLogin(login);
    return !login->isVisible();
}

} // namespace LoginSteps
