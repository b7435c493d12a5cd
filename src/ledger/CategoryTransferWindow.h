#pragma once

#include "ledger/ListTransferWindow.h"

// Window "转移" of a category: moves every item of the entry window's category, and every record
// of its book in that category, to another category. The category itself stays, without items.
class CategoryTransferWindow : public ListTransferWindow
{
    Q_OBJECT
public:
    CategoryTransferWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally for the category.
    void transfer(const QString& category);

protected:
    bool move(const QString& target) override;
    void updateEntry(const QString& target) override;

private:
    QString m_category;
};
