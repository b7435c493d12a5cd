#pragma once

#include "ledger/ListTransferWindow.h"

// Window "转移" of an item: moves the entry window's selected item, and the records of its book
// that use it, from the entry window's category to another category.
class ItemTransferWindow : public ListTransferWindow
{
    Q_OBJECT
public:
    ItemTransferWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally for the item of the category.
    void transfer(const QString& category, const QString& item);

protected:
    bool move(const QString& target) override;
    void updateEntry(const QString& target) override;

private:
    QString m_category;
    QString m_item;
};
