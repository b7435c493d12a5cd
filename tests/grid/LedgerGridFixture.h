#pragma once

#include "data/grid/GridColumn.h"
#include "data/grid/GridFooterCell.h"

#include <QDate>
#include <QVariantList>

class DataGrid;

// A grid set up the way the ledger sets up its own: hidden key and sum fields, an account-book
// lookup column, money and date columns, expenditure in red and three footer rows.
namespace LedgerGridFixture {

QStringList fields();
QList<GridColumn> columns();
QList<QList<GridFooterCell>> footer();
// One record row; income and expenditure are filled from the sign, as the ledger computes them.
QVariantList record(int id, int book, const QDate& date, const QString& people, const QString& sign,
                    double price, double quantity, const QString& note);
// Columns, footer, the account-book names (1 家庭, 2 公司) and red expenditure.
void setUp(DataGrid& grid);

} // namespace LedgerGridFixture
