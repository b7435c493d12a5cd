// Times the spreadsheet import (read, stage, save) and the ledger export of the program, side by
// side with the same work done through the bare libraries (libzip and expat, SQLite's C API,
// libxlsxwriter). See docs/performance.md.
#include "BareSheet.h"
#include "common/Prompt.h"
#include "data/Database.h"
#include "data/Schema.h"
#include "data/grid/DataGrid.h"
#include "data/spreadsheet/SpreadsheetReader.h"
#include "data/spreadsheet/SpreadsheetWriter.h"
#include "ledger/BookPage.h"
#include "ledger/import/ImportFileWindow.h"
#include "ledger/import/store/ImportStore.h"
#include "ledger/import/store/SheetImport.h"
#include "ledger/import/store/StagedRecords.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sqlite3.h>
#include <sys/resource.h>

namespace {

// The export's grid asks nothing; it only needs a prompt to be built.
class SilentPrompt : public Prompt
{
public:
    // Every call is answered without showing anything: messages are dropped, each question gets
    // No, and both file pickers give an empty path, so nothing waits on a user.
    void message(const QString&, Icon) override {}
    Answer ask(const QString&, Icon, bool) override { return Answer::No; }
    QString openFile(const QString&, const QString&) override { return {}; }
    QString saveFile(const QString&, const QString&, const QString&) override { return {}; }
};

// The row count and the income and expenditure sums read back from shouzhi after an import; the
// two sides' totals are compared to each other, and each row count is compared to the number of
// generated records.
struct Totals
{
    long long rows = 0;
    double income = 0;
    double expenditure = 0;
};

// Takes the list by value, so sorting leaves the caller's times in their run order. It picks the
// element at size/2, which for an even count is the upper of the two middle values: with four
// times it returns the third smallest. Repetitions are at least one, so each list holds a value
// when this is called.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// ru_maxrss is the process's highest resident size so far, which Linux reports in kilobytes, so
// dividing by 1024 gives megabytes; it only ever grows during a run.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// A year of a household's records, the same every run.
std::vector<Record> generate(int count)
{
    const QStringList people = {"爸爸", "妈妈", "小明", "奶奶"};
    const QStringList methods = {"现金", "银行卡", "支付宝", "微信"};
    const QStringList categories = {"餐饮", "交通", "购物", "工资", "医疗"};
    const QStringList items = {"早餐", "地铁", "衣服", "月薪", "药品"};
    std::vector<Record> records;
    records.reserve(std::size_t(count));
    // A fixed seed for a linear congruential step, so every run produces the same records. Each
    // step drops the low eight bits and keeps the rest modulo 100000, giving 0 to 99999.
    quint32 seed = 12345;
    const auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 8) % 100000);
    };
    for (int i = 0; i < count; ++i) {
        Record r;
        r.zhangtao = 1;
        // An offset of 0 to 365 days from the start of 2024, a leap year, so every date falls
        // within 2024, the last one being 2024-12-31.
        r.datee = QDate(2024, 1, 1).addDays(next() % 366);
        // One index chooses both the category and the item, so they always come in matching pairs.
        // Index 3 is the only one marked "+"; all other kinds are expenditure.
        const int kind = next() % 5;
        r.people = people.at(next() % people.size());
        r.fangshi = methods.at(next() % methods.size());
        r.leibie = categories.at(kind);
        r.xiang = items.at(kind);
        r.szflag = kind == 3 ? QStringLiteral("+") : QStringLiteral("-");
        // An amount from 0.00 to 999.99 in whole cents, and a quantity from 1 to 5.
        r.jine = double(next() % 100000) / 100.0;
        r.shuliang = double(1 + next() % 5);
        // Records 0, 3, 6 and so on have no note. The others contain a double quote, a percent
        // sign and an underscore, characters that are special in quoted text and in LIKE patterns.
        r.beizhu = i % 3 == 0 ? QString() : QStringLiteral("第%1笔 \"备注\" 50%_").arg(i);
        records.push_back(r);
    }
    return records;
}

bool writeSheet(const QString& path, const std::vector<Record>& records)
{
    // Row 0 holds the titles and record i goes to row i + 1. The column order here is the order
    // both importers read.
    SpreadsheetWriter writer(path);
    const QStringList titles = {"日期", "人员", "收支方式", "类别", "项目", "标记", "单价", "数量", "备注"};
    for (int c = 0; c < titles.size(); ++c)
        writer.writeTitle(0, c, titles.at(c));
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        const int row = int(i) + 1;
        writer.writeDate(row, 0, r.datee);
        writer.writeText(row, 1, r.people);
        writer.writeText(row, 2, r.fangshi);
        writer.writeText(row, 3, r.leibie);
        writer.writeText(row, 4, r.xiang);
        writer.writeText(row, 5, r.szflag);
        writer.writeNumber(row, 6, r.jine);
        writer.writeNumber(row, 7, r.shuliang);
        writer.writeText(row, 8, r.beizhu);
    }
    // The result of close decides success, so a failure while writing the file still shows up
    // here.
    return writer.close();
}

