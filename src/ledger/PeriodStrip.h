#pragma once

#include <QDate>
#include <QWidget>

class BookSelector;
class QTabBar;

// The period strip of the ledger page: 32 day tabs across the width (tab 0 stands for the whole
// month and carries the month's caption, tabs 1 to 31 are "01" to "31"), and below them the
// account-book selector at the left and the twelve month tabs "1月" to "12月" at the right.
// Periods are months and days of the year the program was started in.
class PeriodStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int dayTabCount = 32;
    static constexpr int monthTabCount = 12;

    // Starts on the start date's month with the whole-month tab selected; the tabs of the start
    // month and the start day carry the marker.
    PeriodStrip(const QDate& startDate, BookSelector* selector, QWidget* parent = nullptr);

    int year() const { return m_startDate.year(); }
    int monthIndex() const;
    // 0 for the whole month, else the day of the month.
    int dayIndex() const;
    // Selects the tabs without a load, the day tabs set up for that month first.
    void selectPeriod(int monthIndex, int dayIndex);
    // Tab 0 takes the selected month tab's caption; the tabs after the date's last day are hidden.
    void setUpDays(const QDate& date);
    // What the month and day keys do: the neighbouring month (within the year), or the
    // neighbouring day tab (the whole month before day 1), chosen as by a click.
    void stepMonth(int step);
    void stepDay(int step);

signals:
    // The user chose a month or a day tab: the active book is to be loaded for it.
    void periodChosen();

private:
    void onMonthChanged();
    static void step(QTabBar* bar, int step);

    QDate m_startDate;
    QTabBar* m_days;
    QTabBar* m_months;
};
