#pragma once

#include "TestDatabase.h"

// Two books with records that catch the usual faults of period sums: a leap February, a day
// without records, a record with a time of day, the turn of a year, a person with a quote in
// the name, a category with pattern characters and a year that only the other book has.
struct AnalysisFixture
{
    explicit AnalysisFixture(TestDatabase& t) : db(t.db())
    {
        home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin][u]"));
        office = t.addBook(QStringLiteral("公司"), QStringLiteral("[admin][v]"));
        add(home, QStringLiteral("2016-02-29"), QStringLiteral("-"), QStringLiteral("张三"),
            QStringLiteral("餐饮"), 10.5);
        add(home, QStringLiteral("2016-02-29"), QStringLiteral("-"), QStringLiteral("O'Brien"),
            QStringLiteral("餐饮"), 2.25);
        add(home, QStringLiteral("2016-02-01"), QStringLiteral("+"), QStringLiteral("张三"),
            QStringLiteral("工资"), 1000);
        add(home, QStringLiteral("2016-02-15 10:00:00"), QStringLiteral("-"), QStringLiteral("张三"),
            QStringLiteral("交通"), 7);
        add(home, QStringLiteral("2015-12-31"), QStringLiteral("-"), QStringLiteral("张三"),
            QStringLiteral("餐饮"), 3);
        add(home, QStringLiteral("2016-01-01"), QStringLiteral("-"), QStringLiteral("张三"),
            QStringLiteral("100%_[x]"), 4);
        add(home, QStringLiteral("2016-01-01"), QStringLiteral("+"), QStringLiteral("O'Brien"),
            QStringLiteral("奖金"), 50);
        add(office, QStringLiteral("2014-06-01"), QStringLiteral("-"), QStringLiteral("李四"),
            QStringLiteral("餐饮"), 99);
    }

    void add(int book, const QString& date, const QString& sign, const QString& person,
             const QString& category, double amount)
    {
        db.execute(QStringLiteral(
                       "INSERT INTO shouzhi(szflag, datee, people, leibie, jine, shuliang, zhangtao, zjia) "
                       "VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                   {sign, date, person, category, amount, book, amount});
    }

    Database& db;
    int home = 0;
    int office = 0;
};
