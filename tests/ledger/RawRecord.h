#pragma once

#include "data/Database.h"
#include "data/Record.h"

#include <QStringList>
#include <vector>

// A row of shouzhi written straight into the table, so a fixture can hold stored forms the
// program itself never writes (a date with a time of day).
struct RawRecord
{
    QString datee;
    QString szflag;
    QString people;
    QString fangshi;
    QString leibie;
    QString xiang;
    double jine = 0;
    double shuliang = 1;
    QString beizhu;
    int zhangtao = 0;
};

inline qint64 insertRaw(Database& db, const RawRecord& r)
{
    db.execute(
        QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, "
                       "beizhu, zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {r.szflag, r.datee, r.people, r.fangshi, r.leibie, r.xiang, r.jine, r.shuliang, r.beizhu, r.zhangtao,
         r.jine * r.shuliang});
    return db.scalar(QStringLiteral("SELECT last_insert_rowid()")).toLongLong();
}

// The notes of loaded records in load order: fixtures label their rows by note.
inline QStringList notesOf(const std::vector<Record>& records)
{
    QStringList notes;
    for (const Record& r : records)
        notes.append(r.beizhu);
    return notes;
}
