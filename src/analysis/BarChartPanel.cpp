/*
 * A bar chart widget with a caption line above, a Qt Charts view of one bar set on a category x
 * axis and a value y axis, and a total line below. setBars replaces the categories and values
 * together, sums the values into m_total and rescales the y axis. labels() and values() read back
 * what the chart holds. total() stays a plain double so the charts page can subtract one panel's
 * total from another's.
 */
#include "analysis/BarChartPanel.h"

#include "data/Format.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QVBoxLayout>
#include <QValueAxis>
#include <algorithm>

// m_chart has no parent here. The chart view takes it over, the chart owns the series and axes,
// and the series owns the set.
BarChartPanel::BarChartPanel(const QString& name, QWidget* parent)
    : QWidget(parent), m_caption(new QLabel(this)), m_totalLine(new QLabel(QStringLiteral("合计："), this)),
      m_chart(new QChart), m_series(new QBarSeries), m_set(new QBarSet(QString())),
      m_axisX(new QBarCategoryAxis), m_axisY(new QValueAxis)
{
    setObjectName(name);
    m_caption->setObjectName(name + QStringLiteral("Caption"));
    m_totalLine->setObjectName(name + QStringLiteral("Total"));

    m_series->append(m_set);
    m_series->setBarWidth(0.3);
    m_series->setLabelsVisible(true);
    m_series->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
    m_set->setLabelColor(Qt::black);
    m_chart->addSeries(m_series);
    m_chart->addAxis(m_axisX, Qt::AlignBottom);
    m_chart->addAxis(m_axisY, Qt::AlignLeft);
    // attachAxis only binds an axis that the chart already holds, so addSeries and addAxis must
    // come first.
    m_series->attachAxis(m_axisX);
    m_series->attachAxis(m_axisY);
    // Alternating light grey and white bands behind the bars instead of grid lines.
    m_axisX->setGridLineVisible(false);
    m_axisY->setGridLineVisible(false);
    m_axisX->setShadesVisible(true);
    m_axisX->setShadesBrush(QColor(233, 233, 233));
    m_axisX->setShadesPen(Qt::NoPen);
    // The y axis labels show whole numbers only.
    m_axisY->setLabelFormat(QStringLiteral("%.0f"));
    m_chart->legend()->hide();
    m_chart->setMargins(QMargins(2, 2, 2, 2));
    m_chart->setAnimationOptions(QChart::NoAnimation);

    auto* view = new QChartView(m_chart, this);
    view->setObjectName(name + QStringLiteral("View"));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(120);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    // Stretch 1 gives the chart all the height that the two label lines leave.
    layout->addWidget(view, 1);
    layout->addWidget(m_totalLine);
}

void BarChartPanel::setCaption(const QString& caption)
{
    m_caption->setText(caption);
}

void BarChartPanel::setBars(const QStringList& labels, const QList<double>& values)
{
    // The set and the categories are emptied before refilling, so a shorter list leaves no stale
    // bars or labels behind.
    m_set->remove(0, m_set->count());
    m_axisX->clear();
    m_axisX->append(labels);
    m_set->append(values);
    m_total = 0;
    // highest starts at 0, so an empty or all-negative list gives the range 0..1 instead of an
    // empty range.
    double highest = 0;
    for (double value : values) {
        m_total += value;
        highest = std::max(highest, value);
    }
    // A month of days leaves no room for level value labels side by side; they stand upright,
    // and the head room above the tallest bar fits its label either way.
    const bool upright = values.size() > 12;
    m_series->setLabelsAngle(upright ? -90 : 0);
    // With 10 bars and a tallest bar of 200 the axis runs 0..230. With 31 bars it runs 0..300,
    // leaving room for the upright labels.
    m_axisY->setRange(0, highest > 0 ? highest * (upright ? 1.5 : 1.15) : 1);
    m_totalLine->setText(QStringLiteral("合计：") + formatMoney(m_total) + QStringLiteral("元"));
}

QStringList BarChartPanel::labels() const
{
    return m_axisX->categories();
}

QList<double> BarChartPanel::values() const
{
    QList<double> values;
    for (int i = 0; i < m_set->count(); ++i)
        values.append(m_set->at(i));
    return values;
}
