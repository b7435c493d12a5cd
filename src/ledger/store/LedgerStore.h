#pragma once

#include "data/Record.h"
#include "ledger/store/LedgerFilter.h"
#include "ledger/store/RecordCondition.h"

#include <QList>
#include <QString>
#include <optional>
#include <vector>

class Database;
class SortSpec;

// Every statement of the ledger page on table shouzhi.
// Dates are stored as 'YYYY-MM-DD'; periods are date ranges, so the (zhangtao, datee) index
// serves every period load.
class LedgerStore
{
public:
    explicit LedgerStore(Database& db);

    // The conditions of the period loads and of the filter panel.
    static RecordCondition monthCondition(int bookId, int year, int month);
    // Equality with the stored date: a value carrying a time of day is no record of that day.
    static RecordCondition dayCondition(int bookId, const QDate& day);
    static RecordCondition filterCondition(const LedgerFilter& filter);
    // The statement that loads the records matching a condition in the sort order.
    static QString selectStatement(const RecordCondition& condition, const SortSpec& sort);

    // Records with their stored fields; the model computes the others. None when the read failed
    // (the database has told the user why): a part of the rows is never passed off as all of them.
    std::optional<std::vector<Record>> records(const RecordCondition& condition, const SortSpec& sort);
    std::optional<std::vector<Record>> monthRecords(int bookId, int year, int month, const SortSpec& sort);
    std::optional<std::vector<Record>> dayRecords(int bookId, const QDate& day, const SortSpec& sort);
    // No rows when the filter lacks its year; the panel says "请选择年份" before asking.
    std::optional<std::vector<Record>> filteredRecords(const LedgerFilter& filter, const SortSpec& sort);
    // Whether the stored record with this id meets the condition.
    bool matches(qint64 id, const RecordCondition& condition);

    // Years with records in a book, or in any book, ascending.
    QList<int> years(int bookId);
    QList<int> allYears();

    // Stores a new record (date without time of day, zjia = jine × shuliang) and fills in its
    // id and zjia. Refuses a record without a valid date.
    bool addRecord(Record& record);
    // Rewrites the stored fields of the record with its id but its book, which comes back as
    // stored; zjia is worked out again. A record deleted meanwhile is a failure: recordGone().
    bool updateRecord(Record& record);
    bool deleteRecord(qint64 id);
    static QString recordGone();
    // All or none: a failure leaves every record in place.
    bool deleteRecords(const QList<qint64>& ids);

    QString lastError() const;

private:
    Database& m_db;
};
