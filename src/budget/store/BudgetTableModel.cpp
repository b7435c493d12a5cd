/*
 * Exposes a vector of budget lines to RowModel by field index. fieldNames lists the columns in the
 * Field enum's order, value maps each index to a member or to computed text, and setLines swaps
 * the whole vector inside a model reset.
 */
#include "budget/store/BudgetTableModel.h"

QStringList BudgetTableModel::fieldNames() const
{
    static const QStringList names = {
        QStringLiteral("id"),      QStringLiteral("zhangtao"), QStringLiteral("people"),
        QStringLiteral("szflag"),  QStringLiteral("leibie"),   QStringLiteral("xiangmu"),
        QStringLiteral("iyear"),   QStringLiteral("imonth"),   QStringLiteral("ysjine"),
        QStringLiteral("fangshi"), QStringLiteral("neirong"),  QStringLiteral("shiji"),
        QStringLiteral("ye"),
    };
    return names;
}

QVariant BudgetTableModel::value(int row, int field) const
{
    // Out-of-range rows, and unknown fields including FieldCount, yield an invalid QVariant rather
    // than failing.
    if (row < 0 || row >= rowCount())
        return {};
    const BudgetLine& l = m_lines[std::size_t(row)];
    switch (field) {
    case Id:
        return l.id;
    case Zhangtao:
        return l.zhangtao;
    case People:
        return l.people;
    case Szflag:
        return l.szflag;
    case Leibie:
        return l.leibie;
    case Xiangmu:
        return l.xiangmu;
    case Iyear:
        return l.iyear;
    case Imonth:
        return l.imonth;
    case Ysjine:
        return l.ysjine;
    case Fangshi:
        return l.fangshi;
    case Neirong:
        // neirong is built from the restrictions on each read and is not held in the line.
        return l.description();
    case Shiji:
        return l.shiji;
    case Ye:
        return l.ye;
    default:
        return {};
    }
}

int BudgetTableModel::rowCount(const QModelIndex& parent) const
{
    // Flat table: a valid parent has no child rows.
    return parent.isValid() ? 0 : int(m_lines.size());
}

void BudgetTableModel::setLines(std::vector<BudgetLine> lines)
{
    beginResetModel();
    m_lines = std::move(lines);
    endResetModel();
}
