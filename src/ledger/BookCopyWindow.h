#pragma once

#include "ledger/LookupCopyWindow.h"

// Window "拷贝其他帐套的...": copies every lookup list of another account book into the entry
// window's book, leaving each value there once, and reloads the entry window's lists.
class BookCopyWindow : public LookupCopyWindow
{
    Q_OBJECT
public:
    BookCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent = nullptr);

    // Shows the window modally.
    void copyInto();

private:
    void copy();
};
