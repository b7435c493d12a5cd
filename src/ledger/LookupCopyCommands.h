#pragma once

#include <QObject>

struct AppContext;
class BookCopyWindow;
class CategoryCopyWindow;
class CategoryTransferWindow;
class EntryWindow;
class ItemCopyWindow;
class ItemTransferWindow;
class SimpleListCopyWindow;

// The entry window's list-box commands that copy lookup lists from another account book and move
// items between categories. Each opens its window, created on first use and kept for the run.
class LookupCopyCommands : public QObject
{
    Q_OBJECT
public:
    LookupCopyCommands(AppContext& context, EntryWindow& entry);

    // The copy command on a list (LookupListInfo::Index); the items need a selected category.
    void copyList(int list);
    // "[所有字段]拷贝其它帐套的...".
    void copyBook();
    // "转移到..." on the categories or the items.
    void transfer(int list);

private:
    template <typename Window> Window* window(Window*& slot);

    AppContext& m_context;
    EntryWindow& m_entry;
    SimpleListCopyWindow* m_listCopy = nullptr;
    CategoryCopyWindow* m_categoryCopy = nullptr;
    ItemCopyWindow* m_itemCopy = nullptr;
    BookCopyWindow* m_bookCopy = nullptr;
    CategoryTransferWindow* m_categoryTransfer = nullptr;
    ItemTransferWindow* m_itemTransfer = nullptr;
};
