#pragma once

// Expenditure and income of one day, month or year; key is the day, month or year number.
struct PeriodTotal
{
    int key = 0;
    double expenditure = 0;
    double income = 0;

    bool operator==(const PeriodTotal&) const = default;
};
