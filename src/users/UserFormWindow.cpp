/*
 * Builds the form shared by the user windows: three boxes in a form layout, a note panel and a
 * save button that runs the window's own save. Subclasses read the boxes directly and fill the
 * note with setNote. refuse turns a name problem reported by UserStore into an error message and a
 * focus move, so every window reports the same problems with the same texts.
 */
#include "users/UserFormWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

UserFormWindow::UserFormWindow(AppContext& context, const QString& title, QWidget* parent)
    : QDialog(parent), m_context(context), m_displayName(new QLineEdit(this)),
      m_userName(new QLineEdit(this)), m_password(new QLineEdit(this)), m_note(new QLabel(this))
{
    setWindowTitle(title);
    setFixedSize(300, 196);

    m_displayName->setObjectName(QStringLiteral("displayName"));
    m_userName->setObjectName(QStringLiteral("userName"));
    m_password->setObjectName(QStringLiteral("password"));
    // Only the password box is masked; the two names show as typed.
    m_password->setEchoMode(QLineEdit::Password);
    m_note->setObjectName(QStringLiteral("note"));
    m_note->setWordWrap(true);
    // The panel keeps its style even when setNote leaves it empty.
    m_note->setMargin(6);
    m_note->setStyleSheet(
        QStringLiteral("QLabel { background: #fff4c2; color: #7a4b00; border: 1px solid #e0c060; }"));
    auto* saveButton = new QPushButton(QStringLiteral("保存"), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("姓名："), m_displayName);
    form->addRow(QStringLiteral("用户名："), m_userName);
    form->addRow(QStringLiteral("密码："), m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_note);
    layout->addLayout(buttons);

    // The lambda calls the pure virtual save, so each click runs the override of the window that
    // was built.
    connect(saveButton, &QPushButton::clicked, this, [this] { save(); });
}

void UserFormWindow::setNote(const QString& text)
{
    m_note->setText(text);
}

bool UserFormWindow::refuse(UserStore::NameProblem problem, const QString& takenMessage)
{
    // Only None returns false. An administrator display name sends the focus to the 姓名 box, and
    // every other problem ends at the focus move to the 用户名 box below.
    switch (problem) {
    case UserStore::NameProblem::None:
        return false;
    case UserStore::NameProblem::AdministratorDisplayName:
        m_context.prompt.error(QStringLiteral("姓名不能为管理员"));
        m_displayName->setFocus();
        return true;
    case UserStore::NameProblem::EmptyUserName:
        m_context.prompt.error(QStringLiteral("用户名不能为空"));
        break;
    case UserStore::NameProblem::BracketInUserName:
        m_context.prompt.error(QStringLiteral("用户名不能含有“]”"));
        break;
    case UserStore::NameProblem::UserNameTaken:
        // Only a taken user name uses the caller's text, so each window can word that refusal its
        // own way.
        m_context.prompt.error(takenMessage);
        break;
    }
    m_userName->setFocus();
    return true;
}
