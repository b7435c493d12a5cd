#pragma once

#include <QString>

// A value of a book's lookup list: the list key (people, fangshi, leibie, or a category's name for
// its items) and the value.
struct ListValue
{
    int bookId = 0;
    QString key;
    QString value;

    bool operator==(const ListValue&) const = default;
};
