#pragma once

#include "ledger/store/LookupListStore.h"

#include <QDialog>

struct AppContext;
class QLineEdit;

// Window "修改": renames one value of a lookup list, in the list and in every record of the book
// that uses it. The caller puts the new value into its own list box and field afterwards.
class ListRenameWindow : public QDialog
{
    Q_OBJECT
public:
    explicit ListRenameWindow(AppContext& context, QWidget* parent = nullptr);

    // Shows the window modally with value in the upper box; true when a rename was stored.
    // list is the LookupListInfo::Index of the list whose key is given.
    bool rename(const QString& key, int list, int bookId, const QString& value);
    // The old value as the upper box held it, and the new one, of the last stored rename.
    QString oldValue() const { return m_oldValue; }
    QString newValue() const { return m_newValue; }

private:
    void confirm();

    AppContext& m_context;
    LookupListStore m_lists;
    QLineEdit* m_old;
    QLineEdit* m_new;
    QString m_key;
    int m_list = 0;
    int m_bookId = 0;
    QString m_oldValue;
    QString m_newValue;
};
