/*
 * Builds an entry's label: title, then locale short date and 24-hour time in braces.
 */
#include "diary/store/DiaryEntry.h"

#include <QLocale>

QString DiaryEntry::label() const
{
    return title + QLatin1Char('{') + QLocale().toString(date, QLocale::ShortFormat) + QLatin1Char(' ') +
           time.toString(QStringLiteral("HH:mm:ss")) + QLatin1Char('}');
}
