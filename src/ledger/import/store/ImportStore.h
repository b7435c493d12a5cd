#pragma once

#include "data/Record.h"
#include "ledger/import/store/ListValue.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class Database;

// The statements of an import: which staged records a book holds already, which of their values
// its lookup lists lack, and the one transaction that stores them.
class ImportStore
{
public:
    explicit ImportStore(Database& db);

    // For each record, whether its book holds a record with the same date, sign, unit price,
    // quantity, person and note (letter case ignored). None when a read failed.
    std::optional<std::vector<bool>> duplicates(const std::vector<Record>& records);
    // The persons, methods, categories and items (under their category) of the records that the
    // lookup lists of their book lack, each once, in the order they first appear. None when a
    // read failed.
    std::optional<QList<ListValue>> missingListValues(const std::vector<Record>& records);
    // Stores every record (zjia = unit price × quantity) and adds the list values, all or none.
    bool save(const std::vector<Record>& records, const QList<ListValue>& listValues);

    QString lastError() const;

private:
    Database& m_db;
};
