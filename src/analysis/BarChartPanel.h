#pragma once

#include "analysis/store/PeriodTotal.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QBarCategoryAxis;
class QBarSeries;
class QBarSet;
class QChart;
class QLabel;
class QValueAxis;

// One bar chart of the charts page: the caption line above, the bars with their values, and the
// total line that keeps the unformatted total for the balance.
class BarChartPanel : public QWidget
{
    Q_OBJECT
public:
    // name prefixes the object names of the caption ("…Caption") and total ("…Total") lines.
    BarChartPanel(const QString& name, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    // Replaces the bars; the total line shows their sum as money.
    void setBars(const QStringList& labels, const QList<double>& values);
    double total() const { return m_total; }

    QStringList labels() const;
    QList<double> values() const;

private:
    QLabel* m_caption;
    QLabel* m_totalLine;
    QChart* m_chart;
    QBarSeries* m_series;
    QBarSet* m_set;
    QBarCategoryAxis* m_axisX;
    QValueAxis* m_axisY;
    double m_total = 0;
};
