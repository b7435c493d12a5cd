/*
 * Shows ledger records in a DataGrid: fixed columns, a three-row footer of sums and red marking
 * for expenditure. m_records is the grid's row model and must stay attached only while both live,
 * which the destructor ensures. The page also keeps the period indexes and the View of what it
 * shows, passed in from outside.
 */
#include "ledger/BookPage.h"

#include "data/grid/DataGrid.h"

#include <QVBoxLayout>

QList<GridColumn> BookPage::gridColumns()
{
    // id, shouru, zhichu, z and zjia are hidden but present so the footer can sum them; the
    // zhangtao lookup gets its ids and names from setBookNames().
    return {
        {.field = QStringLiteral("id"), .visible = false},
        {.field = QStringLiteral("zhangtao"), .title = QStringLiteral("帐套"), .width = 100, .lookup = true},
        {.field = QStringLiteral("datee"),
         .title = QStringLiteral("日期"),
         .width = 100,
         .format = GridFormat::Date},
        {.field = QStringLiteral("people"), .title = QStringLiteral("人员"), .width = 70},
        {.field = QStringLiteral("fangshi"), .title = QStringLiteral("收支方式"), .width = 100},
        {.field = QStringLiteral("leibie"), .title = QStringLiteral("类别"), .width = 130},
        {.field = QStringLiteral("xiang"), .title = QStringLiteral("项目"), .width = 130},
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
        {.field = QStringLiteral("zjia"), .visible = false},
    };
}

// Three footer rows, each a sign in the szflag column and a sum shown under zongjia: "+" with the
// sum of shouru, "-" in red with the sum of zhichu and "合计" under xiang, "=" in blue with the sum
// of z.
QList<QList<GridFooterCell>> BookPage::gridFooter()
{
    const QString mark = QStringLiteral("szflag");
    const QString total = QStringLiteral("zongjia");
    return {
        {GridFooterCell::fixedText(mark, QStringLiteral("+")),
         GridFooterCell::sumOf(total, QStringLiteral("shouru"), GridFormat::Money)},
        {GridFooterCell::fixedText(QStringLiteral("xiang"), QStringLiteral("合计"), Qt::red),
         GridFooterCell::fixedText(mark, QStringLiteral("-"), Qt::red),
         GridFooterCell::sumOf(total, QStringLiteral("zhichu"), GridFormat::Money, Qt::red)},
        {GridFooterCell::fixedText(mark, QStringLiteral("="), Qt::blue),
         GridFooterCell::sumOf(total, QStringLiteral("z"), GridFormat::Money, Qt::blue)},
    };
}

BookPage::BookPage(Prompt& prompt, QWidget* parent) : QWidget(parent), m_grid(new DataGrid(prompt, this))
{
    m_grid->setObjectName(QStringLiteral("ledgerGrid"));
    m_grid->setColumns(gridColumns());
    m_grid->setFooter(gridFooter());
    // The grid reads rows from the member m_records; the destructor detaches it again.
    m_grid->setRowModel(&m_records);
    // Expenditure shows its sign, unit price and total in red.
    m_grid->setCellColor([this](int row, const QString& field) {
        const bool marked = field == QLatin1String("jine") || field == QLatin1String("szflag") ||
                            field == QLatin1String("zongjia");
        // Only jine, szflag and zongjia of a row whose szflag is "-" turn red; every other cell
        // gets an invalid QColor.
        return marked && m_records.record(row).szflag == QLatin1String("-") ? QColor(Qt::red) : QColor();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_grid);
}

BookPage::~BookPage()
{
    // The grid and its footer stop reading the records before they go.
    m_grid->setRowModel(nullptr);
}

void BookPage::setBookNames(const QList<BookName>& books)
{
    QVariantList ids;
    QStringList names;
    for (const BookName& book : books) {
        ids.append(book.id);
        names.append(book.name);
    }
    // ids and names are built in the same order, so the lookup pairs them by position.
    m_grid->setLookup(QStringLiteral("zhangtao"), ids, names);
}

void BookPage::markAsQueryPage()
{
    // The query page differs from the main page only in this background colour.
    m_grid->setGridBackground(QColor(255, 255, 224));
}

void BookPage::rememberPeriod(int monthIndex, int dayIndex)
{
    // Stores the two indexes as given, with no range check.
    m_month = monthIndex;
    m_day = dayIndex;
}

void BookPage::showRecords(std::vector<Record> records, View view)
{
    // Records and view are moved in, replacing the previous ones.
    m_records.setRecords(std::move(records));
    m_view = std::move(view);
}
