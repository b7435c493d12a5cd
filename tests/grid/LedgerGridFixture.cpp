/*
 * Builds a ledger-style grid for tests. Field names, column layout and footer rows share one field
 * order, the same order in which record() fills its value list, so row values line up with the
 * columns that setUp() installs on a DataGrid. record() works out the total and the hidden shouru,
 * zhichu and z values that the footer sums are set against.
 */
#include "LedgerGridFixture.h"

#include "data/grid/DataGrid.h"

namespace LedgerGridFixture {

QStringList fields()
{
    return {QStringLiteral("id"),       QStringLiteral("zhangtao"), QStringLiteral("datee"),
            QStringLiteral("people"),   QStringLiteral("szflag"),   QStringLiteral("jine"),
            QStringLiteral("shuliang"), QStringLiteral("zongjia"),  QStringLiteral("beizhu"),
            QStringLiteral("shouru"),   QStringLiteral("zhichu"),   QStringLiteral("z")};
}

QList<GridColumn> columns()
{
    // Four fields (id, shouru, zhichu and z) are hidden. Only zhangtao is a lookup column, and
    // setUp gives it the names for ids 1 and 2.
    return {
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("zhangtao"), .title = QStringLiteral("帐套"), .lookup = true},
        {.field = QStringLiteral("datee"), .title = QStringLiteral("日期"), .format = GridFormat::Date},
        {.field = QStringLiteral("people"), .title = QStringLiteral("人员"), .width = 70},
        {.field = QStringLiteral("szflag"),
         .title = QStringLiteral("标记"),
         .width = 35,
         .alignment = Qt::AlignRight},
        {.field = QStringLiteral("jine"),
         .title = QStringLiteral("单价（元）"),
         .width = 120,
         .format = GridFormat::Money},
        {.field = QStringLiteral("shuliang"), .title = QStringLiteral("数量"), .width = 60},
        {.field = QStringLiteral("zongjia"),
         .title = QStringLiteral("总价（元）"),
         .width = 120,
         .format = GridFormat::Money},
        {.field = QStringLiteral("beizhu"), .title = QStringLiteral("备注"), .width = 200},
        {.field = QStringLiteral("shouru"), .visible = false},
        {.field = QStringLiteral("zhichu"), .visible = false},
        {.field = QStringLiteral("z"), .visible = false},
    };
}

// Each of the three rows puts a sign cell under szflag and a money sum cell named with zongjia and
// one hidden field: shouru for +, zhichu for -, and z for =. The second row also has a red label
// under people.
QList<QList<GridFooterCell>> footer()
{
    const QString sign = QStringLiteral("szflag");
    const QString total = QStringLiteral("zongjia");
    return {
        {GridFooterCell::fixedText(sign, QStringLiteral("+")),
         GridFooterCell::sumOf(total, QStringLiteral("shouru"), GridFormat::Money)},
        {GridFooterCell::fixedText(QStringLiteral("people"), QStringLiteral("合计"), Qt::red),
         GridFooterCell::fixedText(sign, QStringLiteral("-"), Qt::red),
         GridFooterCell::sumOf(total, QStringLiteral("zhichu"), GridFormat::Money, Qt::red)},
        {GridFooterCell::fixedText(sign, QStringLiteral("="), Qt::blue),
         GridFooterCell::sumOf(total, QStringLiteral("z"), GridFormat::Money, Qt::blue)},
    };
}

QVariantList record(int id, int book, const QDate& date, const QString& people, const QString& sign,
                    double price, double quantity, const QString& note)
{
    // Price 2.5 and quantity 4 with sign "-" give total 10, shouru null, zhichu 10 and z -10. Any
    // sign other than + or - leaves all three null.
    const double total = price * quantity;
    const bool income = sign == QStringLiteral("+");
    const bool expenditure = sign == QStringLiteral("-");
    return {id,
            book,
            date,
            people,
            sign,
            price,
            quantity,
            total,
            note,
            income ? QVariant(total) : QVariant(),
            expenditure ? QVariant(total) : QVariant(),
            income ? QVariant(total) : (expenditure ? QVariant(-total) : QVariant())};
}

void setUp(DataGrid& grid)
{
    grid.setColumns(columns());
    grid.setFooter(footer());
    grid.setLookup(QStringLiteral("zhangtao"), {1, 2}, {QStringLiteral("家庭"), QStringLiteral("公司")});
    // The lambda holds a reference to grid and asks for its model on each call, so it sees a model
    // set later. It must not run after grid is gone.
    grid.setCellColor([&grid](int row, const QString& field) {
        static const QStringList red{QStringLiteral("jine"), QStringLiteral("szflag"),
                                     QStringLiteral("zongjia")};
        const RowModel* model = grid.rowModel();
        // Fields outside the three, or no model yet, get an invalid QColor. On rows whose szflag
        // is "-", the three fields turn red.
        if (!red.contains(field) || !model)
            return QColor();
        const bool expenditure =
            model->value(row, model->fieldIndex(QStringLiteral("szflag"))) == QStringLiteral("-");
        return expenditure ? QColor(Qt::red) : QColor();
    });
}

} // namespace LedgerGridFixture
