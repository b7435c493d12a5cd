/*
 * Builds the charts page. It has a bar of book, person and year boxes with a hint, a month tab
 * bar, and a tab widget holding three bar pages (each with an expenditure panel, an income panel
 * and a balance line) followed by three pie charts. Choices and tab changes call startRedraw or
 * drawPie. The timer's timeout runs redraw, which calls the draw steps in an order led by the
 * visible tab. Each draw step reads AnalysisStore with owner(), year() and month() taken from the
 * controls at that moment. A failed read is reported through the prompt and stops the steps that
 * remain.
 */
#include "analysis/ChartsPage.h"

#include "analysis/BarChartPanel.h"
#include "analysis/PeriodLists.h"
#include "analysis/PersonList.h"
#include "analysis/store/AnalysisStore.h"
#include "common/AppContext.h"
#include "common/NoWheelComboBox.h"
#include "common/Prompt.h"
#include "data/Clock.h"
#include "data/Database.h"
#include "data/Format.h"
#include "ledger/ListComboBox.h"

#include <QChart>
#include <QChartView>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPieSeries>
#include <QPieSlice>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>

namespace {

} // namespace

// The lambda reads the book box each time it is called, so the person list always follows the book
// selected at that moment.
ChartsPage::ChartsPage(AppContext& context, QWidget* parent)
    : QWidget(parent), m_context(context), m_book(new ListComboBox(this)),
      m_person(new PersonList(
          context, [this] { return m_book->currentData().toInt(); }, this)),
      m_year(new NoWheelComboBox(this)), m_months(new QTabBar(this)), m_hint(new QLabel(this)),
      m_charts(new QTabWidget(this)), m_timer(new QTimer(this))
{
    setObjectName(QStringLiteral("chartsPage"));
    m_book->setObjectName(QStringLiteral("chartBookBox"));
    m_person->setObjectName(QStringLiteral("personBox"));
    m_year->setObjectName(QStringLiteral("yearBox"));
    m_months->setObjectName(QStringLiteral("chartMonthTabs"));
    m_hint->setObjectName(QStringLiteral("hintLabel"));
    m_charts->setObjectName(QStringLiteral("chartTabs"));
    m_timer->setObjectName(QStringLiteral("redrawTimer"));
    // Each start() restarts the 100 ms wait, so only the last of several quick choices leads to
    // redraw.
    m_timer->setInterval(100);
    m_timer->setSingleShot(true);

    m_book->setMinimumContentsLength(8);
    m_person->setMinimumContentsLength(8);
    m_year->setMinimumContentsLength(6);
    for (int month = 1; month <= 12; ++month)
        m_months->addTab(QString::number(month) + QStringLiteral("月"));
    // today's month 1..12 maps to tab index 0..11. The month tabs are connected only further down,
    // so selecting this index starts no redraw.
    const int currentMonth = m_context.clock.today().month() - 1;
    m_months->setCurrentIndex(currentMonth);
    m_months->setTabIcon(currentMonth, QIcon(QStringLiteral(":/icons/tab_marker.png")));
    m_lastMonthTab = currentMonth;

    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("帐套"), this));
    bar->addWidget(m_book);
    bar->addWidget(new QLabel(QStringLiteral("人员"), this));
    bar->addWidget(m_person);
    bar->addWidget(new QLabel(QStringLiteral("年份"), this));
    bar->addWidget(m_year);
    bar->addWidget(m_hint, 1);

    const QStringList names{QStringLiteral("dayOut"),  QStringLiteral("dayIn"),   QStringLiteral("monthOut"),
                            QStringLiteral("monthIn"), QStringLiteral("yearOut"), QStringLiteral("yearIn")};
    const QStringList tabNames{QStringLiteral("日"), QStringLiteral("月"), QStringLiteral("年")};
    const QStringList balanceNames{QStringLiteral("dayBalance"), QStringLiteral("monthBalance"),
                                   QStringLiteral("yearBalance")};
    // Panels are indexed tab*2+sign, with sign 0 for expenditure and 1 for income. For example,
    // MonthTab (1) with sign 1 gives 3, which is MonthIn, and so the name list follows the Bars
    // order.
    for (int tab = DayTab; tab <= YearTab; ++tab) {
        auto* page = new QWidget(m_charts);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(2, 2, 2, 2);
        for (int sign = 0; sign < 2; ++sign) {
            const int which = tab * 2 + sign;
            m_bars[which] = new BarChartPanel(names.at(which), page);
            layout->addWidget(m_bars[which], 1);
        }
        // m_balances is indexed by the Tab value, 0..2, of the bar page it sits on.
        m_balances[tab] = new QLabel(QStringLiteral("收支合计："), page);
        m_balances[tab]->setObjectName(balanceNames.at(tab));
        layout->addWidget(m_balances[tab]);
        m_charts->addTab(page, tabNames.at(tab));
    }
    const QStringList pieNames{QStringLiteral("类别[月]"), QStringLiteral("类别[年]"),
                               QStringLiteral("类别[总]")};
    // The pies are added after the three bar pages, so pie i sits at tab MonthPieTab+i. pie(),
    // pieSeries() and drawPie subtract MonthPieTab to index these arrays.
    for (int i = 0; i < 3; ++i) {
        m_pies[i] = new QChart;
        m_pieSeries[i] = new QPieSeries;
        m_pies[i]->addSeries(m_pieSeries[i]);
        m_pies[i]->legend()->hide();
        m_pies[i]->setAnimationOptions(QChart::NoAnimation);
        auto* view = new QChartView(m_pies[i], m_charts);
        view->setRenderHint(QPainter::Antialiasing);
        m_charts->addTab(view, pieNames.at(i));
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 0);
    layout->addLayout(bar);
    layout->addWidget(m_months);
    layout->addWidget(m_charts, 1);

    connect(m_timer, &QTimer::timeout, this, &ChartsPage::redraw);
    connect(m_book, &ListComboBox::aboutToDropDown, m_person, &PersonList::reset);
    // activated fires only on a choice made by the user, not on setCurrentIndex, so showPage has
    // to call startRedraw itself.
    for (QComboBox* box : {static_cast<QComboBox*>(m_book), static_cast<QComboBox*>(m_person), m_year})
        connect(box, &QComboBox::activated, this, &ChartsPage::startRedraw);
    connect(m_months, &QTabBar::currentChanged, this, &ChartsPage::monthTabChosen);
    // Only the pie tabs react to being shown; redraw has already filled all bar pages.
    connect(m_charts, &QTabWidget::currentChanged, this, &ChartsPage::chartTabShown);
}

