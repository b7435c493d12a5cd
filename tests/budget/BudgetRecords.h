#pragma once

#include "budget/store/BudgetLine.h"
#include "budget/store/BudgetStore.h"
#include "data/Database.h"

#include <QVariant>

// Records written straight into shouzhi, in the form the entry window stores them (zjia is the
// total); datee may carry a time of day and people may be NULL, as older files hold them.
inline void insertRecord(Database& db, int book, const QString& datee, const QString& sign,
                         const QVariant& people, const QString& method, const QString& category,
                         const QString& item, double total)
{
    db.execute(
        QStringLiteral("INSERT INTO shouzhi(szflag, datee, people, fangshi, leibie, xiang, jine, shuliang, "
                       "zhangtao, zjia) VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
        {sign, datee, people, method, category, item, total, book, total});
}

// A line as the budget windows store it: "全部" is an empty restriction.
inline BudgetLine budgetLine(int book, int year, int month, const QString& sign, double budget,
                             const QString& people = {}, const QString& method = {},
                             const QString& category = {}, const QString& item = {})
{
    BudgetLine line;
    line.zhangtao = book;
    line.iyear = year;
    line.imonth = month;
    line.szflag = sign;
    line.ysjine = budget;
    line.people = people;
    line.fangshi = method;
    line.leibie = category;
    line.xiangmu = item;
    return line;
}
