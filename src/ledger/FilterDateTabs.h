#pragma once

#include "ledger/store/LedgerFilter.h"

#include <QTabWidget>
#include <functional>

class ListComboBox;
class NoWheelComboBox;
class QDateEdit;

// The date part of the ledger's filter panel: the tabs "年" (a year), "月" (a year and a month),
// "日" (a day), "自定义" (from and to) and "全部" (no date condition).
class FilterDateTabs : public QTabWidget
{
    Q_OBJECT
public:
    // years gives the years of the active tab's book, asked each time a year list drops down.
    FilterDateTabs(const QDate& startDate, std::function<QList<int>()> years, QWidget* parent = nullptr);

    // Sets the date mode and the dates of the filter from the selected tab.
    void applyTo(LedgerFilter& filter) const;

private:
    ListComboBox* yearList(const QString& objectName);
    void fillYears(ListComboBox* list);

    std::function<QList<int>()> m_years;
    ListComboBox* m_year;
    ListComboBox* m_monthYear;
    NoWheelComboBox* m_month;
    QDateEdit* m_day;
    QDateEdit* m_from;
    QDateEdit* m_to;
};