void ChartsPage::showPage(const QList<BookName>& books, int currentBookId)
{
    m_book->clear();
    for (const BookName& book : books)
        m_book->addItem(book.name, book.id);
    // findData gives -1 for an id that is not listed, which leaves the book box empty, and redraw
    // then draws nothing.
    m_book->setCurrentIndex(m_book->findData(currentBookId));
    m_person->refill();
    m_person->setCurrentIndex(0);

    const auto years = AnalysisStore(m_context.db).years();
    // A failed read is reported, and the year box is then filled from an empty list.
    if (!years)
        m_context.prompt.error(m_context.db.lastError());
    PeriodLists::fillYears(m_year, years.value_or(QList<int>()));
    // Without records in the current year, findText gives -1, and the year box shows nothing until
    // a year is chosen.
    m_year->setCurrentIndex(
        m_year->findText(QString::number(m_context.clock.today().year()) + QStringLiteral("年")));
    m_hint->setText(m_year->count() == 0
                        ? QStringLiteral("还没有任何收支记录：请先在日常收支表中录入，再查看图表。")
                        : QString());
    startRedraw();
}

void ChartsPage::startRedraw()
{
    m_timer->start();
}

bool ChartsPage::isRedrawPending() const
{
    return m_timer->isActive();
}

void ChartsPage::monthTabChosen(int index)
{
    // Choosing the tab that is already current does not redraw again.
    if (index == m_lastMonthTab)
        return;
    m_lastMonthTab = index;
    startRedraw();
}

void ChartsPage::chartTabShown(int index)
{
    // Pies are drawn on showing only when no redraw is running (processEvents inside redraw can
    // deliver this signal) and a year is chosen.
    if (index >= MonthPieTab && !m_drawing && !m_year->currentText().isEmpty())
        drawPie(Tab(index));
}

