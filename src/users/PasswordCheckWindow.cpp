/*
 * Asks again for the login password of the session's user, with the prompt on its own row above
 * the field and the button. ask sets the prompt, runs the window modally and reports whether it
 * was accepted. passwordAccepted compares the typed text, untrimmed, with the stored password for
 * the session's user name.
 */
#include "users/PasswordCheckWindow.h"

#include "common/AppContext.h"
#include "data/Session.h"
#include "users/store/UserStore.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordCheckWindow::PasswordCheckWindow(AppContext& context, QWidget* parent)
    : PasswordPromptWindow(context, QStringLiteral("请输入密码"), parent)
{
    setObjectName(QStringLiteral("passwordCheckWindow"));
    setFixedSize(296, 86);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_prompt, 0, 0, 1, 2);
    layout->addWidget(m_password, 1, 0);
    layout->addWidget(m_ok, 1, 1);
    // Only the field's column stretches, so the button keeps its width.
    layout->setColumnStretch(0, 1);
}

bool PasswordCheckWindow::ask(const QString& prompt)
{
    m_prompt->setText(prompt);
    return exec() == QDialog::Accepted;
}

bool PasswordCheckWindow::passwordAccepted(const QString& password)
{
    // A fresh UserStore on the shared database is made for each try.
    return UserStore(m_context.db).passwordMatches(m_context.session.userName, password);
}
