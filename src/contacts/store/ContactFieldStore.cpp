/*
 * Reads and writes the contact field configuration in txl_zd and the per-field clear-after-save
 * flags in the settings. sizeAccepted validates the size text before anything is written, and
 * saveFields writes all names and sizes in one transaction. setDisplay writes display flags one at
 * a time.
 */
#include "contacts/store/ContactFieldStore.h"

#include "data/Database.h"
#include "data/Settings.h"
#include "data/Transaction.h"

#include <QSqlQuery>

namespace {

// The flag is written as 1 or 0; files written elsewhere may hold True or False.
bool truthValue(const QVariant& value)
{
    const QString text = value.toString().trimmed();
    if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    // Anything else counts by its number: 1 or 2 give true, while 0 or non-numeric text give
    // false.
    return text.toInt() != 0;
}

} // namespace

ContactFieldStore::ContactFieldStore(Database& db) : m_db(db) {}

bool ContactFieldStore::sizeAccepted(const QString& size)
{
    if (size.isEmpty())
        return true;
    // The digit check rejects signs and decimal points, for example "-5", "+5" or "2.5".
    for (const QChar c : size) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    bool ok = false;
    const int value = size.toInt(&ok);
    // ok is false when the digits overflow int, for example "99999999999", and "0" fails the value
    // test.
    return ok && value > 0;
}

std::optional<std::vector<ContactField>> ContactFieldStore::fields()
{
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT vField, vName, vSize, vDisplay FROM txl_zd WHERE vField BETWEEN 1 AND ? "
                       "ORDER BY vField"),
        {Contact::fieldCount});
    std::vector<ContactField> fields;
    while (q.next()) {
        ContactField f;
        f.number = q.value(0).toInt();
        f.name = q.value(1).toString();
        const QVariant size = q.value(2);
        // A null size or one below 1 leaves no size, and a fractional one is rounded, so 99.6
        // becomes 100.
        if (!size.isNull() && size.toDouble() >= 1)
            f.size = qRound(size.toDouble());
        f.display = truthValue(q.value(3));
        fields.push_back(f);
    }
    if (!m_db.readCompleted(q))
        return std::nullopt;
    // A short read is reported through the database's failure handler, so callers get nothing
    // rather than a partial set.
    if (fields.size() != std::size_t(Contact::fieldCount)) {
        m_db.reportReadFailure(QStringLiteral("字段设置不完整：应有%1个字段，只找到%2个。")
                                   .arg(Contact::fieldCount)
                                   .arg(fields.size()));
        return std::nullopt;
    }
    return fields;
}

bool ContactFieldStore::setDisplay(int number, bool display)
{
    return m_db.executeChange(QStringLiteral("UPDATE txl_zd SET vDisplay = ? WHERE vField = ?"),
                              {display ? 1 : 0, number},
                              QStringLiteral("找不到第%1个字段的设置。").arg(number));
}

bool ContactFieldStore::saveFields(const FieldTexts& texts, int* refusedField)
{
    *refusedField = 0;
    // Every size is checked before the transaction starts, so a refused one, reported as number i
    // + 1, leaves all rows untouched.
    for (int i = 0; i < Contact::fieldCount; ++i) {
        if (!sizeAccepted(texts[std::size_t(i)].size.trimmed())) {
            *refusedField = i + 1;
            return false;
        }
    }
    Transaction transaction(m_db);
    if (!transaction.isActive())
        return false;
    for (int i = 0; i < Contact::fieldCount; ++i) {
        const FieldText& text = texts[std::size_t(i)];
        const QString size = text.size.trimmed();
        // An empty size is stored as null, which fields() reads back as no size.
        const QVariant sizeValue = size.isEmpty() ? QVariant() : QVariant(size.toInt());
        if (!m_db.executeChange(QStringLiteral("UPDATE txl_zd SET vName = ?, vSize = ? WHERE vField = ?"),
                                {text.name.trimmed(), sizeValue, i + 1},
                                QStringLiteral("找不到第%1个字段的设置。").arg(i + 1)))
            return false;
    }
    return transaction.commit();
}

std::array<bool, Contact::fieldCount> ContactFieldStore::clearAfterSave()
{
    const QHash<QString, bool> flags = Settings(m_db).flags(QStringLiteral("CheckTXL"));
    std::array<bool, Contact::fieldCount> clear{};
    for (int i = 0; i < Contact::fieldCount; ++i)
        clear[std::size_t(i)] = flags.value(clearAfterSaveKey(i + 1));
    return clear;
}

bool ContactFieldStore::setClearAfterSave(int number, bool clear)
{
    return Settings(m_db).setFlag(clearAfterSaveKey(number), clear);
}
