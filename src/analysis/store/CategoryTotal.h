#pragma once

#include <QString>

// The expenditure of one category, a slice of the category pies.
struct CategoryTotal
{
    QString category;
    double sum = 0;

    bool operator==(const CategoryTotal&) const = default;
};
