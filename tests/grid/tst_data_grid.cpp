/*
 * Exercises DataGrid through Qt Test with a ledger-shaped TestRowModel and, for scale, a
 * GeneratedRowModel. Most cases build a SampleGrid, show it when geometry or input matters, and
 * then either drive it with real key and mouse events or call its API directly. Results are read
 * back through the grid's own model, its footer, its signals and the clipboard. The locale is
 * fixed once in initTestCase, and every expected money and date string below depends on that.
 */
#include "GeneratedRowModel.h"
#include "LedgerGridFixture.h"
#include "ScriptedPrompt.h"
#include "TestRowModel.h"
#include "UserTyping.h"
#include "data/Format.h"
#include "data/grid/DataGrid.h"
#include "data/grid/GridFooter.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace LedgerGridFixture;

namespace {

// Four ledger rows. Fields run in the order id, zhangtao, date, people, sign, amount, quantity and
// note, as the other tests index them. Rows 1 and 3 carry "-", so the red-colour, copy and find
// tests rely on this order and these values.
QList<QVariantList> sampleRows()
{
    return {record(1, 1, QDate(2024, 3, 1), QStringLiteral("老王"), QStringLiteral("+"), 1000, 1,
                   QStringLiteral("工资")),
            record(2, 1, QDate(2024, 3, 2), QStringLiteral("小李"), QStringLiteral("-"), 12.5, 2,
                   QStringLiteral("买菜 \"鲜\" 10%")),
            // A sign other than "+" and "-" counts in none of the sums.
            record(3, 2, QDate(2024, 3, 2), QStringLiteral("老王"), QStringLiteral("?"), 99, 1,
                   QStringLiteral("未标记")),
            record(4, 9, QDate(2024, 3, 3), QStringLiteral("Alice"), QStringLiteral("-"), 1234.56, 1,
                   QStringLiteral("ABC 公司"))};
}

// Reads the three footer rows of the zongjia column. Row 0 sums shouru and row 1 sums zhichu, as
// the changes in footerSumsSkipEmptyValuesAndFollowChanges show.
QStringList footerSums(const DataGrid& grid)
{
    const QString total = QStringLiteral("zongjia");
    return {grid.footerText(0, total), grid.footerText(1, total), grid.footerText(2, total)};
}

// Column 3 is the people column of the ledger layout, which is visible unless a test moves it.
QPoint cellCentre(const DataGrid& grid, int row, int column = 3)
{
    return grid.visualRect(grid.model()->index(row, column)).center();
}

// Sends a real press and release to the viewport, so the grid's own selection handling for
// modifiers runs, not setCurrentRow.
void click(DataGrid& grid, int row, Qt::KeyboardModifiers modifiers = {})
{
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, modifiers, cellCentre(grid, row));
}

// A ledger grid over these rows, not shown yet.
struct SampleGrid
{
    // Rows are loaded before setUp and the model is attached last. The grid therefore sees a
    // filled model from the first setRowModel call.
    explicit SampleGrid(const QList<QVariantList>& rows = sampleRows())
    {
        model.setRows(rows);
        setUp(grid);
        grid.setRowModel(&model);
    }

    // Declared before grid because grid is built with a reference to it. Members are destroyed in
    // reverse order, so grid goes first.
    ScriptedPrompt prompt;
    TestRowModel model{fields()};
    DataGrid grid{prompt};
};

} // namespace

class DataGridTest : public QObject
{
    Q_OBJECT
private slots:
    // Money shows with ￥ and thousands groups and dates as y/M/d only because of this default.
    // Every expected string in this class assumes it.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    void footerSumsSkipEmptyValuesAndFollowChanges()
    {
        // Starts from no rows, so each footer sum must read ￥0.00 rather than stay empty.
        SampleGrid sample(QList<QVariantList>{});
        TestRowModel& model = sample.model;
        DataGrid& grid = sample.grid;
        QCOMPARE(footerSums(grid), QStringList({"￥0.00", "￥0.00", "￥0.00"}));

        model.setRows(sampleRows());
        // With sample rows, income is 1000×1 = 1000 and expense is 12.5×2 + 1234.56 = 1259.56. The
        // third row is 1000 − 1259.56 = −259.56. The "?" row's 99 counts nowhere.
        QCOMPARE(footerSums(grid), QStringList({"￥1,000.00", "￥1,259.56", "-￥259.56"}));

        model.appendRow(
            record(5, 1, QDate(2024, 3, 4), QStringLiteral("小李"), QStringLiteral("+"), 300, 2, {}));
        // The appended "+" row adds 300×2 = 600: income becomes 1600 and the third row becomes
        // 1600 − 1259.56 = 340.44.
        QCOMPARE(footerSums(grid), QStringList({"￥1,600.00", "￥1,259.56", "￥340.44"}));

        // Removing row 1 drops its 25 from expense, giving 1234.56, and the third row becomes 1600
        // − 1234.56 = 365.44.
        model.removeRowAt(1);
        QCOMPARE(footerSums(grid), QStringList({"￥1,600.00", "￥1,234.56", "￥365.44"}));

        // Row 1 is now the "?" row. Writing zhichu there lifts expense to 1244.56, but the third
        // row stays 365.44, so it is not reckoned from zhichu.
        model.setValue(1, QStringLiteral("zhichu"), 10.0);
        QCOMPARE(footerSums(grid), QStringList({"￥1,600.00", "￥1,244.56", "￥365.44"}));

        // A change no signal told of shows only when the footer is asked to recompute.
        model.setValueQuietly(0, QStringLiteral("shouru"), 1.0);
        QCOMPARE(grid.footerText(0, QStringLiteral("zongjia")), QStringLiteral("￥1,600.00"));
        grid.refreshFooter();
        // After the refresh, income is 1600 − 1000 + 1 = 601: row 0's shouru was replaced by 1.
        QCOMPARE(grid.footerText(0, QStringLiteral("zongjia")), QStringLiteral("￥601.00"));

        // Clearing the rows must bring every sum back to zero, not leave the last values.
        model.setRows({});
        QCOMPARE(footerSums(grid), QStringList({"￥0.00", "￥0.00", "￥0.00"}));
    }

