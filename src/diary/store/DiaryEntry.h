#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// One row of table files: a diary entry. Its text lives in the document files/KEY.rtf.
struct DiaryEntry
{
    // 14 digits yyyyMMddhhmmss of the first save.
    QString key;
    QString title;
    // Empty for an unfiled entry.
    QString folder;
    // The day and time of the first save; a later save never changes them.
    QDate date;
    QTime time;

    // How every list shows the entry: "周报{2024/3/5 08:07:09}".
    QString label() const;
};
