/*
 * Supplies the category-specific parts of a ListTransferWindow: the label completing "把类别 …
 * 下的所有项目", the database move of one category's contents, and the update of the entry window
 * afterwards.
 */
#include "ledger/CategoryTransferWindow.h"

#include "ledger/EntryWindow.h"

#include <QGridLayout>
#include <QLabel>

CategoryTransferWindow::CategoryTransferWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : ListTransferWindow(context, entry, QStringLiteral("把类别"), parent)
{
    setObjectName(QStringLiteral("categoryTransferWindow"));
    m_rows->addWidget(new QLabel(QStringLiteral("下的所有项目"), this), 0, 2);
}

void CategoryTransferWindow::transfer(const QString& category)
{
    m_category = category;
    showFor(category, category);
}

bool CategoryTransferWindow::move(const QString& target)
{
    return m_copies.transferCategory(m_category, target, m_entry.listBookId());
}

void CategoryTransferWindow::updateEntry(const QString& target)
{
    // Moving onto the same category leaves the items shown; otherwise they have moved away and the
    // field is emptied.
    if (target != m_category)
        m_entry.clearItems();
}
