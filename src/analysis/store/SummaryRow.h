#pragma once

#include <QString>

// One line of the monthly summary: a person's expenditure and income in one account book.
struct SummaryRow
{
    QString book;
    QString person;
    double expenditure = 0;
    double income = 0;

    double balance() const { return income - expenditure; }
    bool operator==(const SummaryRow&) const = default;
};
