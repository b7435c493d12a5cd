#pragma once

#include "ledger/LookupCopyWindow.h"

#include <optional>

class QCheckBox;
class QListWidget;

// Window "拷贝类别/项目": copies categories of another account book, with the chosen items of
// one or with all items of each (unless "不拷贝项目" is checked), into the entry window's book.
class CategoryCopyWindow : public LookupCopyWindow
{
    Q_OBJECT
public:
    CategoryCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally.
    void copyInto();

private:
    void onSourceChosen();
    void onCategoryChosen();
    void onWithoutItemsToggled(bool without);
    // Shows the category's items of the source book, all selected.
    void showItems(const QString& category);
    void clearItems();
    void copySelected();
    void copyAll();

    QListWidget* m_categories;
    QListWidget* m_items;
    QCheckBox* m_withoutItems;
    // The source category whose items the items list shows; by name, since a copied category
    // leaves the list and the next one takes its row.
    std::optional<QString> m_shownCategory;
};
