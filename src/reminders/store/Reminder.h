#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// One row of table tixing.
struct Reminder
{
    qint64 id = 0;
    // A one-off reminder's moment; a daily one's first day and its time of day.
    QDateTime datee;
    QString shengyin;
    QString neirong;
    bool daily = false;
    // One-off reminders only: it has fired.
    bool fired = false;
    // Daily reminders only: the day it last fired.
    QDate lastt;

    // The line the lists show: "单次提醒:[2015/3/5 14:30:00] 交电费".
    QString line() const;
};
