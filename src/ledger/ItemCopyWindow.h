#pragma once

#include "ledger/ValueCopyWindow.h"

// Window "拷贝项目": copies items of a category of another account book into the category
// selected in the entry window.
class ItemCopyWindow : public ValueCopyWindow
{
    Q_OBJECT
public:
    ItemCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally; the items go to this category of the entry window's book.
    void copyInto(const QString& category);

private:
    void onSourceChosen();
    void onCategoryChosen();

    NoWheelComboBox* m_sourceCategory;
};
