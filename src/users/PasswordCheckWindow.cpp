#include "users/PasswordCheckWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Session.h"
#include "users/UserStore.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

PasswordCheckWindow::PasswordCheckWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_prompt(new QLabel(QStringLiteral("请输入密码"), this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("passwordCheckWindow"));
    setWindowTitle(QStringLiteral("验证"));
    setFixedSize(296, 86);

    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setAutoDefault(true);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addWidget(m_prompt, 0, 0, 1, 2);
    layout->addWidget(m_password, 1, 0);
    layout->addWidget(ok, 1, 1);
    layout->setColumnStretch(0, 1);

    connect(ok, &QPushButton::clicked, this, &PasswordCheckWindow::confirm);
}

bool PasswordCheckWindow::ask(const QString& prompt)
{
    m_prompt->setText(prompt);
    return exec() == QDialog::Accepted;
}

void PasswordCheckWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_password->clear();
    m_password->setFocus();
}

void PasswordCheckWindow::confirm()
{
    if (UserStore(m_context.db).passwordMatches(m_context.session.userName, m_password->text())) {
        accept();
        return;
    }
    m_context.prompt.error(QStringLiteral("密码错误"));
    m_password->setFocus();
}
