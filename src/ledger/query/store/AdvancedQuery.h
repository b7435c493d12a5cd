#pragma once

#include "ledger/store/LedgerFilter.h"

#include <QDate>
#include <QString>

// The conditions of the advanced query as the user set them. A text field holds zero or more
// values, cut at ";" and blanks, a double-quoted value taken whole; an empty field, an empty
// sign and a number equal to 0 place no condition.
struct AdvancedQuery
{
    enum class Matching
    {
        Exact,
        Fuzzy,
    };

    QString books;
    QString people;
    QString fangshi;
    QString leibie;
    QString xiang;
    QString beizhu;
    QString szflag;
    double jine = 0;
    double shuliang = 0;
    double zjia = 0;

    LedgerFilter::DateMode dateMode = LedgerFilter::DateMode::All;
    int year = 0;  // Year and Month modes; 0 when no year is chosen
    int month = 1; // Month mode
    QDate day;     // Day mode
    QDate from;    // Range mode, both ends included
    QDate to;

    Matching matching = Matching::Exact;
};
