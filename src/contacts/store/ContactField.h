#pragma once

#include <QString>
#include <optional>

// The configuration of one of the fifteen contact fields (a row of txl_zd): its name, shown as
// label and column title, its column width and whether it is shown.
struct ContactField
{
    static constexpr int defaultWidth = 100;

    int number = 0;
    QString name;
    // No size stored: the grid uses defaultWidth.
    std::optional<int> size;
    bool display = true;

    int width() const { return size.value_or(defaultWidth); }
};
