#include "data/RowReader.h"

#include "data/Database.h"

#include <limits>
#include <sqlite3.h>

namespace {

template <typename Char> int digitsAt(const Char* text, int from, int count)
{
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        const Char c = text[i];
        if (c < Char('0') || c > Char('9'))
            return -1;
        value = value * 10 + int(c - Char('0'));
    }
    return value;
}

// Parsed by hand from UTF-16 or UTF-8 alike: QDate::fromString would be the slowest step of a
// large load. Each of the first ten characters must be ASCII, so bytes and characters agree.
template <typename Char> QDate parseIsoDate(const Char* text, qsizetype size)
{
    if (size < 10 || text[4] != Char('-') || text[7] != Char('-'))
        return {};
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    if (year < 0 || month < 0 || day < 0)
        return {};
    return QDate(year, month, day);
}

QDate parseIsoDate(const QString& text)
{
    return parseIsoDate(text.utf16(), text.size());
}

// Whether Qt's UTF-8 decoding gave the text SQLite's own conversion to UTF-16 gives, the one
// QSqlQuery shows. They part only on a leading byte-order mark (SQLite keeps it), malformed
// bytes and U+FFFE or U+FFFF (each side has its own U+FFFD for those).
bool convertsAlike(std::string_view bytes, const QString& text)
{
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return false;
    for (const QChar c : text) {
        if (c.unicode() >= 0xFFFD)
            return false;
    }
    return true;
}

std::string_view utf8(sqlite3_value* value)
{
    // The text first, then its length: asking for the text may convert the value.
    const char* data = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return {data, std::size_t(sqlite3_value_bytes(value))};
}

// A stored text from its UTF-8 bytes, as the Qt driver would show it.
QString storedText(sqlite3_value* value, std::string_view bytes)
{
    QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
    if (convertsAlike(bytes, text))
        return text;
    const auto* data = static_cast<const QChar*>(sqlite3_value_text16(value));
    return QString(data, sqlite3_value_bytes16(value) / qsizetype(sizeof(QChar)));
}

QVariant boxedValue(sqlite3_value* value);

QString textOf(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_TEXT:
        return storedText(value, utf8(value));
    case SQLITE_NULL:
        return {};
    default:
        return boxedValue(value).toString();
    }
}

// The value as the Qt driver boxes it: the rare stored types convert through it.
QVariant boxedValue(sqlite3_value* value)
{
    switch (sqlite3_value_type(value)) {
    case SQLITE_INTEGER:
        return qint64(sqlite3_value_int64(value));
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_BLOB: {
        const char* data = static_cast<const char*>(sqlite3_value_blob(value));
        return QByteArray(data, sqlite3_value_bytes(value));
    }
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    default:
        return textOf(value);
    }
}

} // namespace

RowReader::RowReader(Database& db, const QString& sql, const QVariantList& values) : m_db(db)
{
    if (!startOnSqlite(db, sql, values))
        m_query.emplace(db.query(sql, values));
}

RowReader::~RowReader()
{
    sqlite3_finalize(m_statement);
}

bool RowReader::startOnSqlite(Database& db, const QString& sql, const QVariantList& values)
{
    sqlite3* handle = db.sqliteHandle();
    if (!handle)
        return false;
    const QByteArray text = sql.toUtf8();
    const char* tail = nullptr;
    if (sqlite3_prepare_v2(handle, text.constData(), int(text.size()) + 1, &m_statement, &tail) !=
            SQLITE_OK ||
        !m_statement) {
        sqlite3_finalize(m_statement);
        m_statement = nullptr;
        return false;
    }
    // Errors (a second statement, a count of values that does not match, a failed step) are
    // left to QSqlQuery, which reports them as it always has; a failed read runs again there,
    // so only statements that change nothing take this path.
    const bool single = QByteArrayView(tail, text.constData() + text.size()).trimmed().isEmpty();
    const bool readOnly = sqlite3_stmt_readonly(m_statement) != 0;
    const int step = single && readOnly && bind(values) ? sqlite3_step(m_statement) : SQLITE_ERROR;
    if (step == SQLITE_ROW) {
        m_firstRowPending = true;
        return true;
    }
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return step == SQLITE_DONE;
}

