#pragma once

#include "data/RowModel.h"

// A large row model whose values are worked out from the row number, so that a grid can
// be given a million rows without a million rows in memory: field "n" is the row number
// from 1, "amount" is n / 4 (every tenth row empty), "note" is "备注" + n.
class GeneratedRowModel : public RowModel
{
    Q_OBJECT
public:
    explicit GeneratedRowModel(int rows, QObject* parent = nullptr);

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    // The sum of "amount" over all rows, from the formula rather than by adding.
    static double expectedAmountSum(int rows);

private:
    int m_rows;
};
