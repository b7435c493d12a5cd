#pragma once

#include <QString>

// Whose records a chart or report sums: one account book, and one person of it or everyone.
struct Owner
{
    int bookId = 0;
    // Empty for every person of the book.
    QString person;
};
