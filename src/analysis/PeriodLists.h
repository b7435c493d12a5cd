#pragma once

#include <QComboBox>
#include <QList>
#include <QString>

// The year and month lists of the analysis pages: entries read "2015年" and "3月", and what
// the statements need are their digits.
namespace PeriodLists {

// The leading number of an entry's text; 0 when there is none.
inline int number(const QString& text)
{
    int value = 0;
    for (QChar c : text) {
        if (!c.isDigit())
            break;
        value = value * 10 + c.digitValue();
    }
    return value;
}

inline void fillYears(QComboBox* box, const QList<int>& years)
{
    box->clear();
    for (int year : years)
        box->addItem(QString::number(year) + QStringLiteral("年"));
}

inline void fillMonths(QComboBox* box)
{
    for (int month = 1; month <= 12; ++month)
        box->addItem(QString::number(month) + QStringLiteral("月"));
}

inline QList<int> years(const QComboBox* box)
{
    QList<int> years;
    for (int i = 0; i < box->count(); ++i)
        years.append(number(box->itemText(i)));
    return years;
}

} // namespace PeriodLists
