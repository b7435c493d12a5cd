/*
 * Drives the import as a user would, through the ledger page. The toolbar's 导入 opens ImportWindow;
 * its 导入 button opens a modal ImportFileWindow for book, sheet and file; the rows read are staged
 * in a grid; 保存 writes them after its questions. Files and answers are queued on the fixture's
 * prompt before the click that asks for them, and ModalAnswer acts inside the modal window while
 * it is shown. Tests check grid texts, colours and footers, prompt texts and icons, and the
 * shouzhi and leibie tables. The last test covers the export action.
 */
#include "ImportFixtures.h"
#include "LedgerPageFixture.h"
#include "ModalAnswer.h"
#include "data/spreadsheet/SpreadsheetReader.h"
#include "ledger/import/ImportFileWindow.h"
#include "ledger/import/ImportWindow.h"
#include "ledger/import/SpreadsheetCommands.h"
#include "ledger/store/LookupListStore.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

// Looks a column up by its field name, not its position, and returns -1 when no column has that
// field.
int columnOf(const DataGrid* grid, const QString& field)
{
    for (int c = 0; c < grid->columns().size(); ++c) {
        if (grid->columns().at(c).field == field)
            return c;
    }
    return -1;
}

// What a file-choice window showed and what became of it.
struct FileChoice
{
    // Items of the book combo in the order shown.
    QStringList books;
    QString selectedBook;
    // Progress bar value before anything is chosen.
    int progressAtShow = -1;
    // Whether the file window was still visible right after the file was chosen.
    bool stayedOpen = false;
    // Progress value and maximum after the read, taken before any cancel click.
    int progress = -1;
    int progressMaximum = -1;
};

// Cells of mixed kinds test parsing: a QDate and two text date formats, padding around " 张三 " and
// " 10 ", the price "8000" given as text, and notes holding quotes and a comma that must survive
// as given. The totals are 25.5 × 2 = 51, 8000 × 1 = 8000 and 4 × 10 = 40.
const QList<QVariantList> goodRows = {
    {QDate(2024, 3, 1), " 张三 ", "现金", "餐饮", "午餐", "-", 25.5, 2.0, "面馆 \"老王\""},
    {"2024/3/2", "李四", "银行卡", "工资", "月薪", "+", "8000", 1.0, "三月"},
    {"2024-03-03", "王五", "支付宝", "交通", "地铁", "-", 4.0, " 10 ", "备注, 含逗号"},
};

const QString storedRows = QStringLiteral(
    "SELECT zhangtao || '|' || datee || '|' || people || '|' || fangshi || '|' || leibie || '|' || xiang || "
    "'|' "
    "|| szflag || '|' || jine || '|' || shuliang || '|' || beizhu || '|' || zjia FROM shouzhi ORDER BY id");

// A ledger page with books 家庭 and 小店, SpreadsheetCommands attached to it, and the user logged in
// to 家庭.
class ImportFixture : public LedgerPageFixture
{
public:
    ImportFixture()
    {
        home = addBook(QStringLiteral("家庭"));
        shop = addBook(QStringLiteral("小店"));
        commands = new SpreadsheetCommands(context, *page, page.get());
        logIn(QStringLiteral("家庭"));
    }

    // Returns an empty string when the workbook cannot be written.
    QString write(const QString& name, const QList<QVariantList>& rows)
    {
        const QString path = dir.filePath(name);
        if (!ImportFixtures::writeXlsx(path, rows))
            return QString();
        return path;
    }

    // Clicks the toolbar button of importAction. It returns null when the window did not show, so
    // QVERIFY(f.openWindow()) fails.
    ImportWindow* openWindow()
    {
        auto* bar = control<QToolBar>("ledgerToolBar");
        QTest::mouseClick(bar->widgetForAction(control<QAction>("importAction")), Qt::LeftButton);
        ImportWindow* window = commands->importWindow();
        return window->isVisible() ? window : nullptr;
    }

