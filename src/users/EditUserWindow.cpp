/*
 * Fills the shared user form with one user and saves the changes to that user by its stored id.
 * save checks the trimmed names with the store before it asks for confirmation. After a failed
 * update it checks them again, to tell a name taken meanwhile apart from any other error.
 */
#include "users/EditUserWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"

#include <QLineEdit>

EditUserWindow::EditUserWindow(AppContext& context, QWidget* parent)
    : UserFormWindow(context, QStringLiteral("修改用户"), parent)
{
    setObjectName(QStringLiteral("editUserWindow"));
    setNote(QStringLiteral("保留密码为空，则密码不被修改"));
}

void EditUserWindow::edit(const UserStore::User& user)
{
    m_id = user.id;
    m_displayName->setText(user.displayName);
    m_userName->setText(user.userName);
    // The password box is emptied on each fill, so no password typed for one user carries over to
    // the next.
    m_password->clear();
}

void EditUserWindow::save()
{
    const QString userName = m_userName->text().trimmed();
    const QString displayName = m_displayName->text().trimmed();
    const QString password = m_password->text().trimmed();
    UserStore users(m_context.db);
    // refuse shows the message and returns true for any name problem, which ends the save here.
    if (refuse(users.checkUser(m_id, userName, displayName), QStringLiteral("已存在该用户名，不能修改")))
        return;
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改该用户吗？"), Prompt::Icon::Warning))
        return;
    if (!users.updateUser(m_id, userName, displayName, password)) {
        // The unique index decides when another program took the name meanwhile; the check
        // below runs statements of its own, so the reason is taken first.
        const QString reason = m_context.db.lastError();
        // When the second check finds no problem, the database's error saved above is shown
        // instead.
        if (!refuse(users.checkUser(m_id, userName, displayName), QStringLiteral("已存在该用户名，不能修改")))
            m_context.prompt.error(reason);
        return;
    }
    // Sent only after a successful update.
    emit userChanged();
    m_context.prompt.info(QStringLiteral("修改成功"));
}