Owner ChartsPage::owner() const
{
    // The owner is the chosen book's id and the chosen person.
    return {m_book->currentData().toInt(), m_person->person()};
}

int ChartsPage::year() const
{
    return PeriodLists::number(m_year->currentText());
}

int ChartsPage::month() const
{
    // The tab index 0..11 becomes the month 1..12.
    return m_months->currentIndex() + 1;
}

QString ChartsPage::ownerCaption() const
{
    // The bracket opened here is closed by the caption endings in the draw methods.
    return QLatin1Char('[') + m_book->currentText() + QStringLiteral(" | ") + m_person->currentText();
}

// It returns false so that a draw step can end with return readFailed(), which stops redraw's
// loop.
bool ChartsPage::readFailed()
{
    m_context.prompt.error(m_context.db.lastError());
    return false;
}

void ChartsPage::redraw()
{
    // redraw is public, so a direct call also cancels a pending timeout, which would otherwise
    // draw a second time.
    m_timer->stop();
    // With any box empty, the charts keep what they last showed.
    if (m_book->currentText().isEmpty() || m_person->currentText().isEmpty() ||
        m_year->currentText().isEmpty())
        return;
    // A choice made while drawing waits for the drawing to end, then redraws once.
    if (m_drawing) {
        startRedraw();
        return;
    }
    m_drawing = true;
    QList<std::function<bool()>> steps;
    // The visible tab is drawn first. On a pie tab the order is that pie, then years, days and
    // months. Pies that are not visible wait for chartTabShown.
    const int tab = m_charts->currentIndex();
    if (tab == DayTab)
        steps = {[this] { return drawDays(); }, [this] { return drawMonths(); },
                 [this] { return drawYears(); }};
    else if (tab == MonthTab)
        steps = {[this] { return drawMonths(); }, [this] { return drawDays(); },
                 [this] { return drawYears(); }};
    else
        steps = {[this] { return drawYears(); }, [this] { return drawDays(); },
                 [this] { return drawMonths(); }};
    if (tab >= MonthPieTab)
        steps.prepend([this, tab] { return drawPie(Tab(tab)); });
    for (const auto& step : steps) {
        // A failed read has already been reported; the charts after it keep their old contents.
        if (!step())
            break;
        // The window stays responsive between charts; choices made now restart the timer.
        QCoreApplication::processEvents();
    }
    m_drawing = false;
}

bool ChartsPage::drawDays()
{
    const auto days = AnalysisStore(m_context.db).days(owner(), year(), month());
    if (!days)
        return readFailed();
    QStringList labels;
    QList<double> out;
    QList<double> in;
    for (const PeriodTotal& day : *days) {
        labels.append(QString::number(day.key));
        out.append(day.expenditure);
        in.append(day.income);
    }
    // The caption reads as the owner, then the year and month, then the ending that closes the
    // bracket.
    const QString caption = ownerCaption() + QStringLiteral(" | ") + QString::number(year()) +
                            QStringLiteral("年") + QString::number(month());
    m_bars[DayOut]->setCaption(caption + QStringLiteral("月支出图表]  "));
    m_bars[DayIn]->setCaption(caption + QStringLiteral("月收入图表]  "));
    m_bars[DayOut]->setBars(labels, out);
    m_bars[DayIn]->setBars(labels, in);
    // This comes after setBars, because the balance reads the totals that setBars has just
    // computed.
    showBalance(DayTab, DayOut, DayIn);
    return true;
}

bool ChartsPage::drawMonths()
{
    const auto months = AnalysisStore(m_context.db).months(owner(), year());
    if (!months)
        return readFailed();
    QStringList labels;
    QList<double> out;
    QList<double> in;
    for (const PeriodTotal& month : *months) {
        labels.append(QString::number(month.key) + QStringLiteral("月"));
        out.append(month.expenditure);
        in.append(month.income);
    }
    const QString caption =
        ownerCaption() + QStringLiteral(" | ") + QString::number(year()) + QStringLiteral("年");
    m_bars[MonthOut]->setCaption(caption + QStringLiteral("支出图表]  "));
    m_bars[MonthIn]->setCaption(caption + QStringLiteral("收入图表]  "));
    m_bars[MonthOut]->setBars(labels, out);
    m_bars[MonthIn]->setBars(labels, in);
    showBalance(MonthTab, MonthOut, MonthIn);
    return true;
}

