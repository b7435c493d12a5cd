/*
 * Routes the entry window's copy and transfer commands to their windows. Each window type has its
 * own pointer, filled on first use by window(). Each window is parented to the entry window, so it
 * is created once and keeps its state between uses. Categories, items and the other lists each
 * take a different copy window, and items first need a selected category.
 */
#include "ledger/LookupCopyCommands.h"

#include "common/AppContext.h"
#include "common/Prompt.h"
#include "ledger/BookCopyWindow.h"
#include "ledger/CategoryCopyWindow.h"
#include "ledger/CategoryTransferWindow.h"
#include "ledger/EntryWindow.h"
#include "ledger/ItemCopyWindow.h"
#include "ledger/ItemTransferWindow.h"
#include "ledger/LookupListInfo.h"
#include "ledger/SimpleListCopyWindow.h"

LookupCopyCommands::LookupCopyCommands(AppContext& context, EntryWindow& entry)
    : QObject(&entry), m_context(context), m_entry(entry)
{
}

template <typename Window> Window* LookupCopyCommands::window(Window*& slot)
{
    // slot is a reference to the member pointer, so the first call stores the new window there and
    // later calls return that same window.
    if (!slot)
        slot = new Window(m_context, m_entry, &m_entry);
    return slot;
}

void LookupCopyCommands::copyList(int list)
{
    if (list == LookupListInfo::Categories) {
        window(m_categoryCopy)->copyInto();
        return;
    }
    if (list != LookupListInfo::Items) {
        window(m_listCopy)->copyInto(list);
        return;
    }
    const std::optional<QString> category = m_entry.selectedValue(LookupListInfo::Categories);
    if (!category) {
        m_context.prompt.error(QStringLiteral("请先选择所属的类别"));
        return;
    }
    window(m_itemCopy)->copyInto(*category);
}

void LookupCopyCommands::copyBook()
{
    window(m_bookCopy)->copyInto();
}

void LookupCopyCommands::transfer(int list)
{
    // Read once for both branches: for categories it is the value that moves, and for items it is
    // the key they move from.
    const std::optional<QString> category = m_entry.selectedValue(LookupListInfo::Categories);
    if (list == LookupListInfo::Categories) {
        if (!category) {
            m_context.prompt.error(QStringLiteral("请先选择需要转移的类别"));
            return;
        }
        window(m_categoryTransfer)->transfer(*category);
        return;
    }
    const std::optional<QString> item = m_entry.selectedValue(LookupListInfo::Items);
    if (!item) {
        m_context.prompt.error(QStringLiteral("请先选择需要转移的项目"));
        return;
    }
    // The item's category is its key: without a selected category there is nothing to move it from.
    if (category)
        window(m_itemTransfer)->transfer(*category, *item);
}