    void footerTextsKeepTheirColours()
    {
        ScriptedPrompt prompt;
        DataGrid grid(prompt);
        setUp(grid);
        // The footer shape comes from setUp alone, so no model is needed here.
        QCOMPARE(grid.footerRowCount(), 3);
        QCOMPARE(grid.footerText(1, QStringLiteral("people")), QStringLiteral("合计"));
        QCOMPARE(grid.footerColor(1, QStringLiteral("people")), QColor(Qt::red));
        QCOMPARE(grid.footerText(0, QStringLiteral("szflag")), QStringLiteral("+"));
        // Cells without their own colour fall back to the palette's window text rather than an
        // invalid colour.
        QCOMPARE(grid.footerColor(0, QStringLiteral("szflag")), grid.palette().color(QPalette::WindowText));
        QCOMPARE(grid.footerText(2, QStringLiteral("szflag")), QStringLiteral("="));
        QCOMPARE(grid.footerColor(2, QStringLiteral("zongjia")), QColor(Qt::blue));
        QCOMPARE(grid.footerText(0, QStringLiteral("beizhu")), QString());
        // Footer row 3 is past the three rows, and asking for it yields an empty string rather
        // than failing.
        QCOMPARE(grid.footerText(3, QStringLiteral("szflag")), QString());
    }

