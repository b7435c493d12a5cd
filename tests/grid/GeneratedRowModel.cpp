/*
 * Works out every cell from the row index on demand and holds only the row count;
 * expectedAmountSum gives the amount total in closed form.
 */
#include "GeneratedRowModel.h"

GeneratedRowModel::GeneratedRowModel(int rows, QObject* parent) : RowModel(parent), m_rows(rows) {}

QStringList GeneratedRowModel::fieldNames() const
{
    static const QStringList names{QStringLiteral("n"), QStringLiteral("amount"), QStringLiteral("note")};
    return names;
}

QVariant GeneratedRowModel::value(int row, int field) const
{
    const int n = row + 1;
    switch (field) {
    case 0:
        return n;
    case 1:
        return n % 10 == 0 ? QVariant() : QVariant(n / 4.0);
    case 2:
        return QStringLiteral("备注%1").arg(n);
    default:
        return {};
    }
}

int GeneratedRowModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

double GeneratedRowModel::expectedAmountSum(int rows)
{
    // The sum of 1 to rows minus the multiples of 10, in double so a million rows does not
    // overflow int; for 25 rows this gives (325 - 30) / 4 = 73.75.
    const double all = double(rows) * (rows + 1) / 2;
    const double tens = 10.0 * (rows / 10) * (rows / 10 + 1) / 2;
    return (all - tens) / 4.0;
}