    // Presses 导入, picks the book and the sheet and chooses the file; closes the file-choice window
    // when the import left it open.
    FileChoice importFile(const QString& path, const QString& book = QStringLiteral("家庭"), int sheet = 1)
    {
        FileChoice choice;
        // The file is queued before any click, because choosing the file goes through the prompt's
        // file chooser.
        prompt.queueFile(path);
        // Set up before importButton is clicked: the file window is modal, so this callback does
        // all the work while it is open and the click returns only after it closes.
        ModalAnswer<ImportFileWindow> answer([&](ImportFileWindow* w) {
            auto* books = w->findChild<QComboBox*>(QStringLiteral("importBook"));
            auto* progress = w->findChild<QProgressBar*>(QStringLiteral("importProgress"));
            for (int i = 0; i < books->count(); ++i)
                choice.books.append(books->itemText(i));
            choice.selectedBook = books->currentText();
            choice.progressAtShow = progress->value();
            choose(books, book);
            w->findChild<QSpinBox*>(QStringLiteral("sheetNumber"))->setValue(sheet);
            QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("chooseFileButton")), Qt::LeftButton);
            // Tests expect the window to close after a full read, an unreadable file or a cancel,
            // and to stay open after a bad row.
            choice.stayedOpen = w->isVisible();
            choice.progress = progress->value();
            choice.progressMaximum = progress->maximum();
            // Closes a window left open, so the modal run ends and importFile can return.
            if (choice.stayedOpen)
                QTest::mouseClick(w->findChild<QPushButton*>(QStringLiteral("cancelButton")), Qt::LeftButton);
        });
        QTest::mouseClick(window()->findChild<QPushButton*>(QStringLiteral("importButton")), Qt::LeftButton);
        return choice;
    }

    ImportWindow* window() const { return commands->importWindow(); }
    DataGrid* staging() const { return window()->grid(); }
    QStringList stagedNotes() const
    {
        QStringList notes;
        // Notes of the staged records, in staged order; tests use them to see which rows remain.
        for (const Record& r : window()->staged().records())
            notes.append(r.beizhu);
        return notes;
    }
    QString noticeText() const
    {
        return window()->findChild<QLabel*>(QStringLiteral("importNotice"))->text();
    }
    QPushButton* button(const char* name) const
    {
        return window()->findChild<QPushButton*>(QString::fromUtf8(name));
    }
    // Clicks the centre of the row's people cell in the viewport, so selection goes through normal
    // mouse handling; Ctrl adds rows to the selection.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        DataGrid* grid = staging();
        const QRect cell =
            grid->visualRect(grid->model()->index(row, columnOf(grid, QStringLiteral("people"))));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers, cell.center());
    }

    // Temporary directory for the test files, removed together with the fixture.
    QTemporaryDir dir;
    int home = 0;
    int shop = 0;
    SpreadsheetCommands* commands = nullptr;
};

} // namespace

