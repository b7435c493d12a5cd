#pragma once

#include "ledger/LookupCopyWindow.h"

class QGroupBox;
class QListWidget;

// A copy window over one list: the values of the source book that the entry window's list lacks,
// copied one by one ("所选" button or a double click) or all at once, each into the entry
// window's list and the book it enters into.
class ValueCopyWindow : public LookupCopyWindow
{
    Q_OBJECT
protected:
    ValueCopyWindow(AppContext& context, EntryWindow& entry, const QString& copyAllCaption,
                    const QString& copySelectedCaption, QWidget* parent);

    // The entry window's list (LookupListInfo::Index) the values go to and their key in table leibie.
    void setTarget(int list, const QString& key);
    // Shows the values that the entry window's list does not hold.
    void showValues(const QStringList& values);

    QGroupBox* m_group;
    QListWidget* m_values;
    int m_list = 0;
    QString m_key;

private:
    void copySelected();
    void copyAll();
};
