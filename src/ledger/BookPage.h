#pragma once

#include "data/grid/GridColumn.h"
#include "data/grid/GridFooterCell.h"
#include "ledger/store/BookName.h"
#include "ledger/store/RecordCondition.h"
#include "ledger/store/RecordTableModel.h"

#include <QWidget>

class DataGrid;
class Prompt;

// One page of the ledger's account-book tabs: its own records and the grid that shows them
// with the income, expenditure and balance footer. Each page also remembers the month and day
// tabs it was last loaded with, so that coming back to it needs no reload.
class BookPage : public QWidget
{
    Q_OBJECT
public:
    BookPage(Prompt& prompt, QWidget* parent = nullptr);
    ~BookPage() override;

    // The columns of a ledger grid and its income, expenditure and balance footer; the import's
    // staging grid shows its rows the same way.
    static QList<GridColumn> gridColumns();
    static QList<QList<GridFooterCell>> gridFooter();

    RecordTableModel* model() { return &m_records; }
    const RecordTableModel* model() const { return &m_records; }
    DataGrid* grid() const { return m_grid; }

    // The names the 帐套 column shows for the stored book ids.
    void setBookNames(const QList<BookName>& books);
    // The light yellow of the advanced query's results.
    void markAsQueryPage();

    int rememberedMonth() const { return m_month; }
    int rememberedDay() const { return m_day; }
    void rememberPeriod(int monthIndex, int dayIndex);

    // What the shown records were loaded by: exactly the records that meet the condition, and
    // how to tell the user that a saved record does not: its date "不在当前月份" for a period,
    // the record "不符合当前筛选条件" for the filter. The period names the dates for the
    // printed title ("2026年3月"); empty when the records are of any date.
    struct View
    {
        RecordCondition condition;
        QString outside;
        bool byPeriod = true;
        QString period;
    };
    const View& view() const { return m_view; }
    void showRecords(std::vector<Record> records, View view);

private:
    RecordTableModel m_records;
    DataGrid* m_grid;
    int m_month = 0;
    int m_day = 0;
    View m_view;
};
