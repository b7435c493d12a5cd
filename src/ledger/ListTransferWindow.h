#pragma once

#include "ledger/store/LookupCopyStore.h"

#include <QDialog>

struct AppContext;
class EntryWindow;
class NoWheelComboBox;
class QGridLayout;
class QLineEdit;

// What the two windows "转移" share: a first row naming what moves (read-only), the row "转移到"
// with the entry window's categories, and the button "转移", which asks, moves the lists and the
// records of the entry window's book in one go, updates the entry window and closes.
class ListTransferWindow : public QDialog
{
    Q_OBJECT
protected:
    ListTransferWindow(AppContext& context, EntryWindow& entry, const QString& caption, QWidget* parent);

    // Shows the window modally with value in the read-only box and category preselected.
    void showFor(const QString& value, const QString& category);
    // The statements of the move to target; false when the database refused them.
    virtual bool move(const QString& target) = 0;
    // What the entry window shows after the move.
    virtual void updateEntry(const QString& target) = 0;

    AppContext& m_context;
    EntryWindow& m_entry;
    LookupCopyStore m_copies;
    QLineEdit* m_value;
    // The first row's cells: caption, value box and, for a category, the text after it.
    QGridLayout* m_rows;

private:
    void transfer();

    NoWheelComboBox* m_target;
};
