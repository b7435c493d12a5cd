#pragma once

#include <QString>

// An account book as lists and the grids' 帐套 column show it: its id and its name.
struct BookName
{
    int id = 0;
    QString name;

    bool operator==(const BookName&) const = default;
};
