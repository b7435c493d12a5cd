/*
 * Runs the database side of an import on one Database. duplicates() compares staged records with
 * stored ones through a text key, missingListValues() finds values absent from each book's leibie
 * lists, and save() writes list values and records inside one Transaction. The first two return
 * nothing after a failed read so the caller can stop. save() returns false and leaves the reason
 * in the Database's error, which lastError() passes on.
 */
#include "ledger/import/store/ImportStore.h"

#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/Transaction.h"
#include "ledger/store/LookupListStore.h"

#include <QHash>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <iterator>
#include <map>

namespace {

// What makes two records the same entry of a statement; the number texts are exact.
QString recordKey(const QString& isoDate, const QString& sign, double price, double quantity,
                  const QString& people, const QString& note)
{
    // Numbers are written with 17 significant digits, enough to tell any two distinct doubles
    // apart, so only equal values match. People and note are case-folded so letter case alone does
    // not make two records differ.
    return QStringList{isoDate,
                       sign,
                       QString::number(price, 'g', 17),
                       QString::number(quantity, 'g', 17),
                       people.toCaseFolded(),
                       note.toCaseFolded()}
        .join(QChar(0x1f));
}

} // namespace

ImportStore::ImportStore(Database& db) : m_db(db) {}

QString ImportStore::lastError() const
{
    return m_db.lastError();
}

std::optional<std::vector<bool>> ImportStore::duplicates(const std::vector<Record>& records)
{
    // One read per book over the dates the records span; the (zhangtao, datee) index serves it.
    std::map<int, std::pair<QDate, QDate>> spans;
    for (const Record& r : records) {
        // try_emplace starts a book's span at its first record's date, and later records widen it.
        // Example: days 3, 1 and 9 of one month give the span from day 1 to day 9.
        auto [it, added] = spans.try_emplace(r.zhangtao, r.datee, r.datee);
        if (!added) {
            it->second.first = std::min(it->second.first, r.datee);
            it->second.second = std::max(it->second.second, r.datee);
        }
    }
    QHash<int, QSet<QString>> stored;
    for (const auto& [bookId, span] : spans) {
        QSet<QString>& keys = stored[bookId];
        QSqlQuery q = m_db.query(
            QStringLiteral("SELECT substr(datee, 1, 10), szflag, jine, shuliang, people, "
                           "beizhu FROM shouzhi WHERE zhangtao = ? AND datee >= ? "
                           "AND datee < ?"),
            {bookId, SqlDialect::isoDate(span.first), SqlDialect::isoDate(span.second.addDays(1))});
        while (q.next())
            keys.insert(recordKey(q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(),
                                  q.value(3).toDouble(), q.value(4).toString(), q.value(5).toString()));
        // The check follows the loop, so a read that stopped partway counts as failed rather than
        // as fewer stored records.
        if (!m_db.readCompleted(q))
            return std::nullopt;
    }
    std::vector<bool> marks;
    marks.reserve(records.size());
    for (const Record& r : records)
        marks.push_back(stored.value(r.zhangtao)
                            .contains(recordKey(SqlDialect::isoDate(r.datee), r.szflag, r.jine, r.shuliang,
                                                r.people, r.beizhu)));
    return marks;
}

std::optional<QList<ListValue>> ImportStore::missingListValues(const std::vector<Record>& records)
{
    // The lists a book holds, by key, case-folded; read once each.
    QHash<QPair<int, QString>, QSet<QString>> lists;
    bool readFailed = false;
    // Reads a book's list the first time it is needed and caches it, even after a failed read.
    // readFailed stays set once any read fails.
    const auto listOf = [&](int bookId, const QString& key) -> QSet<QString>& {
        const QPair<int, QString> id(bookId, key);
        auto it = lists.find(id);
        if (it != lists.end())
            return *it;
        QSet<QString> values;
        QSqlQuery q = m_db.query(
            QStringLiteral("SELECT level2 FROM leibie WHERE level1 = ? AND zhangtao = ?"), {key, bookId});
        while (q.next())
            values.insert(q.value(0).toString().toCaseFolded());
        readFailed = readFailed || !m_db.readCompleted(q);
        return *lists.insert(id, values);
    };
    QList<ListValue> missing;
    const auto check = [&](int bookId, const QString& key, const QString& value) {
        // An empty value adds nothing. For the item list, an empty leibie leaves no list to check.
        if (value.isEmpty() || key.isEmpty())
            return;
        QSet<QString>& known = listOf(bookId, key);
        const QString folded = value.toCaseFolded();
        if (known.contains(folded))
            return;
        // The folded value joins the cached set, so the same value met again in any letter case is
        // listed once, with the spelling of its first appearance.
        known.insert(folded);
        missing.append({bookId, key, value});
    };
    for (const Record& r : records) {
        check(r.zhangtao, LookupListStore::peopleKey(), r.people);
        check(r.zhangtao, LookupListStore::methodsKey(), r.fangshi);
        check(r.zhangtao, LookupListStore::categoriesKey(), r.leibie);
        check(r.zhangtao, r.leibie, r.xiang);
        // Tested after each record, so a failed read ends the scan at once.
        if (readFailed)
            return std::nullopt;
    }
    return missing;
}

bool ImportStore::save(const std::vector<Record>& records, const QList<ListValue>& listValues)
{
    // tx is committed only at the end, and every early return below skips the commit.
    Transaction tx(m_db);
    if (!tx.isActive())
        return false;
    LookupListStore lists(m_db);
    for (const ListValue& v : listValues) {
        if (!lists.add(v.key, v.value, v.bookId))
            return false;
    }
    // One statement prepared once: a year of records is many thousands of rows.
    QSqlQuery insert(m_db.connection());
    if (!insert.prepare(
            QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, "
                           "shuliang, beizhu, zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"))) {
        m_db.setError(insert.lastError().text());
        return false;
    }
    for (const Record& r : records) {
        // A record with an invalid date stops the save before the commit.
        if (!r.datee.isValid()) {
            m_db.setError(QStringLiteral("日期无效"));
            return false;
        }
        const QVariant values[] = {r.szflag,
                                   SqlDialect::isoDate(r.datee),
                                   r.people,
                                   r.fangshi,
                                   r.leibie,
                                   r.xiang,
                                   r.jine,
                                   r.shuliang,
                                   r.beizhu,
                                   r.zhangtao,
                                   r.jine * r.shuliang};
        for (int i = 0; i < int(std::size(values)); ++i)
            insert.bindValue(i, values[i]);
        if (!insert.exec()) {
            m_db.setError(insert.lastError().text());
            return false;
        }
    }
    // finish() releases the prepared statement before the commit.
    insert.finish();
    return tx.commit();
}
