#pragma once

#include <QDate>
#include <QString>

// Every criterion of the ledger's filter panel. A text criterion that is empty or "全部"
// (after trimming) places no condition; the others compare the trimmed text.
struct LedgerFilter
{
    enum class DateMode
    {
        Year,
        Month,
        Day,
        Range,
        All,
    };

    static QString anyValue() { return QStringLiteral("全部"); }

    int bookId = 0;
    QString szflag = anyValue();
    QString people = anyValue();
    QString fangshi = anyValue();
    QString leibie = anyValue();
    QString xiang = anyValue();
    // Contained in the note; % and _ typed here act as wildcards.
    QString beizhu = anyValue();

    DateMode dateMode = DateMode::All;
    int year = 0;  // Year and Month modes; 0 when no year is chosen
    int month = 1; // Month mode
    QDate day;     // Day mode
    QDate from;    // Range mode, both ends included
    QDate to;

    // The year and month modes cannot run without a year.
    bool lacksYear() const
    {
        return (dateMode == DateMode::Year || dateMode == DateMode::Month) && year <= 0;
    }

    // The panel's reset: every text criterion back to "全部"; book and dates stay.
    void resetValues() { szflag = people = fangshi = leibie = xiang = beizhu = anyValue(); }
};
