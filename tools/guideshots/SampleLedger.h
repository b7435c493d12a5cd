#pragma once

#include <QDate>
#include <QString>

class Database;

// A household's book with half a year of records, its lookup lists and a budget, ending on today;
// reminders, contacts and a diary entry (its document in folder's files/).
namespace SampleLedger {

bool fill(Database& db, const QString& folder, const QDate& today);

} // namespace SampleLedger
