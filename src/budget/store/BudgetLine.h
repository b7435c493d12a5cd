#pragma once

#include <QString>

// One row of yusuanbiao with the figures worked out from the records: how much one account book
// plans to spend ("-") or expects to earn ("+") in one month, optionally narrowed to a person,
// a payment method, a category and an item. An empty restriction stands for "全部".
struct BudgetLine
{
    qint64 id = 0;
    int zhangtao = 0;
    QString people;
    QString szflag;
    QString leibie;
    QString xiangmu;
    int iyear = 0;
    int imonth = 0;
    double ysjine = 0;
    QString fangshi;

    // Computed, never stored: the sum of the matching records' totals and what is left of the
    // budget (expenditure) or by how much income exceeds it.
    double shiji = 0;
    double ye = 0;

    static QString expenditure() { return QStringLiteral("-"); }
    static QString income() { return QStringLiteral("+"); }
    // What the windows show and store for "no restriction".
    static QString all() { return QStringLiteral("全部"); }

    // The restrictions in brackets, person, method, category, item: "[张三][餐饮]"; "全部" for none.
    QString description() const;
    // ye of a line of the given sign.
    static double remainder(const QString& sign, double budget, double actual);
};
