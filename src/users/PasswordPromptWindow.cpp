#include "users/PasswordPromptWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordPromptWindow::PasswordPromptWindow(AppContext& context, const QString& prompt, QWidget* parent)
    : QDialog(parent), m_context(context), m_prompt(new QLabel(prompt, this)),
      m_password(new QLineEdit(this)), m_ok(new QPushButton(QStringLiteral("确定"), this))
{
    setWindowTitle(QStringLiteral("验证"));
    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_ok->setObjectName(QStringLiteral("okButton"));
    m_ok->setDefault(true);
    m_ok->setAutoDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &PasswordPromptWindow::confirm);
}

void PasswordPromptWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_password->clear();
    m_password->setFocus();
}

void PasswordPromptWindow::hideEvent(QHideEvent* event)
{
    QDialog::hideEvent(event);
    // Typed passwords do not stay in a hidden window for the rest of the run.
    m_password->clear();
}

void PasswordPromptWindow::confirm()
{
    if (passwordAccepted(m_password->text())) {
        accept();
        return;
    }
    m_context.prompt.error(QStringLiteral("密码错误"));
    m_password->setFocus();
    // Selected, so the next try replaces the wrong password instead of adding to it.
    m_password->selectAll();
}
