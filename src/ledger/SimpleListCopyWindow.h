#pragma once

#include "ledger/ValueCopyWindow.h"

// Windows "拷贝人员", "拷贝收支方式" and "拷贝备注": copy people, payment methods or notes of
// another account book into the entry window's book.
class SimpleListCopyWindow : public ValueCopyWindow
{
    Q_OBJECT
public:
    SimpleListCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally for the people, payment methods or notes (LookupListInfo::Index).
    void copyInto(int list);

private:
    void onSourceChosen();
};
