#include "users/OperationCheckWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OperationCheckWindow::OperationCheckWindow(AppContext& context, OperationGuard& guard, QWidget* parent)
    : QDialog(parent), m_context(context), m_guard(guard),
      m_prompt(new QLabel(OperationGuard::promptText(OperationGuard::Kind::Delete), this)),
      m_password(new QLineEdit(this))
{
    setObjectName(QStringLiteral("operationCheckWindow"));
    setWindowTitle(QStringLiteral("验证"));
    setFixedSize(296, 50);

    m_prompt->setObjectName(QStringLiteral("prompt"));
    m_password->setObjectName(QStringLiteral("password"));
    m_password->setEchoMode(QLineEdit::Password);
    auto* ok = new QPushButton(QStringLiteral("确定"), this);
    ok->setObjectName(QStringLiteral("okButton"));
    ok->setDefault(true);
    ok->setAutoDefault(true);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_prompt);
    layout->addWidget(m_password, 1);
    layout->addWidget(ok);

    connect(ok, &QPushButton::clicked, this, &OperationCheckWindow::confirm);
}

bool OperationCheckWindow::check(OperationGuard::Kind kind)
{
    if (m_guard.passes(kind, m_context.clock.now()))
        return true;
    m_kind = kind;
    m_prompt->setText(OperationGuard::promptText(kind));
    return exec() == QDialog::Accepted;
}

void OperationCheckWindow::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    m_password->clear();
    m_password->setFocus();
}

void OperationCheckWindow::confirm()
{
    if (m_guard.accept(m_kind, m_password->text(), m_context.clock.now())) {
        accept();
        return;
    }
    m_context.prompt.error(QStringLiteral("密码错误"));
    m_password->setFocus();
}
