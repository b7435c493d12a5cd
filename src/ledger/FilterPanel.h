#pragma once

#include "ledger/store/LedgerFilter.h"

#include <QFrame>
#include <functional>

class FilterDateTabs;
class LedgerStore;
class ListComboBox;
class LookupListStore;

// The ledger's filter panel: person, payment method, category, item, sign and note, each
// "全部" or a value, and the date tabs. The lists hold the lookup lists of the active tab's
// book, filled afresh each time one drops down. The panel keeps its choices for the whole run.
class FilterPanel : public QFrame
{
    Q_OBJECT
public:
    // activeBookId gives the id of the book of the active account-book tab.
    FilterPanel(LedgerStore& store, LookupListStore& lists, const QDate& startDate,
                std::function<int()> activeBookId, QWidget* parent = nullptr);

    // The criteria the panel shows; the book is left for the caller.
    LedgerFilter criteria() const;

signals:
    void runRequested();
    void closeRequested();

private:
    ListComboBox* fieldList(const QString& objectName, const QString& key);
    void fillList(ListComboBox* list, const QString& key);
    void reset();

    LedgerStore& m_store;
    LookupListStore& m_lists;
    std::function<int()> m_activeBookId;
    ListComboBox* m_people;
    ListComboBox* m_method;
    ListComboBox* m_category;
    ListComboBox* m_item;
    ListComboBox* m_sign;
    ListComboBox* m_note;
    FilterDateTabs* m_dates;
};
