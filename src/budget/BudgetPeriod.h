#pragma once

#include <QString>

// What the budget page has selected when a budget window opens: the account book (by id, its
// name only shown), and the year and month with their captions ("2015年", "3月").
struct BudgetPeriod
{
    int bookId = 0;
    QString bookName;
    int year = 0;
    int month = 0;
    QString yearText;
    QString monthText;

    // "2015年3月", as the windows and the report title show the month.
    QString caption() const { return yearText + monthText; }
};
