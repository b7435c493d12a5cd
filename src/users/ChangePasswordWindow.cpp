/*
 * Lets the logged-in user change his own password in three masked boxes, which are emptied on
 * every show and every hide so each showing starts blank. change checks, in this order, that the
 * old password matches the stored one for the session's user name, that the new one is not empty
 * and that it equals the repeat. Only then does it ask for confirmation and write. Each failing
 * check shows its own message, moves the focus to the box to retype and leaves the window open.
 */
#include "users/ChangePasswordWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "users/store/UserStore.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

ChangePasswordWindow::ChangePasswordWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_oldPassword(new QLineEdit(this)),
      m_newPassword(new QLineEdit(this)), m_repeat(new QLineEdit(this))
{
    setObjectName(QStringLiteral("changePasswordWindow"));
    setWindowTitle(QStringLiteral("修改密码"));
    setFixedSize(280, 160);

    m_oldPassword->setObjectName(QStringLiteral("oldPassword"));
    m_newPassword->setObjectName(QStringLiteral("newPassword"));
    m_repeat->setObjectName(QStringLiteral("repeatPassword"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("旧密码："), m_oldPassword);
    form->addRow(QStringLiteral("新密码："), m_newPassword);
    form->addRow(QStringLiteral("重输新密码："), m_repeat);
    for (QLineEdit* field : {m_oldPassword, m_newPassword, m_repeat})
        field->setEchoMode(QLineEdit::Password);

    auto* changeButton = new QPushButton(QStringLiteral("修改"), this);
    changeButton->setObjectName(QStringLiteral("changeButton"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(changeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addStretch();
    layout->addLayout(buttons);

    connect(changeButton, &QPushButton::clicked, this, &ChangePasswordWindow::change);
}

void ChangePasswordWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Cleared on showing as well, so a window reopened after a failed try never shows old input.
    for (QLineEdit* field : {m_oldPassword, m_newPassword, m_repeat})
        field->clear();
    m_oldPassword->setFocus();
}

void ChangePasswordWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Typed passwords do not stay in a hidden window for the rest of the run.
    for (QLineEdit* field : {m_oldPassword, m_newPassword, m_repeat})
        field->clear();
}

void ChangePasswordWindow::change()
{
    UserStore users(m_context.db);
    const QString userName = m_context.session.userName;
    // Every box is read trimmed, so spaces typed around a password are never compared or saved.
    if (!users.passwordMatches(userName, m_oldPassword->text().trimmed())) {
        m_context.prompt.error(QStringLiteral("旧密码不正确"));
        m_oldPassword->setFocus();
        return;
    }
    const QString newPassword = m_newPassword->text().trimmed();
    if (newPassword.isEmpty()) {
        m_context.prompt.error(QStringLiteral("请输入新密码"));
        m_newPassword->setFocus();
        return;
    }
    if (newPassword != m_repeat->text().trimmed()) {
        m_context.prompt.error(QStringLiteral("前后密码不一致"));
        // On a mismatch the focus goes to the first new-password box, not to the repeat.
        m_newPassword->setFocus();
        return;
    }
    // Nothing is written until the user confirms; No leaves the typed boxes as they are.
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改密码吗？"), Prompt::Icon::Warning))
        return;
    if (!users.setPassword(userName, newPassword)) {
        // A failed write shows the database's own error text.
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // The window stays open after success; its boxes are emptied only when it hides.
    m_context.prompt.info(QStringLiteral("密码修改成功"));
}
