#pragma once

#include "ledger/store/LookupCopyStore.h"
#include "ledger/store/LookupListStore.h"

#include <QDialog>

struct AppContext;
class EntryWindow;
class NoWheelComboBox;
class QListWidget;
class QVBoxLayout;

// What the windows that copy lookup lists from another account book share: the source-book
// selector at the top, which offers the entry window's books except its own, and the statements.
// The windows change the entry window's lists only through its public methods.
class LookupCopyWindow : public QDialog
{
    Q_OBJECT
protected:
    LookupCopyWindow(AppContext& context, EntryWindow& entry, QWidget* parent);

    // Fills the selector with the entry window's books but the one it enters into, none selected.
    void refillSources();
    // 0 when no book is chosen.
    int sourceBookId() const;
    QString sourceBookName() const;
    // The values that held does not have, letter case ignored, in their order.
    static QStringList missingFrom(const QStringList& values, const QStringList& held);
    // Every value of a list box, in its order.
    static QStringList listed(const QListWidget* list);
    void showDatabaseError();

    AppContext& m_context;
    EntryWindow& m_entry;
    LookupListStore m_lists;
    LookupCopyStore m_copies;
    NoWheelComboBox* m_source;
    // The selector is its first row; each window adds its own below.
    QVBoxLayout* m_layout;
};
