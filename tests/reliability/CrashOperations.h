#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class Database;

// The record-changing operations the crash harness interrupts, each on the sample database that
// fillSample() makes. An operation returns false when the store refused it.
namespace CrashOperations {

struct Operation
{
    QString name;
    std::function<bool(Database&, const QString& folder)> run;
    // What the database cannot tell alone (the diary's documents): a problem, or empty.
    std::function<QString(Database&, const QString& folder)> check = {};
};

const QList<Operation>& all();
const Operation* find(const QString& name);

// Two households' books full of records, lists, budget lines and a user granted many books.
bool fillSample(Database& db, QString* error);

} // namespace CrashOperations