class TestImportWindow : public QObject
{
    Q_OBJECT

private slots:
    void importsReviewsAndSaves()
    {
        ImportFixture f;
        LookupListStore lists(f.t.db());
        // People are listed ahead of time, so only methods, categories and items are new when the
        // list question comes.
        for (const char* person : {"张三", "李四", "王五"})
            QVERIFY(lists.add(LookupListStore::peopleKey(), QString::fromUtf8(person), f.home));
        ImportWindow* window = f.openWindow();
        QVERIFY(window);
        QCOMPARE(window->windowTitle(), QStringLiteral("导入EXCEL数据"));
        QCOMPARE(f.noticeText(), QStringLiteral("注意：导入的数据并未真正入库，要点击保存按钮才真正入库。"));

        const FileChoice choice = f.importFile(f.write(QStringLiteral("三月.xlsx"), goodRows));
        QCOMPARE(choice.books, (QStringList{"家庭", "小店"}));
        QCOMPARE(choice.selectedBook, QStringLiteral("家庭"));
        QCOMPARE(choice.progressAtShow, 0);
        QVERIFY(!choice.stayedOpen);
        // After a full read the progress bar stands at its maximum.
        QCOMPARE(choice.progress, choice.progressMaximum);
        QVERIFY(f.prompt.shown().isEmpty());

        DataGrid* grid = f.staging();
        QCOMPARE(grid->model()->rowCount(), 3);
        const int book = columnOf(grid, "zhangtao"), people = columnOf(grid, "people"),
                  price = columnOf(grid, "jine"), total = columnOf(grid, "zongjia"),
                  note = columnOf(grid, "beizhu");
        QCOMPARE(grid->cellText(0, book), QStringLiteral("家庭"));
        QCOMPARE(grid->cellText(0, people), QStringLiteral("张三"));
        // Row 0's total is 25.5 × 2, shown with ￥ and two decimals.
        QCOMPARE(grid->cellText(0, total), QStringLiteral("￥51.00"));
        QCOMPARE(grid->cellText(1, price), QStringLiteral("￥8,000.00"));
        QCOMPARE(grid->cellText(2, note), QStringLiteral("备注, 含逗号"));
        // The price cell of a '-' row is red; the '+' row's price and the people cell have no
        // colour.
        QCOMPARE(grid->cellColor(0, price), QColor(Qt::red));
        QCOMPARE(grid->cellColor(0, people), QColor());
        QCOMPARE(grid->cellColor(1, price), QColor());
        // The footer rows hold the '+' sum (8000), the '-' sum (51 + 40 = 91) and their difference
        // (8000 − 91 = 7909). Footer row 1 labels the item column 合计.
        QCOMPARE(grid->footerText(0, "zongjia"), QStringLiteral("￥8,000.00"));
        QCOMPARE(grid->footerText(1, "zongjia"), QStringLiteral("￥91.00"));
        QCOMPARE(grid->footerText(2, "zongjia"), QStringLiteral("￥7,909.00"));
        QCOMPARE(grid->footerText(1, "xiang"), QStringLiteral("合计"));
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"0"});

        // The methods, categories and items are new to the book: one question, answered yes.
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
        // The 9 values are 3 methods, 3 categories and 3 items, each item listed under its own
        // category. People are absent because all three were listed beforehand.
        QCOMPARE(f.prompt.texts(),
                 (QStringList{"真的要把数据保存入库吗？",
                              "以下 9 个值不在帐套的列表中：\n家庭 收支方式：现金、银行卡、支付宝\n家庭 "
                              "类别：餐饮、工资、交通\n"
                              "家庭 项目（餐饮）：午餐\n家庭 项目（工资）：月薪\n家庭 "
                              "项目（交通）：地铁\n要把它们加入列表吗？",
                              "数据已保存入库"}));
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Warning);
        QCOMPARE(f.prompt.shown().at(2).icon, Prompt::Icon::Information);
        const QString id = QString::number(f.home);
        QCOMPARE(f.t.column(storedRows),
                 (QStringList{id + "|2024-03-01|张三|现金|餐饮|午餐|-|25.5|2.0|面馆 \"老王\"|51.0",
                              id + "|2024-03-02|李四|银行卡|工资|月薪|+|8000.0|1.0|三月|8000.0",
                              id + "|2024-03-03|王五|支付宝|交通|地铁|-|4.0|10.0|备注, 含逗号|40.0"}));
        QCOMPARE(lists.load(LookupListStore::methodsKey(), f.home),
                 (QStringList{"现金", "银行卡", "支付宝"}));
        QCOMPARE(lists.load(QStringLiteral("交通"), f.home), QStringList{"地铁"});
        // A successful save empties the staging grid.
        QCOMPARE(grid->model()->rowCount(), 0);

        // The ledger shows the records once the window closes.
        QCOMPARE(f.notes(), QStringList());
        window->close();
        QCOMPARE(f.notes(), (QStringList{"面馆 \"老王\"", "三月", "备注, 含逗号"}));
    }

    void closingWithoutSavingWritesNothing()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        f.importFile(f.write(QStringLiteral("a.xlsx"), goodRows));
        QCOMPARE(f.stagedNotes().size(), 3);
        // 导入 of the ledger again while the window is open keeps the rows under review.
        QVERIFY(f.openWindow());
        // Pressing the ledger's 导入 again while the window is open keeps the rows under review.
        QCOMPARE(f.stagedNotes().size(), 3);
        f.window()->close();
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"0"});
        // Opening again discards what was left unsaved.
        QVERIFY(f.openWindow());
        // Reopening after a close starts with an empty grid, and no prompt is shown at any point.
        QCOMPARE(f.stagedNotes(), QStringList());
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void badPriceStopsAtItsRow()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        const QString path = f.dir.filePath(QStringLiteral("坏.xls"));
        // The badprice sheet is written by the xlwt script, so .xls reading is tested against an
        // independent writer.
        QVERIFY(ImportFixtures::writeXls(QStringLiteral("badprice"), path));
        const FileChoice choice = f.importFile(path, QStringLiteral("小店"));
        QVERIFY(choice.stayedOpen);
        // The header is row 1, so row 4 is the third data row; G is the seventh column, 单价. The
        // two rows before it stay staged under the chosen book 小店.
        QCOMPARE(f.prompt.texts(),
                 QStringList{"第4行G列（单价）“abc”不是数字，导入停在这一行，前面的行已导入。"});
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Error);
        QCOMPARE(f.stagedNotes(), (QStringList{"第一", "第二"}));
        QCOMPARE(f.staging()->cellText(0, columnOf(f.staging(), "zhangtao")), QStringLiteral("小店"));
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"0"});
    }

    void unreadableSheetSaysSo_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::addColumn<bool>("damaged");
        // Sheet 2 of a one-sheet workbook, or a text file that is no spreadsheet at all.
        QTest::newRow("sheet beyond the workbook") << 2 << false;
        QTest::newRow("not a spreadsheet") << 1 << true;
    }

    void unreadableSheetSaysSo()
    {
        QFETCH(int, sheet);
        QFETCH(bool, damaged);
        ImportFixture f;
        QVERIFY(f.openWindow());
        QString path = f.write(QStringLiteral("收支.xlsx"), goodRows);
        QString reason = QStringLiteral("%1 中没有第 2 个工作表").arg(path);
        if (damaged) {
            path = f.dir.filePath(QStringLiteral("收支.dat"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("not a sheet");
            file.close();
            reason = QStringLiteral("%1 不是 xlsx、xls 或 csv 文件").arg(path);
        }
        const FileChoice choice = f.importFile(path, QStringLiteral("家庭"), sheet);
        QVERIFY(!choice.stayedOpen);
        // Both causes share the same first line, and the reason with the path follows on the
        // second. The window closes and nothing is staged.
        QCOMPARE(f.prompt.texts(), QStringList{"出错：检查EXCEL文件是否有打开，如果打开请关闭。\n" + reason});
        QCOMPARE(f.prompt.shown().at(0).icon, Prompt::Icon::Error);
        QCOMPARE(f.stagedNotes(), QStringList());
    }

    void headerOnlyImportsNothing()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        // A sheet with only the title row stages nothing, shows no prompt and closes the window.
        const FileChoice choice = f.importFile(f.write(QStringLiteral("空.xlsx"), {}));
        QVERIFY(!choice.stayedOpen);
        QVERIFY(f.prompt.shown().isEmpty());
        QCOMPARE(f.stagedNotes(), QStringList());
    }

    void deletedRowsAreNeverWritten()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        f.importFile(f.write(QStringLiteral("a.xlsx"), goodRows));

        f.staging()->clearRowSelection();
        // With no row selected, delete only explains how to select rows.
        QTest::mouseClick(f.button("deleteButton"), Qt::LeftButton);
        QCOMPARE(f.prompt.lastText(),
                 QStringLiteral("请单击选择单条数据,Ctrl+单击选择多条数据,shift+单击选择连续多条数据"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);

        // Rows 0 and 2 are selected by click and Ctrl+click. The first delete is answered No and
        // keeps all 3 rows; the second is answered Yes.
        f.clickRow(0);
        f.clickRow(2, Qt::ControlModifier);
        f.prompt.queueAnswer(Prompt::Answer::No);
        QTest::mouseClick(f.button("deleteButton"), Qt::LeftButton);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("你选择了 2 条数据，真要删除吗？"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Warning);
        QCOMPARE(f.stagedNotes().size(), 3);

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(f.button("deleteButton"), Qt::LeftButton);
        QCOMPARE(f.stagedNotes(), QStringList{"三月"});
        // Only the '+' row remains, so the balance is 8000.
        QCOMPARE(f.staging()->footerText(2, "zongjia"), QStringLiteral("￥8,000.00"));

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Yes confirms the save and No declines the list question. The records are still saved;
        // only the list values are left out.
        f.prompt.queueAnswer(Prompt::Answer::No);
        QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
        QCOMPARE(f.prompt.lastText(), QStringLiteral("数据已保存入库"));
        QCOMPARE(f.t.column("SELECT beizhu FROM shouzhi"), QStringList{"三月"});
        // Answered no: the lists stay as they were.
        QCOMPARE(f.t.column("SELECT count(*) FROM leibie WHERE zhangtao = ?", {f.home}), QStringList{"0"});
        // Every question asked had an answer queued for it.
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void cancellingTheListQuestionSavesNothing()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        f.importFile(f.write(QStringLiteral("a.xlsx"), goodRows));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        // Cancel on the list question stops the whole save: only two prompts appear, nothing is
        // stored and all rows stay staged.
        f.prompt.queueAnswer(Prompt::Answer::Cancel);
        QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
        QCOMPARE(f.prompt.shown().size(), 2);
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"0"});
        QCOMPARE(f.stagedNotes().size(), 3);
    }

    void aFailedSaveKeepsEveryRowStaged()
    {
        ImportFixture f;
        QVERIFY(f.openWindow());
        f.importFile(f.write(QStringLiteral("a.xlsx"), goodRows));
        // The trigger refuses the second row, after the first has already been inserted.
        QVERIFY(f.t.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON shouzhi WHEN NEW.beizhu = '三月' "
                                 "BEGIN SELECT RAISE(ABORT, '磁盘已满'); END"));
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(f.button("saveButton"), Qt::LeftButton);
        // The error shows the trigger's text followed by the database driver's text.
        QCOMPARE(f.prompt.lastText(), QStringLiteral("保存失败，没有数据入库：磁盘已满 Unable to fetch row"));
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Error);
        QCOMPARE(f.t.column("SELECT count(*) FROM shouzhi"), QStringList{"0"});
        // Neither the records nor the accepted list values are written, and every row stays staged
        // for another try.
        QCOMPARE(f.t.column("SELECT count(*) FROM leibie WHERE zhangtao = ?", {f.home}), QStringList{"0"});
        QCOMPARE(f.stagedNotes(), (QStringList{"面馆 \"老王\"", "三月", "备注, 含逗号"}));
    }

    void duplicatesAreMarkedAndRemovable()
    {
        ImportFixture f;
        // The book holds the second row already, and the third in another book.
        f.addRecord(f.home, QDate(2024, 3, 2), "+", 8000, "三月", 1, "李四");
        f.addRecord(f.shop, QDate(2024, 3, 3), "-", 4, "备注, 含逗号", 10, "王五");
        QVERIFY(f.openWindow());
        f.importFile(f.write(QStringLiteral("a.xlsx"), goodRows));
        // The notice adds how many staged rows match stored records.
        QCOMPARE(f.noticeText(), QStringLiteral("注意：导入的数据并未真正入库，要点击保存按钮才真正入库。"
                                                "其中 1 条与帐套中已有的记录相同（紫色显示）。"));
        DataGrid* grid = f.staging();
        QCOMPARE(grid->cellColor(1, columnOf(grid, "people")), ImportWindow::duplicateColor());
        QCOMPARE(grid->cellColor(1, columnOf(grid, "jine")), ImportWindow::duplicateColor());
        QCOMPARE(grid->cellColor(2, columnOf(grid, "people")), QColor());
        // The button is enabled only while marked rows exist.
        QVERIFY(f.button("removeDuplicatesButton")->isEnabled());

        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QTest::mouseClick(f.button("removeDuplicatesButton"), Qt::LeftButton);
        // Removing asks first, with the count; afterwards the notice loses its count and the
        // button is disabled.
        QCOMPARE(f.prompt.lastText(), QStringLiteral("要删除这 1 条与帐套中已有记录相同的数据吗？"));
        QCOMPARE(f.stagedNotes(), (QStringList{"面馆 \"老王\"", "备注, 含逗号"}));
        QCOMPARE(f.noticeText(), QStringLiteral("注意：导入的数据并未真正入库，要点击保存按钮才真正入库。"));
        QVERIFY(!f.button("removeDuplicatesButton")->isEnabled());
    }

    void cancelKeepsOnlyWhatWasRead()
    {
        ImportFixture f;
        QList<QVariantList> rows;
        // 1200 rows, more than one chunk; each note is its 0-based index.
        for (int i = 0; i < 1200; ++i)
            rows.append({"2024/3/5", "甲", "", "", "", "-", 1.0, 1.0, QString::number(i)});
        const QString path = f.write(QStringLiteral("大.xlsx"), rows);
        QVERIFY(f.openWindow());
        // 取消 is pressed while the first chunk is staged.
        bool pressed = false;
        // recordsRead fires once per chunk. The pressed guard makes only the first chunk press 取消,
        // because the cancel button is gone once the window closes.
        connect(f.window()->fileWindow(), &ImportFileWindow::recordsRead, this, [&] {
            if (pressed)
                return;
            pressed = true;
            QTest::mouseClick(f.window()->fileWindow()->findChild<QPushButton*>("cancelButton"),
                              Qt::LeftButton);
        });
        const FileChoice choice = f.importFile(path);
        QVERIFY(pressed);
        QVERIFY(!choice.stayedOpen);
        // The read stops after the first chunk: progress stands at chunkRows of 1200, the staged
        // rows are notes 0 to chunkRows − 1, and no prompt appears.
        QCOMPARE(choice.progress, ImportFileWindow::chunkRows);
        QCOMPARE(choice.progressMaximum, 1200);
        QCOMPARE(f.stagedNotes().size(), ImportFileWindow::chunkRows);
        QCOMPARE(f.stagedNotes().last(), QString::number(ImportFileWindow::chunkRows - 1));
        QVERIFY(f.prompt.shown().isEmpty());
    }

    void exportWritesTheActiveTab()
    {
        ImportFixture f;
        f.addRecord(f.home, QDate(2024, 3, 1), "+", 1000, "工资");
        f.addRecord(f.home, QDate(2024, 3, 2), "-", 12.5, "午饭", 2, "李四");
        f.addRecord(f.home, QDate(2024, 3, 20), "-", 0.5, "", 3);
        f.addRecord(f.shop, QDate(2024, 3, 3), "-", 99, "别的帐套");
        f.page->loadActiveTab();
        DataGrid* grid = f.activeGrid();
        // The user puts 备注 first and hides 收支方式, 类别 and 项目; a row is selected.
        grid->horizontalHeader()->moveSection(grid->horizontalHeader()->visualIndex(columnOf(grid, "beizhu")),
                                              0);
        for (const char* hidden : {"fangshi", "leibie", "xiang"})
            grid->setColumnHidden(columnOf(grid, hidden), true);
        grid->setCurrentRow(1);

        const QString path = f.dir.filePath(QStringLiteral("家庭"));
        f.prompt.queueFile(path);
        auto* bar = f.control<QToolBar>("ledgerToolBar");
        QTest::mouseClick(bar->widgetForAction(f.control<QAction>("exportAction")), Qt::LeftButton);
        // The file chooser proposes 家庭.xlsx. The chosen path has no extension, and the file is
        // read back at path + ".xlsx".
        QCOMPARE(f.prompt.lastProposedPath(), QStringLiteral("家庭.xlsx"));
        QCOMPARE(f.prompt.texts(), QStringList{"数据成功导出"});
        QCOMPARE(f.prompt.shown().last().icon, Prompt::Icon::Information);

        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path + ".xlsx", &rows, &error), qPrintable(error));
        // Only 家庭's three records are written. Empty notes come back as empty cells, and 张三 is the
        // person addRecord gives when none is passed. The footer rows hold +1000, −(25 + 1.5) =
        // 26.5 and the balance 973.5.
        const QList<SheetRow> expected{
            {"备注", "帐套", "日期", "人员", "标记", "单价（元）", "数量", "总价（元）"},
            {"工资", "家庭", QDate(2024, 3, 1), "张三", "+", 1000.0, 1.0, 1000.0},
            {"午饭", "家庭", QDate(2024, 3, 2), "李四", "-", 12.5, 2.0, 25.0},
            {QVariant(), "家庭", QDate(2024, 3, 20), "张三", "-", 0.5, 3.0, 1.5},
            {QVariant(), QVariant(), QVariant(), QVariant(), "+", QVariant(), QVariant(), 1000.0},
            {QVariant(), QVariant(), QVariant(), QVariant(), "-", QVariant(), QVariant(), 26.5},
            {QVariant(), QVariant(), QVariant(), QVariant(), "=", QVariant(), QVariant(), 973.5},
        };
        QCOMPARE(rows, expected);

        // Writing again asks before the file is replaced; no leaves it as it was.
        f.prompt.queueFile(path + ".xlsx");
        f.prompt.queueAnswer(Prompt::Answer::No);
        QTest::mouseClick(bar->widgetForAction(f.control<QAction>("exportAction")), Qt::LeftButton);
        // Answering No to the overwrite question leaves only the two prompts shown, with no second
        // success message.
        QCOMPARE(f.prompt.lastText(), QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(path + ".xlsx"));
        QCOMPARE(f.prompt.shown().size(), 2);
    }
};

QTEST_MAIN(TestImportWindow)
#include "tst_import_window.moc"
