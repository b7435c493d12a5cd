#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class Database;
struct sqlite3_stmt;
struct sqlite3_value;

// Reads the rows of one SELECT column by column, for loads of many rows. On the SQLite driver
// it steps its own statement on the program's connection and turns each column straight into
// the value asked for; QSqlQuery would first box every column in a QVariant and have SQLite
// convert every text to UTF-16 in a buffer of its own. On any other driver, or for a bound value
// of a type the SQLite path does not bind, it reads through QSqlQuery. Either way a column reads
// as QSqlQuery::value(column).toString(), toLongLong(), toInt() or toDouble() would give it.
class RowReader
{
public:
    // Prepares, binds and runs the statement; a failure leaves Database::lastError() as
    // Database::query() leaves it, and next() false. A statement that writes runs through QSqlQuery.
    RowReader(Database& db, const QString& sql, const QVariantList& values);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row; false after the last one, or when an engine error ended the read.
    bool next();
    // After next() answered false: whether the rows ended at their end. An engine error has
    // been reported through Database::reportReadFailure() already.
    bool completed() const { return !m_failed; }

    QString text(int column) const;
    // The same text, sharing its string with the earlier rows that held it in this column: for
    // columns drawn from short lists it saves a conversion and an allocation on most rows.
    QString sharedText(int column);
    qint64 int64(int column) const;
    int int32(int column) const;
    double real(int column) const;
    // A date stored as 'YYYY-MM-DD', possibly followed by a time of day; invalid for anything else.
    QDate isoDate(int column) const;

private:
    bool startOnSqlite(Database& db, const QString& sql, const QVariantList& values);
    bool bind(const QVariantList& values);
    // The column of the current row. Its value is read without taking the connection's mutex,
    // which is sound because a Qt connection is only ever used by the thread that opened it.
    sqlite3_value* cell(int column) const;
    // The column as the Qt driver boxes it: the rare stored types convert through it.
    QVariant boxed(int column) const;

    struct BytesHash
    {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>()(bytes); }
    };
    using SharedTexts = std::pmr::unordered_map<std::pmr::string, QString, BytesHash, std::equal_to<>>;

    Database& m_db;
    sqlite3_stmt* m_statement = nullptr;
    bool m_failed = false;
    // The statement has been stepped once to report errors at once, as QSqlQuery::exec() does.
    bool m_firstRowPending = false;
    std::optional<QSqlQuery> m_query;
    // The shared texts live in blocks freed all at once with the reader, not one allocation each.
    std::pmr::monotonic_buffer_resource m_sharedTextMemory{std::size_t(8192)};
    // By column: the stored UTF-8 bytes and the text read from them.
    std::vector<SharedTexts> m_sharedTexts;
};
