#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// One row of txl: a contact in a category (by id) with its fifteen field values, stored trimmed.
struct Contact
{
    static constexpr int fieldCount = 15;

    qint64 id = 0;
    // 0 when the contact belongs to no category that exists.
    qint64 leibie = 0;
    std::array<QString, fieldCount> fields{};
};
