/*
 * Asks for the password of one kind of operation in a single-row window, unless the guard already
 * lets that kind pass at the clock's current time. check records the kind and its prompt before
 * showing the window modally. passwordAccepted hands the typed password to the guard with that
 * kind and the time, so the password checked is the one for the operation asked about.
 */
#include "users/OperationCheckWindow.h"

#include "common/AppContext.h"
#include "data/Clock.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

OperationCheckWindow::OperationCheckWindow(AppContext& context, OperationGuard& guard, QWidget* parent)
    : PasswordPromptWindow(context, OperationGuard::promptText(OperationGuard::Kind::Delete), parent),
      m_guard(guard)
{
    setObjectName(QStringLiteral("operationCheckWindow"));
    setFixedSize(296, 50);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addWidget(m_prompt);
    layout->addWidget(m_password, 1);
    layout->addWidget(m_ok);
}

bool OperationCheckWindow::check(OperationGuard::Kind kind)
{
    // When the guard passes, no window appears and the operation goes on at once.
    if (m_guard.passes(kind, m_context.clock.now()))
        return true;
    m_kind = kind;
    m_prompt->setText(OperationGuard::promptText(kind));
    return exec() == QDialog::Accepted;
}

bool OperationCheckWindow::passwordAccepted(const QString& password)
{
    return m_guard.accept(m_kind, password, m_context.clock.now());
}
