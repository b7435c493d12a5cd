#include "ledger/PeriodStrip.h"

#include "ledger/BookSelector.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace {

QTabBar* periodTabBar(const QString& objectName, QWidget* parent)
{
    auto* bar = new QTabBar(parent);
    bar->setObjectName(objectName);
    bar->setExpanding(false);
    bar->setUsesScrollButtons(true);
    bar->setElideMode(Qt::ElideNone);
    bar->setDrawBase(false);
    bar->setIconSize(QSize(12, 12));
    // Compact tabs: the 32 day tabs across the page, and the twelve month tabs beside the book
    // selector, fit a 1024 pixel wide screen whole; only a narrower window needs the scroll buttons.
    bar->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 2px 4px; min-width: 18px; margin-right: -1px; border: 1px solid #a8a8a8;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #ececec; }"
        "QTabBar::tab:!selected { margin-top: 2px; }"
        "QTabBar::tab:selected { background: #ffffff; border-bottom-color: #ffffff; }"
        "QTabBar::tab:hover:!selected { background: #e2ecf7; }"));
    return bar;
}

} // namespace

PeriodStrip::PeriodStrip(const QDate& startDate, BookSelector* selector, QWidget* parent)
    : QWidget(parent), m_startDate(startDate), m_days(periodTabBar(QStringLiteral("dayTabs"), this)),
      m_months(periodTabBar(QStringLiteral("monthTabs"), this))
{
    setObjectName(QStringLiteral("periodStrip"));
    for (int month = 1; month <= monthTabCount; ++month)
        m_months->addTab(QStringLiteral("%1月").arg(month));
    m_days->addTab(QString());
    for (int day = 1; day < dayTabCount; ++day)
        m_days->addTab(QStringLiteral("%1").arg(day, 2, 10, QLatin1Char('0')));

    const QIcon marker(QStringLiteral(":/icons/tab_marker.png"));
    m_months->setTabIcon(startDate.month() - 1, marker);
    m_days->setTabIcon(startDate.day(), marker);
    m_months->setCurrentIndex(startDate.month() - 1);
    m_days->setCurrentIndex(0);
    setUpDays(startDate);

    auto* lower = new QHBoxLayout;
    lower->setContentsMargins(0, 0, 0, 0);
    lower->addWidget(selector);
    lower->addStretch();
    lower->addWidget(m_months);
    auto* layout = new QVBoxLayout(this);
    // Off the window's right edge, which the page reaches, so that the last tab shows its border.
    layout->setContentsMargins(0, 0, 4, 0);
    layout->setSpacing(2);
    layout->addWidget(m_days);
    layout->addLayout(lower);

    connect(m_months, &QTabBar::currentChanged, this, &PeriodStrip::onMonthChanged);
    connect(m_days, &QTabBar::currentChanged, this, &PeriodStrip::periodChosen);
}

int PeriodStrip::monthIndex() const
{
    return m_months->currentIndex();
}

int PeriodStrip::dayIndex() const
{
    return m_days->currentIndex();
}

void PeriodStrip::selectPeriod(int monthIndex, int dayIndex)
{
    const QSignalBlocker monthsQuiet(m_months);
    const QSignalBlocker daysQuiet(m_days);
    m_months->setCurrentIndex(monthIndex);
    setUpDays(QDate(year(), monthIndex + 1, 15));
    m_days->setCurrentIndex(dayIndex);
}

void PeriodStrip::setUpDays(const QDate& date)
{
    // Hiding the selected day lets the tab bar pick another one; that is no choice of the user.
    const QSignalBlocker quiet(m_days);
    m_days->setTabText(0, m_months->tabText(m_months->currentIndex()));
    const int lastDay = date.daysInMonth();
    for (int day = 25; day < dayTabCount; ++day)
        m_days->setTabVisible(day, day <= lastDay);
}

void PeriodStrip::onMonthChanged()
{
    setUpDays(QDate(year(), monthIndex() + 1, 15));
    emit periodChosen();
}

void PeriodStrip::stepMonth(int step)
{
    PeriodStrip::step(m_months, step);
}

void PeriodStrip::stepDay(int step)
{
    PeriodStrip::step(m_days, step);
}

void PeriodStrip::step(QTabBar* bar, int step)
{
    // Hidden day tabs (the 31st of a short month) are passed over; at either end nothing moves.
    for (int index = bar->currentIndex() + step; index >= 0 && index < bar->count(); index += step) {
        if (bar->isTabVisible(index)) {
            bar->setCurrentIndex(index);
            return;
        }
    }
}
