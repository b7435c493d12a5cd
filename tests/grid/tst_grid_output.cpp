/*
 * Checks how DataGrid writes out its rows: to an xlsx file, to a PDF through GridPrinter, and into
 * Qt's print preview dialog. Each export is read back with SpreadsheetReader and compared cell by
 * cell. Each PDF is turned back into text per page with pdftotext, and the test checks what every
 * page must carry. printPreview blocks in a modal dialog, so the preview tests poll from a QTimer
 * inside that dialog's event loop, inspect the QPrintPreviewWidget, and reject the dialog to let
 * printPreview return.
 */
#include "LedgerGridFixture.h"
#include "ScriptedPrompt.h"
#include "TestRowModel.h"
#include "data/grid/DataGrid.h"
#include "data/grid/GridPrinter.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QApplication>
#include <QGraphicsView>
#include <QHeaderView>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace LedgerGridFixture;

namespace {

// Builds count rows numbered from 1. The second argument alternates 2, 1, 2, … via 1 + i % 2. Days
// cycle through 1 to 28 March (i = 28 gives day 1). Every third row gets "-" and the others "+".
// The price is i and the quantity 1. Each note "备注i号" holds exactly one 号, which the printing test
// counts to tally rows.
QList<QVariantList> manyRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i) {
        const QString sign = i % 3 == 0 ? QStringLiteral("-") : QStringLiteral("+");
        rows.append(record(i, 1 + i % 2, QDate(2024, 3, 1 + i % 28), QStringLiteral("老王"), sign, i, 1,
                           QStringLiteral("备注%1号").arg(i)));
    }
    return rows;
}

