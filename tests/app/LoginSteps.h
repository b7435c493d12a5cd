#pragma once

#include "app/LoginWindow.h"
#include "app/MainWindow.h"

#include <QComboBox>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Steps through the real login window that the main window shows after its first show.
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

// Key presses for ASCII text; other text arrives as an input method commits it.
inline void typeText(QWidget* widget, const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 127;
    if (ascii) {
        QTest::keyClicks(widget, text);
        return;
    }
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QCoreApplication::sendEvent(widget, &commit);
}

inline void type(LoginWindow* login, const QString& userName, const QString& password)
{
    auto* user = login->findChild<QComboBox*>(QStringLiteral("userName"));
    auto* field = login->findChild<QLineEdit*>(QStringLiteral("password"));
    user->lineEdit()->clear();
    typeText(user->lineEdit(), userName);
    field->clear();
    typeText(field, password);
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