// A new empty database with one book, as delivered.
bool freshDatabase(const QString& path)
{
    // The write-ahead log and shared-memory files are removed along with the database, so nothing
    // from the previous run sits next to the new file.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    QString error;
    if (!Schema::createDatabase(path, &error))
        return false;
    // Book 1 is the book that both import paths write into, and its name 家庭 is also used for the
    // export.
    Database db;
    return db.open(path) && db.execute(QStringLiteral("INSERT INTO zhangtao(id, name, quanxian) VALUES (1, "
                                                      "'家庭', '[admin]')"));
}

// total() returns 0.0 rather than NULL when no rows match, so an empty table gives zero sums. If
// the open fails, zeros are returned and the row-count check in main then fails.
Totals storedTotals(const QString& path)
{
    Database db;
    Totals totals;
    if (!db.open(path))
        return totals;
    QSqlQuery q = db.query(QStringLiteral("SELECT count(*), total(CASE WHEN szflag = '+' THEN zjia END), "
                                          "total(CASE WHEN szflag = '-' THEN zjia END) FROM shouzhi"));
    if (q.next())
        totals = {q.value(0).toLongLong(), q.value(1).toDouble(), q.value(2).toDouble()};
    return totals;
}

// What the import window does: read the sheet, stage it a chunk at a time marking the rows the
// book holds, find the list values the book lacks, and save rows and values in one transaction.
bool importOurs(const QString& sheetPath, const QString& dbPath)
{
    // The timing includes opening the database, loading the sheet and every chunk's duplicate
    // check, as well as the save.
    Database db;
    if (!db.open(dbPath))
        return false;
    SheetImport sheet(1);
    if (!sheet.load(sheetPath, 1))
        return false;
    ImportStore store(db);
    StagedRecords staged;
    // Chunks of ImportFileWindow::chunkRows rows are read one after another. Each chunk is checked
    // against the book before it is staged. An empty result at any step ends the import as a
    // failure.
    while (!sheet.atEnd()) {
        std::vector<Record> chunk;
        if (!sheet.readNext(ImportFileWindow::chunkRows, &chunk))
            return false;
        const auto marks = store.duplicates(chunk);
        if (!marks)
            return false;
        staged.append(std::move(chunk), *marks);
    }
    // The missing list values are worked out once, over all staged records. The save then gets
    // them in the same call as the rows.
    const auto missing = store.missingListValues(staged.records());
    return missing && store.save(staged.records(), *missing);
}

bool importBare(const QString& sheetPath, const QString& dbPath)
{
    // The whole sheet is read into memory before the database is opened.
    const std::vector<BareSheet::Row> rows = BareSheet::readXlsx(QFile::encodeName(sheetPath).toStdString());
    sqlite3* db = nullptr;
    // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on that
    // path too.
    if (sqlite3_open_v2(QFile::encodeName(dbPath).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        return false;
    }
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    // A sheet that yields no rows counts as a failed import.
    const bool ok = !rows.empty() && BareSheet::insert(db, rows, 1);
    sqlite3_close(db);
    return ok;
}

// Converts the records, dates as ISO text, into the plain rows the bare writer takes. This happens
// once, outside the timed exports.
std::vector<BareSheet::Row> bareRows(const std::vector<Record>& records)
{
    std::vector<BareSheet::Row> rows;
    rows.reserve(records.size());
    for (const Record& r : records)
        rows.push_back({r.datee.toString(Qt::ISODate).toStdString(), r.people.toStdString(),
                        r.fangshi.toStdString(), r.leibie.toStdString(), r.xiang.toStdString(),
                        r.szflag.toStdString(), r.jine, r.shuliang, r.beizhu.toStdString()});
    return rows;
}

// Prints one Markdown table row. The ratio is ours over bare, so with 120 ms against 80 ms it
// shows 1.50, and anything above 1 means the program's path was slower.
void printRow(const char* name, long long rows, const std::vector<double>& ours,
              const std::vector<double>& bare, bool equal)
{
    const double o = median(ours);
    const double b = median(bare);
    std::printf("| %s | %lld | %.1f | %.1f | %.2f | %s |\n", name, rows, o, b, o / b,
                equal ? "equal" : "DIFFER");
}

} // namespace