// The text of each page of a PDF, as poppler extracts it.
QStringList pdfPages(const QString& path)
{
    // With -layout and "-" as the output file, pdftotext writes the text to stdout and separates
    // pages with form feeds.
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // A timeout (60 s), a crash or a missing tool yields an empty list, so the caller's page count
    // comparison fails instead of indexing past the end.
    if (!pdftotext.waitForFinished(60000) || pdftotext.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
    // The output ends with a form feed, which leaves one blank piece after the last page; dropping
    // it makes the list length equal the page count.
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

} // namespace

class GridOutputTest : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before any test slot, so every grid and reader below works under the Chinese
    // (China) default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China)); }

    // Expects all four rows, not just the two selected ones, under titles of the visible columns
    // in on-screen order. The hidden 人员 column is left out. Accounts 1 and 2 come out as 家庭 and
    // 公司, while the unknown 9 comes out as the text "9". The total is price times quantity (12.5 ×
    // 2 = 25, 0.5 × 3 = 1.5). An empty note reads back as an invalid QVariant, and all numbers
    // come back as doubles.
    void exportWritesEveryRowOfTheShownColumnsInTheirOrder()
    {
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows(
            {record(1, 1, QDate(2024, 3, 1), QStringLiteral("老王"), QStringLiteral("+"), 1000, 1,
                    QStringLiteral("工资")),
             record(2, 1, QDate(2024, 3, 2), QStringLiteral("小李"), QStringLiteral("-"), 12.5, 2,
                    QStringLiteral("它说\"鲜\" 10% & <好>")),
             record(3, 2, QDate(2024, 12, 31), QStringLiteral("老王"), QStringLiteral("?"), 0.5, 3, {}),
             record(4, 9, QDate(2024, 3, 3), QStringLiteral("Alice"), QStringLiteral("-"), 1234.56, 1,
                    QStringLiteral("ABC"))});
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        // The user puts 备注 first and the program hides 人员; two rows are selected.
        grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(8), 0);
        grid.setColumnHidden(3, true);
        // A current row and a selection are set up so the expected output shows they do not narrow
        // the export.
        grid.setCurrentRow(1);
        grid.selectRow(2);
        QVERIFY(grid.selectedRowCount() > 0);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("家庭.xlsx"));
        QString error;
        QVERIFY2(grid.exportTo(path, &error), qPrintable(error));

        QList<SheetRow> rows;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<SheetRow> expected{
            {QStringLiteral("备注"), QStringLiteral("帐套"), QStringLiteral("日期"), QStringLiteral("标记"),
             QStringLiteral("单价（元）"), QStringLiteral("数量"), QStringLiteral("总价（元）")},
            {QStringLiteral("工资"), QStringLiteral("家庭"), QDate(2024, 3, 1), QStringLiteral("+"), 1000.0,
             1.0, 1000.0},
            {QStringLiteral("它说\"鲜\" 10% & <好>"), QStringLiteral("家庭"), QDate(2024, 3, 2),
             QStringLiteral("-"), 12.5, 2.0, 25.0},
            {QVariant(), QStringLiteral("公司"), QDate(2024, 12, 31), QStringLiteral("?"), 0.5, 3.0, 1.5},
            {QStringLiteral("ABC"), QStringLiteral("9"), QDate(2024, 3, 3), QStringLiteral("-"), 1234.56, 1.0,
             1234.56},
        };
        QCOMPARE(rows, expected);
    }

    // A path under a directory that does not exist must make exportTo return false and fill the
    // error text.
    void exportToAnUnwritablePlaceFails()
    {
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows(manyRows(2));
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        QString error;
        QVERIFY(!grid.exportTo(QStringLiteral("/nonexistent/folder/家庭.xlsx"), &error));
        QVERIFY(!error.isEmpty());
    }

    // 150 rows on A4 at 300 dpi must need at least three pages. Every page must repeat the column
    // titles and its own "page n of m" line. Only the first page carries the report title, and
    // only the last carries 合计 and the footer totals.
    void printingRepeatsTitlesOnEveryPageAndEndsWithTheFooter()
    {
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        const int rowCount = 150;
        model.setRows(manyRows(rowCount));
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        // Puts the notes column at visual position 1 so the printed header order can be checked
        // against the screen.
        grid.horizontalHeader()->moveSection(grid.horizontalHeader()->visualIndex(8), 1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("grid.pdf"));
        int pages = 0;
        {
            // The writer lives only inside this block, so it is gone before pdftotext reads the
            // file.
            QPdfWriter writer(path);
            writer.setPageSize(QPageSize(QPageSize::A4));
            writer.setResolution(300);
            pages = GridPrinter(grid, QStringLiteral("家庭 2024年3月")).print(&writer);
        }
        QVERIFY(pages >= 3);
        const QStringList texts = pdfPages(path);
        QCOMPARE(texts.size(), pages);

        const QStringList titles{QStringLiteral("帐套"),      QStringLiteral("备注"),
                                 QStringLiteral("日期"),      QStringLiteral("人员"),
                                 QStringLiteral("标记"),      QStringLiteral("单价（元）"),
                                 QStringLiteral("总价（元）")};
        int rowsSeen = 0;
        for (int page = 0; page < pages; ++page) {
            const QString& text = texts.at(page);
            for (const QString& title : titles)
                QVERIFY2(text.contains(title),
                         qPrintable(QStringLiteral("page %1 lacks %2").arg(page + 1).arg(title)));
            // The notes column stands before the account book, as moved on screen.
            const QString header = text.section(QLatin1Char('\n'), page == 0 ? 1 : 0, page == 0 ? 2 : 0);
            QVERIFY2(header.indexOf(QStringLiteral("备注")) < header.indexOf(QStringLiteral("帐套")),
                     qPrintable(header));
            QVERIFY(text.contains(QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages)));
            QCOMPARE(text.contains(QStringLiteral("家庭 2024年3月")), page == 0);
            QCOMPARE(text.contains(QStringLiteral("合计")), page == pages - 1);
            // Each printed row contributes one 号 from its note, so the sum over pages equals
            // rowCount only if no row is lost or printed twice across page breaks.
            rowsSeen += int(text.count(QStringLiteral("号")));
        }
        QCOMPARE(rowsSeen, rowCount);
        // The first, a middle and the last row each appear exactly once in the whole document.
        for (int i : {1, 75, rowCount})
            QCOMPARE(texts.join(QString()).count(QStringLiteral("备注%1号").arg(i)), 1);
        const QString last = texts.last();
        QVERIFY(last.contains(grid.footerText(0, QStringLiteral("zongjia"))));
        QVERIFY(last.contains(grid.footerText(1, QStringLiteral("zongjia"))));
        QVERIFY(last.contains(grid.footerText(2, QStringLiteral("zongjia"))));
        QVERIFY(!texts.first().contains(QStringLiteral("收入")));
    }

    // Three rows fit on one page; 200 rows must spill onto more than one.
    void printPreviewShowsThePages_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("severalPages");
        QTest::newRow("few rows") << 3 << false;
        QTest::newRow("many rows") << 200 << true;
    }

    // printPreview does not return until its modal dialog closes. The 20 ms timer therefore fires
    // inside the dialog's loop and waits until the dialog is the active modal widget and its
    // preview has laid out pages. It then records the page count and caption and rejects the
    // dialog.
    void printPreviewShowsThePages()
    {
        QFETCH(int, rows);
        QFETCH(bool, severalPages);
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows(manyRows(rows));
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        // Stays -1 if the poll never saw a page, which fails the last check.
        int shownPages = -1;
        QString caption;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            if (!preview || preview->pageCount() == 0)
                return;
            shownPages = preview->pageCount();
            caption = dialog->windowTitle();
            dialog->reject();
        });
        poll.start(20);
        grid.printPreview(QStringLiteral("家庭"));
        poll.stop();
        QCOMPARE(caption, QStringLiteral("打印预览"));
        QCOMPARE(shownPages > 1, severalPages);
        QVERIFY(shownPages >= 1);
    }

    // With 200 rows the preview must step 1 → 2 → 3 → 2 on PageDown, PageDown, PageUp. Ctrl+Plus
    // must zoom past the starting factor and two Ctrl+Minus below it. The printer's document name
    // must be the title passed to printPreview.
    void printPreviewKeysAndJobName()
    {
        ScriptedPrompt prompt;
        TestRowModel model(fields());
        model.setRows(manyRows(200));
        DataGrid grid(prompt);
        setUp(grid);
        grid.setRowModel(&model);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));

        QString jobName;
        QList<int> pages;
        bool zoomedIn = false;
        bool zoomedOut = false;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            auto* preview = dialog->findChild<QPrintPreviewWidget*>();
            // At least three pages are needed so both PageDown presses have a page to move to.
            if (!preview || preview->pageCount() < 3)
                return;
            // Offscreen, the dialog is not made the active window by itself; the keys wait for it
            // and for the focus on the sheets, as a user's would.
            auto* sheets = preview->findChild<QGraphicsView*>();
            if (QApplication::activeWindow() != dialog) {
                dialog->activateWindow();
                return;
            }
            if (QApplication::focusWidget() != sheets) {
                sheets->setFocus();
                return;
            }
            // The timer is stopped before any key is sent, so this sequence runs only once even if
            // key handling spins the event loop.
            poll.stop();
            jobName = dialog->printer()->docName();
            pages.append(preview->currentPage());
            QTest::keyClick(sheets, Qt::Key_PageDown);
            pages.append(preview->currentPage());
            QTest::keyClick(sheets, Qt::Key_PageDown);
            pages.append(preview->currentPage());
            QTest::keyClick(sheets, Qt::Key_PageUp);
            pages.append(preview->currentPage());
            const qreal start = preview->zoomFactor();
            QTest::keyClick(sheets, Qt::Key_Plus, Qt::ControlModifier);
            zoomedIn = preview->zoomFactor() > start;
            // The first Ctrl+Minus only undoes the zoom-in; the second must bring the factor below
            // where it started.
            QTest::keyClick(sheets, Qt::Key_Minus, Qt::ControlModifier);
            QTest::keyClick(sheets, Qt::Key_Minus, Qt::ControlModifier);
            zoomedOut = preview->zoomFactor() < start;
            dialog->reject();
        });
        poll.start(20);
        grid.printPreview(QStringLiteral("家庭 2024年3月"));
        poll.stop();
        QCOMPARE(jobName, QStringLiteral("家庭 2024年3月"));
        QCOMPARE(pages, QList<int>({1, 2, 3, 2}));
        QVERIFY(zoomedIn);
        QVERIFY(zoomedOut);
    }
};

// QTEST_MAIN creates a QApplication, which the grid, its header and the preview dialog need.
QTEST_MAIN(GridOutputTest)
#include "tst_grid_output.moc"
