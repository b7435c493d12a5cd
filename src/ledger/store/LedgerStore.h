#pragma once

#include "data/Record.h"
#include "ledger/store/BookName.h"
#include "ledger/store/LedgerFilter.h"
#include "ledger/store/RecordCondition.h"

#include <QList>
#include <QString>
#include <vector>

class Database;
class SortSpec;

// Every statement of the ledger page on table shouzhi, and the account-book names it shows.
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

    // Records with their stored fields; the model computes the others.
    std::vector<Record> records(const RecordCondition& condition, const SortSpec& sort);
    std::vector<Record> monthRecords(int bookId, int year, int month, const SortSpec& sort);
    std::vector<Record> dayRecords(int bookId, const QDate& day, const SortSpec& sort);
    // No rows when the filter lacks its year; the panel says "请选择年份" before asking.
    std::vector<Record> filteredRecords(const LedgerFilter& filter, const SortSpec& sort);

    // Years with records in a book, or in any book, ascending.
    QList<int> years(int bookId);
    QList<int> allYears();

    // Stores a new record (date without time of day, zjia = jine × shuliang) and fills in its
    // id and zjia. Refuses a record without a valid date.
    bool addRecord(Record& record);
    // Rewrites every stored field of the record with its id; zjia is worked out again.
    bool updateRecord(Record& record);
    bool deleteRecord(qint64 id);
    // All or none: a failure leaves every record in place.
    bool deleteRecords(const QList<qint64>& ids);

    // 0 when no book has the name.
    int bookId(const QString& name);
    // Empty when no book has the id.
    QString bookName(int id);
    // Every account book, by id: the grids' 帐套 column names records of any book.
    QList<BookName> books();
    // The books whose permission string holds the user's bracketed name, by id.
    QList<BookName> visibleBooks(const QString& userName);

    QString lastError() const;

private:
    QList<BookName> bookNames(const QString& sql, const QVariantList& values);

    Database& m_db;
};
