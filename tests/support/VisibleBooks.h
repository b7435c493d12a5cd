#pragma once

#include "data/Database.h"
#include "ledger/store/BookDirectory.h"

#include <QStringList>

// The names of the books a user may see, in their order, as the selectors list them.
inline QStringList visibleBookNames(Database& db, const QString& userName)
{
    QStringList names;
    for (const BookName& book : BookDirectory(db).visibleBooks(userName))
        names.append(book.name);
    return names;
}
