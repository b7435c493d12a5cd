#pragma once

#include <QDate>

class Database;

// A household's book with half a year of records, its lookup lists and a budget, ending on today.
namespace SampleLedger {

bool fill(Database& db, const QDate& today);

} // namespace SampleLedger
