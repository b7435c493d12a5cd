/*
 * Adds an ordinary user from the shared user form. The first show puts the default password into
 * the form's note. save validates the trimmed names with checkUser, asks for confirmation, stores
 * the user and clears the fields after emitting userAdded.
 */
#include "users/AddUserWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"

#include <QLineEdit>

AddUserWindow::AddUserWindow(AppContext& context, QWidget* parent)
    : UserFormWindow(context, QStringLiteral("新增用户"), parent)
{
    setObjectName(QStringLiteral("addUserWindow"));
}

void AddUserWindow::showEvent(QShowEvent* event)
{
    UserFormWindow::showEvent(event);
    // The note is built once per window, so the default password is read from the database only on
    // the first show.
    if (m_noteShown)
        return;
    m_noteShown = true;
    setNote(QStringLiteral("保留密码为空，则默认密码为") + UserStore(m_context.db).defaultPassword());
}

void AddUserWindow::save()
{
    const QString displayName = m_displayName->text().trimmed();
    const QString userName = m_userName->text().trimmed();
    const QString password = m_password->text().trimmed();
    UserStore users(m_context.db);
    // refuse returns true when it has reported a problem, which ends the save here.
    if (refuse(users.checkUser(0, userName, displayName), QStringLiteral("已存在该用户名，不能添加")))
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要保存该用户吗？"), Prompt::Icon::Warning))
        return;
    if (!users.addUser(userName, displayName, password)) {
        // The unique index decides when another program took the name meanwhile; the check
        // below runs statements of its own, so the reason is taken first.
        const QString reason = m_context.db.lastError();
        if (!refuse(users.checkUser(0, userName, displayName), QStringLiteral("已存在该用户名，不能添加")))
            m_context.prompt.error(reason);
        return;
    }
    emit userAdded();
    m_displayName->clear();
    m_userName->clear();
    m_password->clear();
}
