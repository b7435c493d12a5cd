#pragma once

#include <QDate>
#include <QString>

// Who is logged in and the facts fixed at start that many windows read.
struct Session
{
    QString userName;
    QString displayName;
    QChar dateSeparator = QLatin1Char('-');
    QString programFolder; // ends with a slash
    QDate startDate;

    bool isAdministrator() const { return displayName == administratorName(); }
    static QString administratorName() { return QStringLiteral("管理员"); }
};
