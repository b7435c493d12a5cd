#pragma once

#include "ledger/query/store/AdvancedQuery.h"
#include "ledger/query/store/AdvancedQueryStore.h"
#include "ledger/query/store/QueryList.h"
#include "ledger/store/LedgerStore.h"

#include <QDialog>
#include <QMap>

struct AppContext;
class FilterDateTabs;
class LedgerPage;
class NoWheelComboBox;
class NumberEdit;
class QGridLayout;
class QLabel;
class QPushButton;
class QThread;
class QueryField;
class QueryPopupList;

// 高级查询: the conditions of a search across every account book the user may see, several values
// a field, with the result on the ledger's tab 高级查询页面. Non-modal and on top of the main
// window, so the conditions can be refined while the result is in view; they stay between showings.
class AdvancedQueryWindow : public QDialog
{
    Q_OBJECT
public:
    AdvancedQueryWindow(AppContext& context, LedgerPage& page, QWidget* parent = nullptr);
    // Waits for a query still reading.
    ~AdvancedQueryWindow() override;

    // What the tool bar's 高级查询 does besides showing the query tab; the conditions are kept.
    void showWindow();
    // The conditions as the controls hold them.
    AdvancedQuery query() const;
    // 查询: the matching records go to the ledger's query tab, which is shown. They are read on a
    // connection of their own in another thread, so that the windows stay responsive while a search
    // over every book reads a million records; 查询 waits meanwhile.
    void runQuery();
    QueryPopupList* popupList() const { return m_popup; }

signals:
    // The query tab shows the result of the last 查询, or is empty after a failed read.
    void resultShown();

private:
    struct TextRow
    {
        QueryField* field = nullptr;
        QPushButton* clear = nullptr;
    };

    void addTextRow(const QString& caption, const QString& name, QueryList list);
    void openList(QueryList list);
    void clearAll();
    void clearNumbers();
    void showResult(std::optional<std::vector<Record>> records, const QString& error);

    AppContext& m_context;
    LedgerPage& m_page;
    AdvancedQueryStore m_store;
    LedgerStore m_records;
    QGridLayout* m_grid;
    QMap<QueryList, TextRow> m_rows;
    FilterDateTabs* m_dates;
    NoWheelComboBox* m_sign;
    NumberEdit* m_price;
    NumberEdit* m_quantity;
    NumberEdit* m_total;
    QLabel* m_numberMessage;
    NoWheelComboBox* m_matching;
    QueryPopupList* m_popup;
    QueryField* m_popupTarget = nullptr;
    QPushButton* m_run = nullptr;
    QThread* m_reader = nullptr;
};
