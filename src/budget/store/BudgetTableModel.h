#pragma once

#include "budget/store/BudgetLine.h"
#include "data/RowModel.h"

#include <vector>

// The budget lines of one sign and month as a grid and the budget report read them: the stored
// columns, then the description (neirong), the actual amount (shiji) and the remainder (ye).
class BudgetTableModel : public RowModel
{
    Q_OBJECT
public:
    enum Field
    {
        Id,
        Zhangtao,
        People,
        Szflag,
        Leibie,
        Xiangmu,
        Iyear,
        Imonth,
        Ysjine,
        Fangshi,
        Neirong,
        Shiji,
        Ye,
        FieldCount
    };

    using RowModel::RowModel;

    QStringList fieldNames() const override;
    QVariant value(int row, int field) const override;
    int rowCount(const QModelIndex& parent = {}) const override;

    void setLines(std::vector<BudgetLine> lines);
    const BudgetLine& line(int row) const { return m_lines.at(std::size_t(row)); }
    const std::vector<BudgetLine>& lines() const { return m_lines; }

private:
    std::vector<BudgetLine> m_lines;
};
