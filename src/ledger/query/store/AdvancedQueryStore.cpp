/*
 * Turns an AdvancedQuery into a RecordCondition on table shouzhi and reads the matches through
 * LedgerStore; it also reads the lookup values for the pop-up lists. Both paths start from the ids
 * of the books BookDirectory says the user sees. Every statement binds its values to "?" marks, so
 * each term's values must be appended in the order its marks appear. condition() decides whether a
 * search can find anything at all, and records() skips the database read when it cannot.
 */
#include "ledger/query/store/AdvancedQueryStore.h"

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/TextUtil.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/LedgerStore.h"

#include <QSqlQuery>

namespace {

// "?, ?, ?" for count values.
QString placeholders(qsizetype count)
{
    // A count of 0 gives an empty string.
    QStringList marks;
    marks.fill(QStringLiteral("?"), count);
    return marks.join(QStringLiteral(", "));
}

// The ids are appended to values in list order, matching the marks returned: ids 4 and 9 give "(?,
// ?)" with 4 then 9 bound.
QString idList(const QList<int>& ids, QVariantList& values)
{
    for (int id : ids)
        values.append(id);
    return QLatin1Char('(') + placeholders(ids.size()) + QLatin1Char(')');
}

QStringList valuesOf(const QString& field)
{
    return splitText(field.trimmed(), QLatin1Char(';'));
}

// One value equal to or, when fuzzy, contained in the column; % and _ in a value are literal.
void addTextCondition(RecordCondition& condition, const QString& column, const QString& field,
                      AdvancedQuery::Matching matching)
{
    const QStringList values = valuesOf(field);
    // A field that yields no values places no condition.
    if (values.isEmpty())
        return;
    if (matching == AdvancedQuery::Matching::Exact) {
        // Exact: two values give "column IN (?, ?)" with both values bound.
        condition.add(column + QStringLiteral(" IN (") + placeholders(values.size()) + QLatin1Char(')'),
                      QVariantList(values.cbegin(), values.cend()));
        return;
    }
    // Fuzzy: one contains-term per value, joined with OR, so a match on any one value is enough.
    QStringList terms;
    QVariantList patterns;
    for (const QString& value : values) {
        terms.append(SqlDialect::containsLiteral(column));
        patterns.append(SqlDialect::literalContainsPattern(value));
    }
    condition.add(QLatin1Char('(') + terms.join(QStringLiteral(" OR ")) + QLatin1Char(')'), patterns);
}

void addRange(RecordCondition& condition, const SqlDialect::DateRange& range)
{
    // The range's first value is included and its next value excluded.
    condition.add(QStringLiteral("datee >= ? AND datee < ?"), {range.first, range.next});
}

// A date that is no date binds NULL, which equals nothing.
QVariant dateValue(const QDate& date)
{
    return date.isValid() ? QVariant(SqlDialect::isoDate(date)) : QVariant();
}

} // namespace

AdvancedQueryStore::AdvancedQueryStore(Database& db) : m_db(db) {}

QList<int> AdvancedQueryStore::visibleBookIds(const QString& userName) const
{
    QList<int> ids;
    for (const BookName& book : BookDirectory(m_db).visibleBooks(userName))
        ids.append(book.id);
    return ids;
}

