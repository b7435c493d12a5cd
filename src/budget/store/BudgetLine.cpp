/*
 * Turns a budget line's restrictions into its display text and works out its remainder from the
 * sign.
 */
#include "budget/store/BudgetLine.h"

QString BudgetLine::description() const
{
    QString text;
    for (const QString* restriction : {&people, &fangshi, &leibie, &xiangmu}) {
        if (!restriction->isEmpty())
            text += QLatin1Char('[') + *restriction + QLatin1Char(']');
    }
    return text.isEmpty() ? all() : text;
}

double BudgetLine::remainder(const QString& sign, double budget, double actual)
{
    // With budget 100 and actual 130, expenditure gives -30 and any other sign gives 30.
    return sign == expenditure() ? budget - actual : actual - budget;
}
