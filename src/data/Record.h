#pragma once

#include <QDate>
#include <QString>

#include <optional>

// One row of table shouzhi with the fields every ledger view computes from it.
struct Record
{
    qint64 id = 0;
    QString szflag;
    QDate datee;
    QString people;
    QString fangshi;
    QString leibie;
    QString xiang;
    double jine = 0;
    double shuliang = 0;
    QString beizhu;
    int zhangtao = 0;
    double zjia = 0;

    // Computed by computeRecordFields().
    double zongjia = 0;
    std::optional<double> shouru;
    std::optional<double> zhichu;
    std::optional<double> z;
};

// Total, income, expenditure and signed balance contribution of a record; a sign other
// than "-" or "+" leaves the last three empty so the record counts in no sum.
void computeRecordFields(Record& record);
