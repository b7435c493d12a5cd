#pragma once

#include "common/Prompt.h"
#include "data/Database.h"

#include <QSqlQuery>
#include <QStringList>

// Makes one row of a table unreadable, as a damaged page of the file would: the table is renamed
// and a view of its name reads it, its column `broken` raising "malformed JSON" at run time on the
// row with this id. The other rows read as stored, so a read that reaches the row fails half-way.
inline bool failReadsAtRow(Database& db, const QString& table, const QString& broken, qint64 id)
{
    QStringList columns;
    {
        QSqlQuery q = db.query(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {table});
        while (q.next()) {
            const QString column = q.value(0).toString();
            columns.append(
                column == broken
                    ? QStringLiteral("CASE WHEN id = %1 THEN json('x') ELSE %2 END AS %2").arg(id).arg(column)
                    : column);
        }
        if (!db.readCompleted(q) || !columns.contains(QStringLiteral("id")))
            return false;
    }
    const QString stored = table + QStringLiteral("_rows");
    return db.execute(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(table, stored)) &&
           db.execute(QStringLiteral("CREATE VIEW %1 AS SELECT %2 FROM %3")
                          .arg(table, columns.join(QStringLiteral(", ")), stored));
}

// Where a test hears what the program shows when a read fails: as main() wires it, through the
// prompt's error box.
inline void reportReadFailuresTo(Database& db, Prompt& prompt)
{
    db.setReadFailureHandler(
        [&prompt](const QString& message) { prompt.error(QStringLiteral("读取数据出错：") + message); });
}