bool ChartsPage::drawYears()
{
    // Results are paired with the year box items by position, so yearTotals must return one total
    // per year, in the order of PeriodLists::years(m_year).
    const auto years = AnalysisStore(m_context.db).yearTotals(owner(), PeriodLists::years(m_year));
    if (!years)
        return readFailed();
    QStringList labels;
    QList<double> out;
    QList<double> in;
    for (int i = 0; i < years->size(); ++i) {
        labels.append(m_year->itemText(i));
        out.append(years->at(i).expenditure);
        in.append(years->at(i).income);
    }
    m_bars[YearOut]->setCaption(ownerCaption() + QStringLiteral(" | 支出图表]  "));
    m_bars[YearIn]->setCaption(ownerCaption() + QStringLiteral(" | 收入图表]  "));
    m_bars[YearOut]->setBars(labels, out);
    m_bars[YearIn]->setBars(labels, in);
    showBalance(YearTab, YearOut, YearIn);
    return true;
}

void ChartsPage::showBalance(Tab tab, Bars out, Bars in)
{
    // The balance is income minus expenditure. For example, in 500 and out 320 show 180.
    m_balances[tab]->setText(QStringLiteral("收支合计：") +
                             formatMoney(m_bars[in]->total() - m_bars[out]->total()) + QStringLiteral("元"));
}

bool ChartsPage::drawPie(Tab tab)
{
    using Scope = AnalysisStore::PieScope;
    const Scope scope = tab == MonthPieTab ? Scope::Month : tab == YearPieTab ? Scope::Year : Scope::Total;
    const auto slices = AnalysisStore(m_context.db).categories(owner(), scope, year(), month());
    if (!slices)
        return readFailed();
    // Tabs 3..5 map to the series 0..2.
    QPieSeries* series = m_pieSeries[tab - MonthPieTab];
    // Old slices are removed first, so a category with no sum left does not linger.
    series->clear();
    double total = 0;
    for (const CategoryTotal& slice : *slices) {
        series->append(slice.category + QLatin1Char(':') + formatNumber(slice.sum) + QStringLiteral(" /"),
                       slice.sum);
        total += slice.sum;
    }
    // The share follows the label, as the label and percentage mark of each slice.
    for (QPieSlice* slice : series->slices()) {
        // percentage() is valid only once every slice is appended, so it is read in a second loop.
        // For example, 30 of 120 gives 0.25, shown as 25.0%.
        slice->setLabel(slice->label() + QLatin1Char(' ') + formatFixed(slice->percentage() * 100, 1, false) +
                        QLatin1Char('%'));
        slice->setLabelVisible(true);
        slice->setLabelArmLengthFactor(0.2);
    }
    // This title closes its own bracket with " ]" instead of the ending that ownerCaption expects.
    QString title = QLatin1Char('[') + m_book->currentText() + QStringLiteral(" | ") +
                    m_person->currentText() + QStringLiteral(" ]  ");
    if (scope == Scope::Month)
        title += QString::number(year()) + QStringLiteral("年") + QString::number(month()) +
                 QStringLiteral("月支出类别图表:");
    else if (scope == Scope::Year)
        title += QString::number(year()) + QStringLiteral("年支出类别图表:");
    else
        title += QStringLiteral("总支出类别图表:");
    m_pies[tab - MonthPieTab]->setTitle(title + formatMoney(total) + QStringLiteral("元"));
    return true;
}

QChart* ChartsPage::pie(Tab tab) const
{
    // tab must be one of the three pie tabs; bar tabs would give a negative index.
    return m_pies[tab - MonthPieTab];
}

QPieSeries* ChartsPage::pieSeries(Tab tab) const
{
    return m_pieSeries[tab - MonthPieTab];
}

QString ChartsPage::balanceText(Tab tab) const
{
    // tab must be DayTab, MonthTab or YearTab, the only pages with a balance line.
    return m_balances[tab]->text();
}
