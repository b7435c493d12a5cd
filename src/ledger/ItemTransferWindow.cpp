/*
 * Moves one item between categories of the entry window's book; transfer() keeps the category and
 * the item for move() and updateEntry().
 */
#include "ledger/ItemTransferWindow.h"

#include "ledger/EntryWindow.h"
#include "ledger/LookupListInfo.h"

ItemTransferWindow::ItemTransferWindow(AppContext& context, EntryWindow& entry, QWidget* parent)
    : ListTransferWindow(context, entry, QStringLiteral("把项目"), parent)
{
    setObjectName(QStringLiteral("itemTransferWindow"));
}

void ItemTransferWindow::transfer(const QString& category, const QString& item)
{
    m_category = category;
    m_item = item;
    showFor(item, category);
}

bool ItemTransferWindow::move(const QString& target)
{
    return m_copies.transferItem(m_category, m_item, target, m_entry.listBookId());
}

void ItemTransferWindow::updateEntry(const QString& target)
{
    // The item leaves the entry window's list only for another category; a move to the same
    // category keeps it shown.
    if (target != m_category)
        m_entry.takeSelectedValue(LookupListInfo::Items);
}
