#include "users/EditBookWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Session.h"

#include <QLineEdit>

EditBookWindow::EditBookWindow(AppContext& context, QWidget* parent)
    : BookFormWindow(context, QStringLiteral("修改帐套"), QStringLiteral("修改"), parent)
{
    setObjectName(QStringLiteral("editBookWindow"));
}

void EditBookWindow::edit(const BookStore::Book& book)
{
    m_id = book.id;
    m_oldName = book.name;
    m_name->setText(book.name);
    setGrants(BookStore::grants(book.permissions));
    fillUserList();
}

void EditBookWindow::save()
{
    const QString name = m_name->text().trimmed();
    BookStore books(m_context.db);
    if (name.isEmpty()) {
        refuse(QStringLiteral("请先填写新的帐套名称"));
        return;
    }
    // The book itself does not count, so a change of letter case alone is allowed.
    if (name != m_oldName && books.nameExists(name, m_id)) {
        refuse(QStringLiteral("已存在同名的帐套，不能修改"));
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要修改该帐套吗？")))
        return;
    if (!books.updateBook(m_id, name, m_context.session.userName, grants())) {
        // The unique index decides when another program took the name meanwhile; the check
        // below runs statements of its own, so the reason is taken first.
        const QString reason = m_context.db.lastError();
        if (books.nameExists(name, m_id))
            refuse(QStringLiteral("已存在同名的帐套，不能修改"));
        else
            m_context.prompt.error(reason);
        return;
    }
    m_oldName = name;
    emit bookRenamed(m_id, name);
    m_context.prompt.info(QStringLiteral("修改成功"));
}