    void footerCellsLineUpWithHeaderSections_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("rows");
        QTest::newRow("as declared") << "none" << 4;
        QTest::newRow("column resized") << "resize" << 4;
        QTest::newRow("column moved") << "move" << 4;
        QTest::newRow("scrolled sideways") << "scroll" << 4;
        // 200000 rows widen the row-number header, which shifts the columns right. The footer must
        // shift with them.
        QTest::newRow("wide row numbers") << "none" << 200000;
    }

    void footerCellsLineUpWithHeaderSections()
    {
        QFETCH(QString, change);
        QFETCH(int, rows);
        ScriptedPrompt prompt;
        GeneratedRowModel generated(rows);
        TestRowModel sample(fields());
        sample.setRows(sampleRows());
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&sample);
        grid.resize(520, 300);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        const int widthBefore = grid.verticalHeader()->width();
        if (rows > 4) {
            QList<QVariantList> many;
            for (int i = 0; i < rows; ++i)
                many.append(record(i, 1, QDate(2024, 3, 1), {}, QStringLiteral("+"), 1, 1, {}));
            sample.setRows(many);
            QCoreApplication::processEvents();
            QVERIFY(grid.verticalHeader()->width() > widthBefore);
        }
        QHeaderView* header = grid.horizontalHeader();
        // Logical column 7 is zongjia, the column that carries the footer sums.
        const int total = 7;
        if (change == QLatin1String("resize"))
            header->resizeSection(total, 210);
        else if (change == QLatin1String("move"))
            header->moveSection(header->visualIndex(total), 1);
        else if (change == QLatin1String("scroll"))
            grid.horizontalScrollBar()->setValue(grid.horizontalScrollBar()->maximum());
        // Checks that the scrollbar really moved the header, or the scroll case would be no
        // different from the first one.
        if (change == QLatin1String("scroll"))
            QVERIFY(header->offset() > 0);

        GridFooter* footer = grid.footer();
        QVERIFY(footer->isVisible());
        // Three footer rows, each one default row height tall, sit directly under the viewport and
        // start at the row-number header's left edge.
        QCOMPARE(footer->height(), 3 * grid.verticalHeader()->defaultSectionSize());
        QCOMPARE(footer->geometry().top(), grid.viewport()->geometry().bottom() + 1);
        QCOMPARE(footer->geometry().left(), grid.verticalHeader()->geometry().left());
        // The footer must end above the horizontal scrollbar whenever that scrollbar is shown.
        QVERIFY(footer->geometry().bottom() < grid.horizontalScrollBar()->mapTo(&grid, QPoint(0, 0)).y() ||
                !grid.horizontalScrollBar()->isVisible());
        for (const QString& field :
             {QStringLiteral("people"), QStringLiteral("szflag"), QStringLiteral("zongjia")}) {
            const int logical = static_cast<GridTableModel*>(grid.model())->columnOf(field);
            // Section positions are in viewport coordinates, so both sides are mapped to the grid
            // before the x values are compared.
            const int headerX = header->mapTo(&grid, QPoint(header->sectionViewportPosition(logical), 0)).x();
            for (int row = 0; row < 3; ++row) {
                const QRect cell = footer->cellRect(row, field);
                QCOMPARE(footer->mapTo(&grid, cell.topLeft()).x(), headerX);
                QCOMPARE(cell.width(), header->sectionSize(logical));
                QCOMPARE(cell.top(), row * grid.verticalHeader()->defaultSectionSize());
            }
        }
        // Column id is hidden, so it has no footer cell at all.
        QVERIFY(footer->cellRect(0, QStringLiteral("id")).isEmpty());
    }

    void selectionIsVisitedFromTheLastSelectedRow()
    {
        QList<QVariantList> rows;
        for (int i = 0; i < 12; ++i)
            rows.append(record(i + 1, 1, QDate(2024, 3, 1), QStringLiteral("人%1").arg(i),
                               QStringLiteral("-"), 1, 1, {}));
        SampleGrid sample(rows);
        TestRowModel& model = sample.model;
        DataGrid& grid = sample.grid;
        grid.resize(700, 500);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        click(grid, 2);
        click(grid, 5, Qt::ControlModifier);
        click(grid, 1, Qt::ControlModifier);
        // A second Ctrl+click on row 5 unselects it. Three rows stay, ordered from the most
        // recently selected: 7, 1, 2.
        click(grid, 5, Qt::ControlModifier);
        click(grid, 7, Qt::ControlModifier);
        QCOMPARE(grid.selectedRowCount(), 3);
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({7, 1, 2}));
        QCOMPARE(grid.currentRow(), 7);
        // The record number is one-based: current row 7 is record 8.
        QCOMPARE(grid.currentRecordNumber(), 8);

        // Shift+click adds the rows from the last clicked one to the clicked one.
        click(grid, 9, Qt::ShiftModifier);
        QCOMPARE(grid.selectedRowCount(), 5);
        // Shift+click from 7 to 9 adds rows 8 and 9 with the clicked row first, ahead of the
        // earlier order.
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({9, 8, 7, 1, 2}));

        // Rows keep their place in the order when rows before them come and go.
        click(grid, 3, Qt::ControlModifier);
        // Ctrl+click on 3 puts it first: 3, 9, 8, 7, 1, 2. Removing row 8 drops it, and row 9
        // moves up to index 8, giving 3, 8, 7, 1, 2.
        model.removeRowAt(8);
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({3, 8, 7, 1, 2}));
        // Appending after every selected row shifts nothing, so order and count stay.
        model.appendRow(record(99, 1, QDate(2024, 3, 1), {}, QStringLiteral("+"), 1, 1, {}));
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({3, 8, 7, 1, 2}));
        QCOMPARE(grid.selectedRowCount(), 5);

        grid.clearRowSelection();
        QCOMPARE(grid.selectedRowCount(), 0);
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>());

        // After a full reset of the rows, select-all selects all 12. The last row comes first, as
        // if selected last.
        model.setRows(rows);
        grid.selectAll();
        QCOMPARE(grid.selectedRowCount(), 12);
        QCOMPARE(grid.selectedRowsLastFirst().first(), 11);
    }

    void lookupColumnShowsTheNameOfTheKey_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shownAfterReplacing");
        // Columns are value, name shown under the default keys from setUp, and name shown after
        // setLookup replaces the keys with 2, 9 and 9.
        QTest::newRow("first key") << QVariant(1) << "家庭"
                                   << "1";
        QTest::newRow("second key") << QVariant(2) << "公司"
                                    << "公司";
        // Keys match by value, so text "2" and double 2.0 find key 2 like the integer does.
        QTest::newRow("key as text") << QVariant(QStringLiteral("2")) << "公司"
                                     << "公司";
        QTest::newRow("key as double") << QVariant(2.0) << "公司"
                                       << "公司";
        // With keys 9, 9, the first pair wins: 9 shows 旅行, not 重复.
        QTest::newRow("unknown key shows itself") << QVariant(9) << "9"
                                                  << "旅行";
        QTest::newRow("empty value") << QVariant() << ""
                                     << "";
    }

    void lookupColumnShowsTheNameOfTheKey()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(QString, shownAfterReplacing);
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows({record(1, 1, QDate(2024, 3, 1), {}, QStringLiteral("+"), 1, 1, {})});
        // Written quietly before the grid is attached, so the first read shows what the grid
        // computes from the default lookup.
        model.setValueQuietly(0, QStringLiteral("zhangtao"), value);
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        const QModelIndex cell = grid.model()->index(0, 1);
        QCOMPARE(grid.model()->data(cell).toString(), shown);

        QSignalSpy changed(grid.model(), &QAbstractItemModel::dataChanged);
        grid.setLookup(QStringLiteral("zhangtao"), {2, 9, 9},
                       {QStringLiteral("公司"), QStringLiteral("旅行"), QStringLiteral("重复")});
        // Replacing the whole table is announced with a single dataChanged, not one per row or per
        // key.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(grid.model()->data(cell).toString(), shownAfterReplacing);
    }

    void cellsShowFormattedValues_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("shownAlignment");
        const int money = int(GridFormat::Money);
        const int date = int(GridFormat::Date);
        const int number = int(GridFormat::Number);
        const int text = int(GridFormat::Text);
        const int left = Qt::AlignLeft | Qt::AlignVCenter;
        const int right = Qt::AlignRight | Qt::AlignVCenter;
        QTest::newRow("money") << money << 0 << QVariant(1234.5) << "￥1,234.50" << right;
        // Money keeps two decimals: 1234567.125 shows as 1,234,567.13, with the .125 rounding up.
        QTest::newRow("money large") << money << 0 << QVariant(1234567.125) << "￥1,234,567.13" << right;
        // A negative amount puts the minus sign before the currency sign.
        QTest::newRow("money negative") << money << 0 << QVariant(-0.5) << "-￥0.50" << right;
        QTest::newRow("money zero") << money << 0 << QVariant(0.0) << "￥0.00" << right;
        QTest::newRow("money empty") << money << 0 << QVariant() << "" << right;
        // Text that parses as a number is formatted like the number.
        QTest::newRow("money as text")
            << money << 0 << QVariant(QStringLiteral("12.5")) << "￥12.50" << right;
        QTest::newRow("date") << date << 0 << QVariant(QDate(2024, 3, 5)) << "2024/3/5" << left;
        QTest::newRow("date as ISO text")
            << date << 0 << QVariant(QStringLiteral("2024-03-05")) << "2024/3/5" << left;
        QTest::newRow("date and time text")
            << date << 0 << QVariant(QStringLiteral("2024-12-25 10:00:00")) << "2024/12/25" << left;
        QTest::newRow("date time") << date << 0 << QVariant(QDateTime(QDate(2024, 3, 5), QTime(9, 0)))
                                   << "2024/3/5" << left;
        // Text that is not a date is shown as it is, with no error or empty cell.
        QTest::newRow("not a date") << date << 0 << QVariant(QStringLiteral("明天")) << "明天" << left;
        QTest::newRow("number") << number << 0 << QVariant(2.5) << "2.5" << right;
        // Whole numbers show no decimals, no grouping and no exponent: 1e6 becomes 1000000.
        QTest::newRow("number whole") << number << 0 << QVariant(1e6) << "1000000" << right;
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet text format shows 0.3 rather than the full
        // binary expansion.
        QTest::newRow("text of a sum") << text << 0 << QVariant(0.1 + 0.2) << "0.3" << left;
        QTest::newRow("text") << text << 0 << QVariant(QStringLiteral("它说\"10%\"")) << "它说\"10%\""
                              << left;
        // A given horizontal alignment overrides the format's default, and vertical centring is
        // added.
        QTest::newRow("text right") << text << int(Qt::AlignRight) << QVariant(QStringLiteral("-")) << "-"
                                    << right;
        QTest::newRow("money centred") << money << int(Qt::AlignHCenter) << QVariant(1.0) << "￥1.00"
                                       << int(Qt::AlignHCenter | Qt::AlignVCenter);
    }

    void cellsShowFormattedValues()
    {
        QFETCH(int, format);
        QFETCH(int, alignment);
        QFETCH(QVariant, value);
        QFETCH(QString, shown);
        QFETCH(int, shownAlignment);
        ScriptedPrompt prompt;
        TestRowModel model({QStringLiteral("v")});
        model.setRows({{value}});
        DataGrid grid(prompt);
        grid.setColumns({{.field = QStringLiteral("v"),
                          .title = QStringLiteral("值"),
                          .format = GridFormat(format),
                          .alignment = Qt::Alignment(alignment)}});
        grid.setRowModel(&model);
        const QModelIndex cell = grid.model()->index(0, 0);
        QCOMPARE(grid.model()->data(cell).toString(), shown);
        QCOMPARE(grid.model()->data(cell, Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::Alignment(shownAlignment));
        // The raw role hands back the stored value unchanged, whatever the format shows.
        QCOMPARE(grid.model()->data(cell, RowModel::RawValueRole), value);
    }

    void expenditureRowsAreRedInTheirColumns()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        const auto colour = [&grid](int row, int column) {
            return grid.model()->data(grid.model()->index(row, column), Qt::ForegroundRole).value<QColor>();
        };
        // Only the szflag, jine and zongjia columns of "-" rows are red. Other columns and other
        // rows have no foreground colour at all.
        const QList<int> redColumns{4, 5, 7};
        for (int column = 1; column <= 8; ++column) {
            const QColor expected = redColumns.contains(column) ? QColor(Qt::red) : QColor();
            QCOMPARE(colour(1, column), expected);
            QCOMPARE(colour(3, column), expected);
            QCOMPARE(colour(0, column), QColor());
            QCOMPARE(colour(2, column), QColor());
        }
    }

    void headerTitlesAndRowNumbers()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        // Logical column 7 carries the zongjia title from setUp.
        QCOMPARE(grid.model()->headerData(7, Qt::Horizontal).toString(), QStringLiteral("总价（元）"));
        QCOMPARE(grid.model()->headerData(0, Qt::Vertical).toInt(), 1);
        QCOMPARE(grid.model()->headerData(3, Qt::Vertical).toInt(), 4);
        // Columns 0 and 11 are hidden, and the visible ones are 1 to 8 in their visual order.
        QVERIFY(grid.isColumnHidden(0));
        QVERIFY(grid.isColumnHidden(11));
        QCOMPARE(grid.columnWidth(3), 70);
        QCOMPARE(grid.visibleColumns(), QList<int>({1, 2, 3, 4, 5, 6, 7, 8}));
        QCOMPARE(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
        // Before any click the grid has no current row, shown as −1 and as record number 0.
        QCOMPARE(grid.currentRow(), -1);
        QCOMPARE(grid.currentRecordNumber(), 0);
    }

    void findMovesTheCurrentRow()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        ScriptedPrompt& prompt = sample.prompt;
        grid.resize(700, 400);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        // The search starts from the current row, so row 0 is set first.
        grid.setCurrentRow(0);

        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        auto* bar = grid.findChild<QWidget*>(QStringLiteral("gridFindBar"));
        auto* text = grid.findChild<QLineEdit*>(QStringLiteral("gridFindText"));
        auto* next = grid.findChild<QPushButton*>(QStringLiteral("gridFindNext"));
        QVERIFY(bar && text && next);
        QVERIFY(bar->isVisible());
        QVERIFY(text->hasFocus());

        QTest::keyClicks(text, QStringLiteral("abc"));
        // "abc" finds "ABC 公司" in row 3, so case is ignored. The match becomes the only selected
        // row.
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(grid.currentRow(), 3);
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({3}));

        text->setText(QStringLiteral("老王"));
        QTest::keyClick(text, Qt::Key_Return);
        // From row 3 the next "老王" is found by wrapping round to row 0.
        QCOMPARE(grid.currentRow(), 0);
        QTest::mouseClick(next, Qt::LeftButton);
        // The Next button and F3 both search onward: 0 to 2, then wrap back to 0.
        QCOMPARE(grid.currentRow(), 2);
        QTest::keyClick(text, Qt::Key_F3);
        QCOMPARE(grid.currentRow(), 0);

        // Account-book names are found as shown; the hidden income column is not searched.
        text->setText(QStringLiteral("公司"));
        QTest::keyClick(text, Qt::Key_Return);
        // From row 0 the first match is row 2, whose zhangtao key 2 is shown as 公司. No prompt is
        // raised when something is found.
        QCOMPARE(grid.currentRow(), 2);
        QVERIFY(prompt.shown().isEmpty());
        text->setText(QStringLiteral("1000"));
        QTest::keyClick(text, Qt::Key_Return);
        // Row 0's amount shows as ￥1,000.00, which does not contain "1000". No match leaves the
        // current row where it was and raises one information prompt naming the text.
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(prompt.texts(), QStringList({QStringLiteral("没有找到“1000”")}));
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::Information);

        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
    }

    void findBarSitsUnderTheRows()
    {
        QList<QVariantList> records;
        // 40 rows overflow a 300-pixel grid, so the last row starts out of view. Only row 40 has a
        // note.
        for (int n = 1; n <= 40; ++n)
            records.append(record(n, 1, QDate(2024, 3, 1), QStringLiteral("人员%1").arg(n),
                                  QStringLiteral("-"), n, 1,
                                  n == 40 ? QStringLiteral("最后一行") : QString()));
        SampleGrid sample(records);
        DataGrid& grid = sample.grid;
        grid.resize(700, 300);
        grid.show();
        grid.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&grid));
        grid.setFocus();
        grid.setCurrentRow(0);
        const QRect rowsBefore = grid.viewport()->geometry();
        const QRect footerBefore = grid.footer()->geometry();

        QTest::keyClick(&grid, Qt::Key_F, Qt::ControlModifier);
        auto* bar = grid.findChild<QWidget*>(QStringLiteral("gridFindBar"));
        auto* text = grid.findChild<QLineEdit*>(QStringLiteral("gridFindText"));
        QVERIFY(bar->isVisible());
        // The rows and the footer make room above the bar, which spans the grid at its bottom edge.
        const QRect rows = grid.viewport()->geometry();
        const QRect footer = grid.footer()->geometry();
        QVERIFY(!bar->geometry().intersects(rows));
        QVERIFY(!bar->geometry().intersects(footer));
        QCOMPARE(rows.top(), rowsBefore.top());
        // The viewport loses exactly the bar's height at its bottom, so the top row stays in
        // place.
        QCOMPARE(rows.height(), rowsBefore.height() - bar->height());
        QCOMPARE(footer.height(), footerBefore.height());
        // The bar sits right under the footer, just as wide, and inside the grid.
        QCOMPARE(bar->geometry().top(), footer.bottom() + 1);
        QCOMPARE(bar->geometry().left(), footer.left());
        QCOMPARE(bar->width(), footer.width());
        QVERIFY(grid.rect().contains(bar->geometry()));
        QVERIFY(bar->height() >= text->sizeHint().height());

        // Typed as key events, as a user would type, not set with setText.
        UserTyping::typeText(text, QStringLiteral("最后一行"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(grid.currentRow(), 39);
        const QRect found = grid.visualRect(grid.model()->index(39, 3));
        // Finding row 39 also scrolls it fully into the viewport.
        QVERIFY(grid.viewport()->rect().contains(found));

        text->setText(QStringLiteral("没有的"));
        QTest::keyClick(text, Qt::Key_Return);
        QCOMPARE(sample.prompt.texts(), QStringList({QStringLiteral("没有找到“没有的”")}));
        // A failed search neither moves the current row nor scrolls away from the last match.
        QCOMPARE(grid.currentRow(), 39);

        QTest::keyClick(text, Qt::Key_Escape);
        QVERIFY(!bar->isVisible());
        // Closing the bar gives the viewport and footer back their exact earlier geometry.
        QCOMPARE(grid.viewport()->geometry(), rowsBefore);
        QCOMPARE(grid.footer()->geometry(), footerBefore);
    }

    void findBarClosesWhenItsPageGivesWay()
    {
        ScriptedPrompt prompt;
        TestRowModel model{fields()};
        model.setRows(sampleRows());
        QTabWidget pages;
        // The grid is owned by the tab widget, which deletes it.
        auto* grid = new DataGrid(prompt);
        setUp(*grid);
        grid->setRowModel(&model);
        pages.addTab(grid, QStringLiteral("家庭"));
        pages.addTab(new QWidget, QStringLiteral("公司"));
        pages.resize(700, 400);
        pages.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pages));
        auto* bar = grid->findChild<QWidget*>(QStringLiteral("gridFindBar"));
        const QRect rowsClosed = grid->viewport()->geometry();

        grid->showFindBar();
        QVERIFY(bar->isVisible());
        grid->closeFindBar();
        QVERIFY(!bar->isVisible());
        QCOMPARE(grid->viewport()->geometry(), rowsClosed);

        grid->showFindBar();
        // Switching away hides the grid, and the open bar must close with it rather than reappear
        // on return.
        pages.setCurrentIndex(1);
        pages.setCurrentIndex(0);
        QVERIFY(grid->isVisible());
        QVERIFY(!bar->isVisible());
        QCOMPARE(grid->viewport()->geometry(), rowsClosed);
    }

    void mouseSignalsTellTheRow()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy doubleClicks(&grid, &DataGrid::rowDoubleClicked);
        QSignalSpy clicks(&grid, &DataGrid::cellClicked);
        QSignalSpy menus(&grid, &DataGrid::contextMenuRequested);

        // Column 8 is beizhu. cellClicked carries the row and the field name, not the column
        // number.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 1, 8));
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().at(0).toInt(), 1);
        QCOMPARE(clicks.first().at(1).toString(), QStringLiteral("beizhu"));

        // A double click is a press and release followed by the double-click press.
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2));
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, cellCentre(grid, 2));
        QCOMPARE(doubleClicks.count(), 1);
        QCOMPARE(doubleClicks.first().at(0).toInt(), 2);

        const QPoint at = cellCentre(grid, 3);
        // A context-menu event at row 3 is sent directly, since QTest has no right-click menu
        // helper.
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &event);
        QCOMPARE(menus.count(), 1);
        QCOMPARE(menus.first().at(0).toInt(), 3);
        QCOMPARE(grid.currentRow(), 3);
        // Asking for the menu also makes row 3 current and the only selected row.
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({3}));
    }

    void aMillionRowsSumScrollAndSelect()
    {
        const int rows = 1000000;
        ScriptedPrompt prompt;
        GeneratedRowModel model(rows);
        DataGrid grid(prompt);
        grid.setColumns(
            {{.field = QStringLiteral("n"), .title = QStringLiteral("序号"), .format = GridFormat::Number},
             {.field = QStringLiteral("amount"),
              .title = QStringLiteral("金额"),
              .format = GridFormat::Money},
             {.field = QStringLiteral("note"), .title = QStringLiteral("备注")}});
        grid.setFooter(
            {{GridFooterCell::sumOf(QStringLiteral("amount"), QStringLiteral("amount"), GridFormat::Money)}});
        grid.setRowModel(&model);
        grid.resize(600, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QCOMPARE(grid.footerText(0, QStringLiteral("amount")),
                 formatMoney(GeneratedRowModel::expectedAmountSum(rows)));
        grid.scrollToBottom();
        // Two pixels above the viewport bottom lies the last row once the grid is scrolled to the
        // bottom.
        QCOMPARE(grid.rowAt(grid.viewport()->height() - 2), rows - 1);
        // The row-number header must be wide enough for the seven digits of 1000000.
        QVERIFY(grid.verticalHeader()->width() >=
                grid.fontMetrics().horizontalAdvance(QStringLiteral("1000000")));
        grid.setCurrentRow(rows - 1);
        QCOMPARE(grid.currentRecordNumber(), rows);
        // cellText reads the shown text; the last row's note ends in 1000000.
        QCOMPARE(grid.cellText(rows - 1, 2), QStringLiteral("备注1000000"));
        grid.clearRowSelection();
        grid.selectAll();
        QCOMPARE(grid.selectedRowCount(), rows);
        const QList<int> order = grid.selectedRowsLastFirst();
        QCOMPARE(order.size(), rows);
        // Even with a million rows, select-all yields every row, with the last row first.
        QCOMPARE(order.first(), rows - 1);
        grid.clearRowSelection();
        QCOMPARE(grid.selectedRowCount(), 0);
    }

    void keysAskForEditAndDelete_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("editedRow");
        QTest::addColumn<int>("deletes");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << 2 << 0;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << 2 << 0;
        QTest::newRow("F2") << int(Qt::Key_F2) << int(Qt::NoModifier) << 2 << 0;
        QTest::newRow("Delete") << int(Qt::Key_Delete) << int(Qt::NoModifier) << -1 << 1;
        // Ctrl+Return is not an edit key, so no request is sent.
        QTest::newRow("Ctrl+Return is no edit") << int(Qt::Key_Return) << int(Qt::ControlModifier) << -1 << 0;
    }

    void keysAskForEditAndDelete()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, editedRow);
        QFETCH(int, deletes);
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy edits(&grid, &DataGrid::editRequested);
        QSignalSpy deletions(&grid, &DataGrid::deleteRequested);
        // The row the keys reach, not the one clicked: the request follows the arrow keys.
        click(grid, 1);
        QTest::keyClick(&grid, Qt::Key_Down);
        QCOMPARE(grid.currentRow(), 2);
        QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(edits.count(), editedRow >= 0 ? 1 : 0);
        if (editedRow >= 0)
            QCOMPARE(edits.first().at(0).toInt(), editedRow);
        QCOMPARE(deletions.count(), deletes);
        // Edit and delete keys leave the selection alone: only the current row 2 stays selected.
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({2}));
    }

    void enterWithoutACurrentRowEditsNothing()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy edits(&grid, &DataGrid::editRequested);
        // Clearing the current index leaves row −1, and Return and F2 then must emit nothing.
        grid.setCurrentIndex(QModelIndex());
        QCOMPARE(grid.currentRow(), -1);
        QTest::keyClick(&grid, Qt::Key_Return);
        QTest::keyClick(&grid, Qt::Key_F2);
        QCOMPARE(edits.count(), 0);
    }

    void menuKeysOpenTheContextMenuAtTheCurrentCell_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Menu") << int(Qt::Key_Menu) << int(Qt::NoModifier);
        QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier);
    }

    void menuKeysOpenTheContextMenuAtTheCurrentCell()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QSignalSpy menus(&grid, &DataGrid::contextMenuRequested);
        click(grid, 0);
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key_Down);
        QTest::keyClick(&grid, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(menus.count(), 1);
        QCOMPARE(menus.first().at(0).toInt(), 2);
        // The keyboard menu opens at the centre of the current cell, given in global coordinates.
        QCOMPARE(menus.first().at(1).toPoint(),
                 grid.viewport()->mapToGlobal(grid.visualRect(grid.currentIndex()).center()));
        QCOMPARE(grid.selectedRowsLastFirst(), QList<int>({2}));
    }

    void tabLeavesTheGrid()
    {
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows(sampleRows());
        QWidget window;
        auto* before = new QLineEdit(&window);
        auto* grid = new DataGrid(prompt, &window);
        auto* after = new QLineEdit(&window);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(before);
        layout->addWidget(grid);
        layout->addWidget(after);
        setUp(*grid);
        grid->setRowModel(&model);
        window.resize(900, 400);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        click(*grid, 1);
        QCOMPARE(QApplication::focusWidget(), grid);
        const QModelIndex current = grid->currentIndex();
        // Tab leaves the grid for the next widget instead of moving between cells, and the current
        // cell stays.
        QTest::keyClick(grid, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), after);
        QCOMPARE(grid->currentIndex(), current);
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), before);
        grid->setRowModel(nullptr);
    }

    void ctrlCCopiesTheSelectedRowsAsShown()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.resize(900, 400);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // The user's column order counts: 人员 first.
        grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(3), 0);
        click(grid, 3);
        // Row 3 is clicked before row 1, yet the copy lists row 1 first.
        click(grid, 1, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        // Top to bottom whatever the order of the clicks; a value holding quotes is quoted.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("小李\t家庭\t2024/3/2\t-\t￥12.50\t2\t￥25.00\t\"买菜 \"\"鲜\"\" 10%\"\n"
                                "Alice\t9\t2024/3/3\t-\t￥1,234.56\t1\t￥1,234.56\tABC 公司\n"));
    }

    void ctrlCWithoutSelectionKeepsTheClipboard()
    {
        SampleGrid sample;
        DataGrid& grid = sample.grid;
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        QGuiApplication::clipboard()->setText(QStringLiteral("earlier"));
        // With nothing selected, Ctrl+C must not clear or overwrite the clipboard.
        QTest::keyClick(&grid, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("earlier"));
    }

    void columnLayoutOfTheUserComesBack()
    {
        SampleGrid first;
        first.grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&first.grid));
        QSignalSpy changes(&first.grid, &DataGrid::columnLayoutChanged);
        QHeaderView* header = first.grid.horizontalHeader();
        // Moving beizhu to visual 1 puts it ahead of every visible column, since hidden id holds
        // visual 0.
        header->moveSection(header->visualIndex(8), 1);
        header->resizeSection(3, 95);
        // The move and the resize each emit at least one change signal.
        QVERIFY(changes.count() >= 2);
        const QString layout = first.grid.columnLayout();
        // The layout lists visible fields only, in visual order, as field:width pairs joined by
        // semicolons.
        QCOMPARE(layout, QStringLiteral("beizhu:200;zhangtao:100;datee:100;people:95;szflag:35;jine:120;"
                                        "shuliang:60;zongjia:120"));
        // New rows keep the layout.
        first.model.setRows(sampleRows());
        QCOMPARE(first.grid.columnLayout(), layout);

        SampleGrid second;
        QSignalSpy restored(&second.grid, &DataGrid::columnLayoutChanged);
        // Restoring reproduces the same string and order, yet emits no columnLayoutChanged.
        QVERIFY(second.grid.restoreColumnLayout(layout));
        QCOMPARE(second.grid.columnLayout(), layout);
        QCOMPARE(second.grid.visibleColumns(), QList<int>({8, 1, 2, 3, 4, 5, 6, 7}));
        QCOMPARE(restored.count(), 0);
    }

    void badColumnLayoutsChangeNothing_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::newRow("unknown field") << "nosuch:10";
        QTest::newRow("hidden field") << "id:10";
        QTest::newRow("repeated field") << "datee:80;datee:90";
        QTest::newRow("no number") << "datee:wide";
        QTest::newRow("no width") << "datee";
        QTest::newRow("zero width") << "datee:0";
        // 99999 is rejected as too wide, and 0 and −3 are rejected as well.
        QTest::newRow("too wide") << "datee:99999";
        // A bad entry after a good one must reject the whole string, with nothing half applied.
        QTest::newRow("bad after good") << "beizhu:50;people:-3";
    }

    void badColumnLayoutsChangeNothing()
    {
        QFETCH(QString, layout);
        SampleGrid sample;
        QHeaderView* header = sample.grid.horizontalHeader();
        // Moving a column first makes the layout differ from the default, so a reset would also
        // show up as a change.
        header->moveSection(header->visualIndex(5), 1);
        const QString before = sample.grid.columnLayout();
        QVERIFY(!sample.grid.restoreColumnLayout(layout));
        QCOMPARE(sample.grid.columnLayout(), before);
    }
};

QTEST_MAIN(DataGridTest)
#include "tst_data_grid.moc"
