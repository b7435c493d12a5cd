#pragma once

#include "analysis/store/Owner.h"
#include "ledger/store/BookName.h"

#include <QList>
#include <QWidget>
#include <array>

struct AppContext;
class BarChartPanel;
class ListComboBox;
class PersonList;
class QChart;
class QComboBox;
class QLabel;
class QPieSeries;
class QTabBar;
class QTabWidget;
class QTimer;

// Page 图表 of the main window: one account book's expenditure and income as day, month and year
// bars with their totals and balance, and its expenditure by category as pies of a month, a year
// and all time, optionally of one person. Selection events only start the redraw timer, so that a
// burst of them leads to one redraw.
class ChartsPage : public QWidget
{
    Q_OBJECT
public:
    enum Tab
    {
        DayTab,
        MonthTab,
        YearTab,
        MonthPieTab,
        YearPieTab,
        TotalPieTab
    };
    enum Bars
    {
        DayOut,
        DayIn,
        MonthOut,
        MonthIn,
        YearOut,
        YearIn,
        BarsCount
    };

    explicit ChartsPage(AppContext& context, QWidget* parent = nullptr);

    // What showing the page does: the ledger's books and selection, the persons reset, the years
    // of all records with the current one selected, then a redraw.
    void showPage(const QList<BookName>& books, int currentBookId);

    // What the timer does: draws every chart, the active tab's first.
    void redraw();
    bool isRedrawPending() const;

    BarChartPanel* bars(Bars which) const { return m_bars[which]; }
    QChart* pie(Tab tab) const;
    QPieSeries* pieSeries(Tab tab) const;
    QString balanceText(Tab tab) const;

private:
    void startRedraw();
    void monthTabChosen(int index);
    void chartTabShown(int index);
    Owner owner() const;
    int year() const;
    int month() const;
    QString ownerCaption() const;
    // Each draws one pair or one pie from one statement; false when the read failed (said).
    bool drawDays();
    bool drawMonths();
    bool drawYears();
    bool drawPie(Tab tab);
    void showBalance(Tab tab, Bars out, Bars in);
    bool readFailed();

    AppContext& m_context;
    ListComboBox* m_book;
    PersonList* m_person;
    QComboBox* m_year;
    QTabBar* m_months;
    QLabel* m_hint;
    QTabWidget* m_charts;
    std::array<BarChartPanel*, BarsCount> m_bars{};
    std::array<QLabel*, 3> m_balances{};
    std::array<QChart*, 3> m_pies{};
    std::array<QPieSeries*, 3> m_pieSeries{};
    QTimer* m_timer;
    int m_lastMonthTab = -1;
    bool m_drawing = false;
};