std::optional<RecordCondition> AdvancedQueryStore::condition(const AdvancedQuery& query,
                                                             const QString& userName) const
{
    const QList<int> visible = visibleBookIds(userName);
    QList<int> books;
    // An empty 帐套 searches every visible book.
    if (valuesOf(query.books).isEmpty()) {
        books = visible;
    } else {
        // A typed name counts only when it names a book the user sees.
        const BookDirectory directory(m_db);
        for (const QString& name : valuesOf(query.books)) {
            const int id = directory.bookId(name);
            // A name of a book the user does not see, or a repeated name, adds nothing.
            if (visible.contains(id) && !books.contains(id))
                books.append(id);
        }
    }
    // A year or month tab with no year chosen (year 0) can match nothing.
    const bool lacksYear =
        (query.dateMode == LedgerFilter::DateMode::Year || query.dateMode == LedgerFilter::DateMode::Month) &&
        query.year <= 0;
    if (books.isEmpty() || lacksYear)
        return std::nullopt;

    RecordCondition condition;
    QVariantList bookValues;
    // The book term comes first and is always present, so no search runs without a limit to the
    // visible books.
    condition.add(QStringLiteral("zhangtao IN ") + idList(books, bookValues), bookValues);
    switch (query.dateMode) {
    case LedgerFilter::DateMode::Year:
        addRange(condition, SqlDialect::yearRange(query.year));
        break;
    case LedgerFilter::DateMode::Month:
        addRange(condition, SqlDialect::monthRange(query.year, query.month));
        break;
    case LedgerFilter::DateMode::Day:
        condition.add(QStringLiteral("datee = ?"), {dateValue(query.day)});
        break;
    case LedgerFilter::DateMode::Range:
        // BETWEEN includes both ends, as the Range mode requires.
        condition.add(QStringLiteral("datee BETWEEN ? AND ?"), {dateValue(query.from), dateValue(query.to)});
        break;
    case LedgerFilter::DateMode::All:
        break;
    }
    addTextCondition(condition, QStringLiteral("people"), query.people, query.matching);
    addTextCondition(condition, QStringLiteral("fangshi"), query.fangshi, query.matching);
    addTextCondition(condition, QStringLiteral("leibie"), query.leibie, query.matching);
    addTextCondition(condition, QStringLiteral("xiang"), query.xiang, query.matching);
    // The sign is trimmed, so a sign of blanks places no condition.
    const QString sign = query.szflag.trimmed();
    if (!sign.isEmpty())
        condition.add(QStringLiteral("szflag = ?"), {sign});
    const std::pair<const char*, double> numbers[] = {
        {"jine = ?", query.jine}, {"shuliang = ?", query.shuliang}, {"zjia = ?", query.zjia}};
    // A number of 0 places no condition; any other number must equal the column exactly.
    for (const auto& [term, number] : numbers) {
        if (number != 0)
            condition.add(QString::fromLatin1(term), {number});
    }
    addTextCondition(condition, QStringLiteral("beizhu"), query.beizhu, query.matching);
    return condition;
}

std::optional<std::vector<Record>> AdvancedQueryStore::records(const AdvancedQuery& query,
                                                               const QString& userName, const SortSpec& sort)
{
    const std::optional<RecordCondition> where = condition(query, userName);
    // A search that can find nothing returns an empty list without touching the database.
    if (!where)
        return std::vector<Record>();
    return LedgerStore(m_db).records(*where, sort);
}

QStringList AdvancedQueryStore::listValues(QueryList list, const QString& userName) const
{
    // The books list needs no lookup table, only the names of the visible books.
    if (list == QueryList::Books) {
        QStringList names;
        for (const BookName& book : BookDirectory(m_db).visibleBooks(userName))
            names.append(book.name);
        return names;
    }
    const QList<int> visible = visibleBookIds(userName);
    // With no visible book there are no values, and no statement is built with an empty IN list.
    if (visible.isEmpty())
        return {};
    QVariantList values;
    QString which;
    switch (list) {
    case QueryList::People:
        which = QStringLiteral("level1 = ?");
        values.append(QStringLiteral("people"));
        break;
    case QueryList::Methods:
        which = QStringLiteral("level1 = ?");
        values.append(QStringLiteral("fangshi"));
        break;
    case QueryList::Categories:
        which = QStringLiteral("level1 = ?");
        values.append(QStringLiteral("leibie"));
        break;
    case QueryList::Notes:
        which = QStringLiteral("level1 = ?");
        values.append(QStringLiteral("beizhu"));
        break;
    case QueryList::Items:
        // Items are kept under the name of their category.
        which = QStringLiteral("level1 NOT IN (?, ?, ?, ?)");
        values << QStringLiteral("people") << QStringLiteral("fangshi") << QStringLiteral("leibie")
               << QStringLiteral("beizhu");
        break;
    case QueryList::Books:
        break;
    }
    // The values for which are already in values, ahead of the book ids, matching the order of the
    // marks. GROUP BY level2 keeps each value once, and ORDER BY min(id) lists the values by the
    // earliest row that holds them.
    const QString sql = QStringLiteral("SELECT level2 FROM leibie WHERE ") + which +
                        QStringLiteral(" AND zhangtao IN ") + idList(visible, values) +
                        QStringLiteral(" GROUP BY level2 ORDER BY min(id)");
    QStringList result;
    QSqlQuery q = m_db.query(sql, values);
    while (q.next())
        result.append(q.value(0).toString());
    // A failed read yields an empty list rather than the part already read.
    if (!m_db.readCompleted(q))
        return {};
    return result;
}
