#pragma once

#include <QString>
#include <QtGlobal>

// One row of txl_leibie. Contacts refer to the id, so a rename keeps them in the category.
struct ContactCategory
{
    qint64 id = 0;
    QString name;
};
