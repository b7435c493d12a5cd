/*
 * A modal dialog that renames one value of a lookup list. rename() records the key, list and book
 * the value belongs to, shows the old value, and blocks until confirm() accepts or the user closes
 * the window. confirm() checks in order for unchanged text, a reserved name and a duplicate, then
 * asks yes or no, then renames in the store. Any refusal leaves the dialog open for another try.
 */
#include "ledger/ListRenameWindow.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "ledger/LookupListInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

ListRenameWindow::ListRenameWindow(AppContext& context, QWidget* parent)
    : QDialog(parent), m_context(context), m_lists(context.db), m_old(new QLineEdit(this)),
      m_new(new QLineEdit(this))
{
    setObjectName(QStringLiteral("listRenameWindow"));
    setWindowTitle(QStringLiteral("修改"));
    m_old->setObjectName(QStringLiteral("oldValue"));
    m_new->setObjectName(QStringLiteral("newValue"));
    auto* button = new QPushButton(QStringLiteral("修改"), this);
    button->setObjectName(QStringLiteral("renameButton"));
    button->setAutoDefault(false);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(6);
    layout->addWidget(m_old, 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("修改成"), this), 1, 0);
    layout->addWidget(m_new, 1, 1);
    layout->addWidget(button, 2, 1, Qt::AlignRight);
    setFixedSize(280, sizeHint().height());

    connect(button, &QPushButton::clicked, this, &ListRenameWindow::confirm);
}

bool ListRenameWindow::rename(const QString& key, int list, int bookId, const QString& value)
{
    m_key = key;
    m_list = list;
    m_bookId = bookId;
    m_old->setText(value);
    m_new->clear();
    m_new->setFocus();
    // True only when confirm() reached accept() after the store's rename succeeded; closing the
    // window answers false.
    return exec() == QDialog::Accepted;
}

void ListRenameWindow::confirm()
{
    const QString oldValue = m_old->text();
    // Only the new value is trimmed; the old one is compared exactly as shown.
    const QString newValue = m_new->text().trimmed();
    // Unchanged text does nothing and gives no message, so the dialog stays open.
    if (oldValue == newValue)
        return;
    const QString reserved = LookupListInfo::reservedKey(m_list, newValue);
    if (!reserved.isEmpty()) {
        m_context.prompt.error(LookupListInfo::reservedMessage(m_list, reserved));
        m_new->setFocus();
        return;
    }
    if (m_lists.exists(m_key, newValue, m_bookId)) {
        m_context.prompt.error(QStringLiteral("已存在相同的名称，不能修改"));
        m_new->setFocus();
        return;
    }
    if (!m_context.prompt.askYesNo(QStringLiteral("真的要把 [") + oldValue + QStringLiteral("] 修改成 [") +
                                       newValue + QStringLiteral("] 吗？"),
                                   Prompt::Icon::Warning))
        return;
    if (!m_lists.rename(m_key, oldValue, newValue, m_bookId)) {
        m_context.prompt.error(m_context.db.lastError());
        return;
    }
    // The old and new values are kept only after the store's rename has succeeded.
    m_oldValue = oldValue;
    m_newValue = newValue;
    accept();
}