bool RowReader::bind(const QVariantList& values)
{
    if (sqlite3_bind_parameter_count(m_statement) != values.size())
        return false;
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& value = values.at(i);
        const int index = i + 1;
        int result = SQLITE_OK;
        if (value.isNull()) {
            result = sqlite3_bind_null(m_statement, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Int:
            case QMetaType::Bool:
                result = sqlite3_bind_int(m_statement, index, value.toInt());
                break;
            case QMetaType::UInt:
            case QMetaType::LongLong:
                result = sqlite3_bind_int64(m_statement, index, value.toLongLong());
                break;
            case QMetaType::Double:
                result = sqlite3_bind_double(m_statement, index, value.toDouble());
                break;
            case QMetaType::QString: {
                // A null text binds NULL, as the Qt driver binds it.
                const QString* text = static_cast<const QString*>(value.constData());
                result = text->isNull() ? sqlite3_bind_null(m_statement, index)
                                        : sqlite3_bind_text16(m_statement, index, text->utf16(),
                                                              int(text->size() * qsizetype(sizeof(char16_t))),
                                                              SQLITE_TRANSIENT);
                break;
            }
            default:
                return false;
            }
        }
        if (result != SQLITE_OK)
            return false;
    }
    return true;
}

bool RowReader::next()
{
    if (m_query) {
        if (m_query->next())
            return true;
        m_failed = !m_db.readCompleted(*m_query);
        return false;
    }
    if (!m_statement)
        return false;
    if (m_firstRowPending) {
        m_firstRowPending = false;
        return true;
    }
    const int step = sqlite3_step(m_statement);
    if (step == SQLITE_ROW)
        return true;
    if (step != SQLITE_DONE) {
        // Busy, corrupt or I/O: the rows read so far are not all there are.
        m_failed = true;
        m_db.reportReadFailure(QString::fromUtf8(sqlite3_errmsg(m_db.sqliteHandle())));
    }
    // Ends the read at once instead of when the reader goes.
    sqlite3_finalize(m_statement);
    m_statement = nullptr;
    return false;
}

sqlite3_value* RowReader::cell(int column) const
{
    return sqlite3_column_value(m_statement, column);
}

QVariant RowReader::boxed(int column) const
{
    return m_query ? m_query->value(column) : boxedValue(cell(column));
}

QString RowReader::text(int column) const
{
    return m_query ? m_query->value(column).toString() : textOf(cell(column));
}

QString RowReader::sharedText(int column)
{
    if (m_query)
        return text(column);
    sqlite3_value* value = cell(column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return textOf(value);
    const std::string_view bytes = utf8(value);
    while (m_sharedTexts.size() <= std::size_t(column))
        m_sharedTexts.emplace_back(&m_sharedTextMemory);
    SharedTexts& texts = m_sharedTexts[std::size_t(column)];
    const auto found = texts.find(bytes);
    if (found != texts.end())
        return found->second;
    return texts.emplace(bytes, storedText(value, bytes)).first->second;
}

qint64 RowReader::int64(int column) const
{
    if (m_query)
        return boxed(column).toLongLong();
    sqlite3_value* value = cell(column);
    if (sqlite3_value_type(value) == SQLITE_INTEGER)
        return sqlite3_value_int64(value);
    return boxedValue(value).toLongLong();
}

int RowReader::int32(int column) const
{
    if (m_query)
        return boxed(column).toInt();
    sqlite3_value* value = cell(column);
    if (sqlite3_value_type(value) == SQLITE_INTEGER) {
        const qint64 number = sqlite3_value_int64(value);
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return int(number);
    }
    return boxedValue(value).toInt();
}

double RowReader::real(int column) const
{
    if (m_query)
        return boxed(column).toDouble();
    sqlite3_value* value = cell(column);
    switch (sqlite3_value_type(value)) {
    case SQLITE_FLOAT:
        return sqlite3_value_double(value);
    case SQLITE_INTEGER:
        return double(sqlite3_value_int64(value));
    default:
        return boxedValue(value).toDouble();
    }
}

QDate RowReader::isoDate(int column) const
{
    if (m_query)
        return parseIsoDate(text(column));
    sqlite3_value* value = cell(column);
    if (sqlite3_value_type(value) != SQLITE_TEXT)
        return parseIsoDate(textOf(value));
    const std::string_view bytes = utf8(value);
    return parseIsoDate(bytes.data(), qsizetype(bytes.size()));
}
