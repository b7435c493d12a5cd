/*
 * Builds the date tabs of the filter panel and turns the selected tab into the date fields of a
 * LedgerFilter. The constructor makes one page per tab, and the tabs must keep the order of
 * LedgerFilter::DateMode, because applyTo casts the current tab index straight to that enum. The
 * two year lists start empty and are refilled from the years callback each time one drops down. A
 * refill keeps the year a list shows if that year is still offered. The month list and the date
 * pickers keep their values between runs.
 */
#include "ledger/FilterDateTabs.h"

#include "data/TextUtil.h"
#include "ledger/ListComboBox.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>

namespace {

QDateEdit* datePicker(const QString& objectName, const QDate& date, QWidget* parent)
{
    auto* picker = new QDateEdit(date, parent);
    picker->setObjectName(objectName);
    picker->setCalendarPopup(true);
    return picker;
}

// Reparents each widget onto a fresh page and lays them out left to right; the trailing stretch
// keeps them packed at the left instead of spread over the tab.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* page = new QWidget(parent);
    auto* layout = new QHBoxLayout(page);
    layout->setContentsMargins(4, 2, 4, 2);
    for (QWidget* widget : widgets) {
        widget->setParent(page);
        layout->addWidget(widget);
    }
    layout->addStretch();
    return page;
}

// The year a list shows, 0 when it shows none.
int yearOf(const ListComboBox* list)
{
    const QString text = list->currentText().trimmed();
    // A blank or whitespace-only text gives 0 without captionDigits being called.
    return text.isEmpty() ? 0 : captionDigits(text).toInt();
}

} // namespace

FilterDateTabs::FilterDateTabs(const QDate& startDate, std::function<QList<int>()> years, QWidget* parent)
    : QTabWidget(parent), m_years(std::move(years)), m_year(yearList(QStringLiteral("filterYear"))),
      m_monthYear(yearList(QStringLiteral("filterMonthYear"))), m_month(new NoWheelComboBox(this)),
      m_day(datePicker(QStringLiteral("filterDay"), startDate, this)),
      m_from(datePicker(QStringLiteral("filterFrom"), QDate(startDate.year(), startDate.month(), 1), this)),
      m_to(datePicker(QStringLiteral("filterTo"),
                      QDate(startDate.year(), startDate.month(), startDate.daysInMonth()), this))
{
    setObjectName(QStringLiteral("filterDates"));
    m_month->setObjectName(QStringLiteral("filterMonth"));
    // applyTo reads the month back from these captions through captionDigits, so each caption must
    // keep its month number.
    for (int month = 1; month <= 12; ++month)
        m_month->addItem(QStringLiteral("%1月").arg(month));
    m_month->setCurrentIndex(0);

    addTab(row(this, {m_year}), QStringLiteral("年"));
    addTab(row(this, {m_monthYear, m_month}), QStringLiteral("月"));
    addTab(row(this, {m_day}), QStringLiteral("日"));
    addTab(row(this, {m_from, new QLabel(QStringLiteral("至")), m_to}), QStringLiteral("自定义"));
    addTab(new QWidget(this), QStringLiteral("全部"));
    // Opens on 全部, so a fresh filter carries no date condition until another tab is chosen.
    setCurrentIndex(int(LedgerFilter::DateMode::All));
}

ListComboBox* FilterDateTabs::yearList(const QString& objectName)
{
    auto* list = new ListComboBox(this);
    list->setObjectName(objectName);
    list->setMinimumContentsLength(6);
    // The list is filled only when it drops down, so its years belong to the book that is active
    // at that moment.
    connect(list, &ListComboBox::aboutToDropDown, this, [this, list] { fillYears(list); });
    return list;
}

void FilterDateTabs::fillYears(ListComboBox* list)
{
    const QString shown = list->currentText();
    list->clear();
    for (int year : m_years())
        list->addItem(QStringLiteral("%1年").arg(year));
    // findText gives -1 when the year shown before is no longer offered; the list then goes blank,
    // and yearOf turns that into 0.
    list->setCurrentIndex(list->findText(shown));
}

void FilterDateTabs::applyTo(LedgerFilter& filter) const
{
    filter.dateMode = LedgerFilter::DateMode(currentIndex());
    // Only the fields of the chosen mode are written; the other date fields keep whatever the
    // filter held.
    switch (filter.dateMode) {
    case LedgerFilter::DateMode::Year:
        filter.year = yearOf(m_year);
        break;
    case LedgerFilter::DateMode::Month:
        filter.year = yearOf(m_monthYear);
        filter.month = captionDigits(m_month->currentText()).toInt();
        break;
    case LedgerFilter::DateMode::Day:
        filter.day = m_day->date();
        break;
    case LedgerFilter::DateMode::Range:
        filter.from = m_from->date();
        filter.to = m_to->date();
        break;
    case LedgerFilter::DateMode::All:
        break;
    }
}
