/*
 * Reads and updates rows of table ziduan (key in column ziduan, text in neirong) through the
 * shared Database helpers. number() and setFlag() are built on value() and setValue(), and flags()
 * reads a whole family of keys in one query. Writes only ever update an existing row; the text
 * passed to executeChange names the key for the case the header describes.
 */
#include "data/Settings.h"

#include "data/Database.h"

#include <QSqlQuery>

Settings::Settings(Database& db) : m_db(db) {}

QString Settings::value(const QString& key) const
{
    return m_db.scalar(QStringLiteral("SELECT neirong FROM ziduan WHERE ziduan = ?"), {key}).toString();
}

int Settings::number(const QString& key) const
{
    // trimmed() lets " 12 " read as 12; toInt() gives 0 for empty text and for text such as "12a".
    return value(key).trimmed().toInt();
}

QHash<QString, bool> Settings::flags(const QString& prefix) const
{
    QHash<QString, bool> result;
    // The prefix is compared literally: no pattern characters of LIKE are involved.
    QSqlQuery q = m_db.query(
        QStringLiteral("SELECT ziduan, neirong FROM ziduan WHERE substr(ziduan, 1, length(?)) = ?"),
        {prefix, prefix});
    // A key counts as on only when its text is exactly "1"; "0", " 1", "true" or empty text are
    // off.
    while (q.next())
        result.insert(q.value(0).toString(), q.value(1).toString() == QLatin1String("1"));
    m_db.readCompleted(q);
    return result;
}

bool Settings::setValue(const QString& key, const QString& value)
{
    // Value comes before key because the placeholders run SET first, then WHERE.
    return m_db.executeChange(QStringLiteral("UPDATE ziduan SET neirong = ? WHERE ziduan = ?"), {value, key},
                              QStringLiteral("找不到设置项：") + key);
}

bool Settings::setFlag(const QString& key, bool on)
{
    return setValue(key, on ? QStringLiteral("1") : QStringLiteral("0"));
}