int main(int argc, char** argv)
{
    // A QApplication needs a platform plugin. Offscreen lets the bench start without a display,
    // unless the caller has already chosen a plugin.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int count = 100000;
    int repetitions = 5;
    const QStringList arguments = app.arguments();
    // The loop stops before the last argument, so each flag has a value to read. Unknown arguments
    // are skipped, and a value that is not a number reads as 0.
    for (int i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == QLatin1String("--records"))
            count = arguments.at(i + 1).toInt();
        else if (arguments.at(i) == QLatin1String("--repetitions"))
            repetitions = std::max(1, arguments.at(i + 1).toInt());
    }
    // Every file lives in this directory, which is removed when main returns.
    QTemporaryDir dir;
    const QString sheetPath = dir.filePath(QStringLiteral("import.xlsx"));
    const QString oursDb = dir.filePath(QStringLiteral("ours.dat"));
    const QString bareDb = dir.filePath(QStringLiteral("bare.dat"));
    // The records and the sheet are made once and shared by every run of both sides.
    const std::vector<Record> records = generate(count);
    if (!writeSheet(sheetPath, records)) {
        std::fprintf(stderr, "cannot write the sheet\n");
        return 1;
    }

    std::vector<double> oursImport, bareImport;
    Totals oursTotals, bareTotals;
    for (int run = 0; run < repetitions; ++run) {
        for (int side = 0; side < 2; ++side) {
            // The sides take turns going first.
            const bool ours = (run + side) % 2 == 0;
            const QString& path = ours ? oursDb : bareDb;
            // Each import starts from an empty database, so neither side finds rows from an
            // earlier run and the duplicate checks see the same book every time.
            if (!freshDatabase(path))
                return 1;
            QElapsedTimer timer;
            timer.start();
            const bool done = ours ? importOurs(sheetPath, path) : importBare(sheetPath, path);
            // Only the import itself is timed, not the database reset or the read-back of totals.
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (!done) {
                std::fprintf(stderr, "import failed (%s)\n", ours ? "ours" : "bare");
                return 1;
            }
            (ours ? oursImport : bareImport).push_back(ms);
            (ours ? oursTotals : bareTotals) = storedTotals(path);
        }
    }
    // Compares two amounts after rounding to whole cents, so 100.004 and 100.001 both become 10000
    // and count as equal.
    const auto sameCents = [](double a, double b) { return std::llround(a * 100) == std::llround(b * 100); };
    // Both sides must store exactly the generated number of rows, and their income and expenditure
    // must agree with each other to the cent.
    const bool importEqual = oursTotals.rows == count && bareTotals.rows == count &&
                             sameCents(oursTotals.income, bareTotals.income) &&
                             sameCents(oursTotals.expenditure, bareTotals.expenditure);

    // The export writes a grid over the same records: 帐套, the nine fields, 总价 and the footer sums.
    SilentPrompt prompt;
    StagedRecords shown;
    // No row is marked as a duplicate, so the grid shows every record.
    shown.append(records, std::vector<bool>(records.size(), false));
    DataGrid grid(prompt);
    grid.setColumns(BookPage::gridColumns());
    grid.setFooter(BookPage::gridFooter());
    grid.setRowModel(shown.model());
    // Pairs book id 1 with the name 家庭 for the zhangtao column.
    grid.setLookup(QStringLiteral("zhangtao"), {1}, {QStringLiteral("家庭")});
    // The bare writer's rows are built here, once, so the conversion stays outside its timing.
    const std::vector<BareSheet::Row> plain = bareRows(records);
    std::vector<double> oursExport, bareExport;
    for (int run = 0; run < repetitions; ++run) {
        for (int side = 0; side < 2; ++side) {
            const bool ours = (run + side) % 2 == 0;
            // Each side writes its own file, replaced on every run. Only ours.xlsx is read back
            // afterwards.
            const QString path =
                dir.filePath(ours ? QStringLiteral("ours.xlsx") : QStringLiteral("bare.xlsx"));
            QString error;
            QElapsedTimer timer;
            timer.start();
            const bool done =
                ours ? grid.exportTo(path, &error, true)
                     : BareSheet::writeXlsx(QFile::encodeName(path).toStdString(), plain, "家庭");
            const double ms = double(timer.nsecsElapsed()) / 1e6;
            if (!done) {
                std::fprintf(stderr, "export failed (%s) %s\n", ours ? "ours" : "bare", qPrintable(error));
                return 1;
            }
            (ours ? oursExport : bareExport).push_back(ms);
        }
    }
    // The exported file holds every row, and under 总价（元） the footer sums of the records.
    double income = 0;
    double expenditure = 0;
    for (const Record& r : records)
        (r.szflag == QLatin1String("+") ? income : expenditure) += r.jine * r.shuliang;
    QList<SheetRow> back;
    QString error;
    const int total = 9;
    // The file must hold the records plus four more rows; with 1000 records that means 1004 rows.
    // The last three rows must hold income, expenditure and their difference in the total column,
    // each to the cent.
    const bool exportEqual =
        SpreadsheetReader::read(dir.filePath(QStringLiteral("ours.xlsx")), &back, &error) &&
        back.size() == qsizetype(records.size()) + 4 &&
        sameCents(back.at(back.size() - 3).value(total).toDouble(), income) &&
        sameCents(back.at(back.size() - 2).value(total).toDouble(), expenditure) &&
        sameCents(back.last().value(total).toDouble(), income - expenditure);

    // The header and alignment row of a Markdown table, with the two data rows that follow.
    std::printf("| operation | rows | ours ms | bare ms | ratio | sums |\n|---|---:|---:|---:|---:|---|\n");
    printRow("import: read, stage, save", count, oursImport, bareImport, importEqual);
    printRow("export: grid to .xlsx", count, oursExport, bareExport, exportEqual);
    std::printf("peak resident memory: %.1f MB\n", peakResidentMegabytes());
    // Exit code 0 means both checks agreed and 2 means a sum or count differed; failures earlier
    // in main already returned 1.
    return importEqual && exportEqual ? 0 : 2;
}
