/*
 * Formats a reminder as its list line; the date follows the default locale's short format, and the
 * time is always HH:mm:ss.
 */
#include "reminders/store/Reminder.h"

#include <QLocale>

QString Reminder::line() const
{
    const QString kind = daily ? QStringLiteral("每日提醒") : QStringLiteral("单次提醒");
    const QString moment = QLocale().toString(datee.date(), QLocale::ShortFormat) + QLatin1Char(' ') +
                           datee.time().toString(QStringLiteral("HH:mm:ss"));
    return kind + QStringLiteral(":[") + moment + QStringLiteral("] ") + neirong;
}
