/*
 * Adds a book from the shared book form. Each opening by the program rebuilds the user list. save
 * checks the trimmed name, asks for confirmation, then stores the book under the logged-in user
 * with the ticked grants. A failed insert is checked against the name again, so a clash shows the
 * usual refusal rather than the database's own text.
 */
#include "users/AddBookWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"
#include "users/store/BookStore.h"

#include <QLineEdit>
#include <QShowEvent>

AddBookWindow::AddBookWindow(AppContext& context, QWidget* parent)
    : BookFormWindow(context, QStringLiteral("新增帐套"), QStringLiteral("添加"), parent)
{
    setObjectName(QStringLiteral("addBookWindow"));
}

void AddBookWindow::showEvent(QShowEvent* event)
{
    BookFormWindow::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window; only an
    // opening by the program refills the lists, so a restore leaves the user's choices as they
    // are.
    if (event->spontaneous())
        return;
    clearLists();
    fillUserList();
}

void AddBookWindow::save()
{
    const QString name = m_name->text().trimmed();
    BookStore books(m_context.db);
    if (name.isEmpty()) {
        refuse(QStringLiteral("请先填写帐套名称"));
        return;
    }
    if (books.nameExists(name)) {
        refuse(QStringLiteral("已存在同名的帐套，不能添加"));
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要添加该帐套吗？")))
        return;
    const qint64 id = books.addBook(name, m_context.session.userName, grants());
    // addBook gives 0 when nothing was stored; any other value is the new book's id, passed on
    // with bookAdded.
    if (id == 0) {
        // The unique index decides when another program took the name meanwhile; the check
        // below runs statements of its own, so the reason is taken first.
        const QString reason = m_context.db.lastError();
        if (books.nameExists(name))
            refuse(QStringLiteral("已存在同名的帐套，不能添加"));
        else
            m_context.prompt.error(reason);
        return;
    }
    m_name->clear();
    emit bookAdded(id, name);
}
