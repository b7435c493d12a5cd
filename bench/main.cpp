// Times the program's own ledger, chart and report code on a generated database, side by side
// with the same work done through the bare SQLite C API.
#include "BareAnalysis.h"
#include "BareLedger.h"
#include "DataGenerator.h"
#include "analysis/store/AnalysisStore.h"
#include "budget/store/BudgetStore.h"
#include "budget/store/BudgetTableModel.h"
#include "data/Database.h"
#include "data/PasswordDigest.h"
#include "ledger/query/store/AdvancedQueryStore.h"
#include "ledger/store/BookDirectory.h"
#include "ledger/store/LedgerFilter.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/RecordTableModel.h"
#include "ledger/store/SortSpec.h"
#include "users/store/UserStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <sys/resource.h>

namespace {

// The result of one side of an operation: the row count and three sums. Both sides' Sums are
// compared field by field after timing.
struct Sums
{
    double income = 0;
    double expenditure = 0;
    double balance = 0;
    qsizetype rows = 0;
};

// A name plus two callables that do the same work, one through the program's stores and models and
// one through the bare SQLite C API.
struct Operation
{
    QString name;
    std::function<Sums()> ours;
    std::function<Sums()> bare;
};

// getrusage's ru_maxrss, which Linux reports in kilobytes, turned into megabytes; it is the
// highest value since the process started.
double peakResidentMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Sorts a copy and takes the element at size/2, the upper middle for an even count; with 21
// repetitions it is the 11th smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Rounds both values to whole cents before comparing, so differences smaller than half a cent do
// not count.
bool sameToTheCent(double a, double b)
{
    return std::llround(a * 100) == std::llround(b * 100);
}

// The records are moved into the model, so the timed work includes filling the model and computing
// its column sums, not only the query.
Sums fromModel(RecordTableModel& model, std::vector<Record> records)
{
    model.setRecords(std::move(records));
    return {model.sum(RecordTableModel::Shouru), model.sum(RecordTableModel::Zhichu),
            model.sum(RecordTableModel::Z), model.rowCount()};
}

Sums fromBare(const BareLedger::Result& result)
{
    return {result.income, result.expenditure, result.balance, qsizetype(result.rows.size())};
}

// Bars without records count as no row, as the bare statement gives no group for them.
Sums fromTotals(const std::optional<QList<PeriodTotal>>& totals)
{
    Sums sums;
    for (const PeriodTotal& t : totals.value()) {
        sums.income += t.income;
        sums.expenditure += t.expenditure;
        if (t.income != 0 || t.expenditure != 0)
            ++sums.rows;
    }
    sums.balance = sums.income - sums.expenditure;
    return sums;
}

// Slices hold expenditure only, matching the bare statements' szflag = '-' filter. So income stays
// 0 and the balance is the negated expenditure.
Sums fromSlices(const std::optional<QList<CategoryTotal>>& slices)
{
    Sums sums;
    for (const CategoryTotal& slice : slices.value())
        sums.expenditure += slice.sum;
    sums.balance = -sums.expenditure;
    sums.rows = slices->size();
    return sums;
}

// Sums every book's row of the monthly summary. The row count is the number of summary rows.
Sums fromSummary(const std::optional<QList<SummaryRow>>& rows)
{
    Sums sums;
    for (const SummaryRow& row : rows.value()) {
        sums.income += row.income;
        sums.expenditure += row.expenditure;
    }
    sums.balance = sums.income - sums.expenditure;
    sums.rows = rows->size();
    return sums;
}

// The bare result carries no balance, so it is derived here the same way fromTotals derives ours.
Sums fromBareAnalysis(const BareAnalysis::Result& result)
{
    return {result.income, result.expenditure, result.income - result.expenditure, qsizetype(result.rows)};
}

// The figures of the budget page: what the lines' actual amounts and remainders add up to.
Sums fromBudget(BudgetTableModel& expenditure, BudgetTableModel& income, BudgetStore::MonthLines lines)
{
    // Expenditure and income lines fill separate models. The remainders of both are added into the
    // balance field, to match the bare result's remainders.
    expenditure.setLines(std::move(lines.expenditure));
    income.setLines(std::move(lines.income));
    const int shiji = BudgetTableModel::Shiji;
    const int ye = BudgetTableModel::Ye;
    return {income.sum(shiji), expenditure.sum(shiji), expenditure.sum(ye) + income.sum(ye),
            expenditure.rowCount() + income.rowCount()};
}

Sums fromBare(const BareLedger::BudgetResult& result)
{
    return {result.income, result.expenditure, result.remainders, qsizetype(result.lines.size())};
}

// Whether every line's actual amount equals, to the cent, the one the per-line rule gives.
bool equalsPerLineRule(const BudgetStore::MonthLines& ours, const BareLedger::BudgetResult& reference)
{
    std::map<long long, double> expected;
    for (const BareLedger::BudgetRow& row : reference.lines)
        expected[row.id] = row.shiji;
    std::size_t compared = 0;
    for (const auto* lines : {&ours.expenditure, &ours.income}) {
        for (const BudgetLine& line : *lines) {
            const auto found = expected.find(line.id);
            if (found == expected.end() || !sameToTheCent(found->second, line.shiji))
                return false;
            ++compared;
        }
    }
    return compared == expected.size();
}

// Run with --quick, the bench uses 100000 records instead of the default million.
struct Options
{
    qint64 records = 1000000;
    QString jsonPath;
    QString databasePath;
    // Medians of this many runs hold still on a machine that other work shares.
    int repetitions = 21;
};

// Flags are read left to right and later ones win, so "--records 5000 --quick" gives 100000. A
// flag with no value after it is ignored, and repetitions never go below 1.
Options parse(const QStringList& args)
{
    Options options;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--quick"))
            options.records = 100000;
        else if (a == QLatin1String("--records") && i + 1 < args.size())
            options.records = args.at(++i).toLongLong();
        else if (a == QLatin1String("--json") && i + 1 < args.size())
            options.jsonPath = args.at(++i);
        else if (a == QLatin1String("--database") && i + 1 < args.size())
            options.databasePath = args.at(++i);
        else if (a == QLatin1String("--repetitions") && i + 1 < args.size())
            options.repetitions = std::max(1, args.at(++i).toInt());
    }
    return options;
}

} // namespace

int main(int argc, char* argv[])
{
    // Only a core application is needed here, since nothing in this bench builds a widget.
    QCoreApplication app(argc, argv);
    const Options options = parse(app.arguments());

    QTemporaryDir scratch;
    GeneratorOptions generation;
    generation.records = options.records;
    // When --database names an existing file, it is used as it stands and no generation happens.
    // The reported time then covers only the existence check.
    generation.path = options.databasePath.isEmpty() ? scratch.filePath(QStringLiteral("file60.dat"))
                                                     : options.databasePath;
    QElapsedTimer clock;
    clock.start();
    GeneratedFacts facts;
    QString error;
    if (!QFile::exists(generation.path) && !generateLedger(generation, &facts, &error)) {
        std::fprintf(stderr, "generation failed: %s\n", qPrintable(error));
        return 1;
    }
    const double generationSeconds = double(clock.elapsed()) / 1000.0;
    std::printf("database: %s, %lld records, generated in %.1f s\n", qPrintable(generation.path),
                static_cast<long long>(options.records), generationSeconds);

    Database db;
    if (!db.open(generation.path)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(db.lastError()));
        return 1;
    }
    // The bare side opens the same database file through its own objects, so both sides read
    // identical data.
    BareLedger bare(generation.path);
    BareAnalysis bareAnalysis(generation.path.toStdString());
    LedgerStore store(db);
    AdvancedQueryStore queries(db);
    AnalysisStore analysis(db);
    const BookDirectory books(db);
    UserStore users(db);
    RecordTableModel model;
    BudgetStore budgets(db);
    BudgetTableModel budgetExpenditure;
    BudgetTableModel budgetIncome;
    // The four-key sort is date ascending, person descending, category ascending and 总价
    // descending. It must stay in step with the ORDER BY handed to the bare month query below.
    const SortSpec byDate = SortSpec::defaults();
    SortSpec fourKeys;
    fourKeys.setField(0, QStringLiteral("日期"));
    fourKeys.setField(1, QStringLiteral("人员"));
    fourKeys.setDirection(1, SortSpec::descending());
    fourKeys.setField(2, QStringLiteral("类别"));
    fourKeys.setField(3, QStringLiteral("总价"));
    fourKeys.setDirection(3, SortSpec::descending());

    // The year before the last generated one is a full year inside the generated span; with the
    // defaults it is 2025, June, and the 15th.
    const int year = generation.lastYear - 1;
    const int month = 6;
    const QDate day(year, month, 15);
    const int book = 1;
    const QString category = QStringLiteral("餐饮");
    const QString admin = QStringLiteral("admin");
    const QString password = QStringLiteral("123456");
    const QString person = QStringLiteral("妈妈");
    const std::string personBytes = person.toStdString();
    // value() throws if the year list could not be read.
    const QList<int> years = analysis.years().value();
    // The bounds are half-open: June 2025 runs from 2025-06-01 up to but not including 2025-07-01,
    // and the year from 2025-01-01 to 2026-01-01.
    const auto monthFirst = QDate(year, month, 1).toString(Qt::ISODate).toStdString();
    const auto monthNext = QDate(year, month, 1).addMonths(1).toString(Qt::ISODate).toStdString();
    const auto yearFirst = QDate(year, 1, 1).toString(Qt::ISODate).toStdString();
    const auto yearNext = QDate(year + 1, 1, 1).toString(Qt::ISODate).toStdString();
    // Expenditure comes first and income second in every grouped statement.
    const char* const sums =
        "sum(CASE WHEN szflag = '-' THEN zjia END), sum(CASE WHEN szflag = '+' THEN zjia END)";
    // Builds a grouped statement. For example, grouped("datee", true, true) gives "SELECT datee,
    // <sums> FROM shouzhi WHERE zhangtao = ? AND people = ? AND datee >= ? AND datee < ? GROUP BY
    // 1".
    const auto grouped = [&](const char* key, bool withPerson, bool withRange) {
        return std::string("SELECT ") + key + ", " + sums + " FROM shouzhi WHERE zhangtao = ?" +
               (withPerson ? " AND people = ?" : "") + (withRange ? " AND datee >= ? AND datee < ?" : "") +
               " GROUP BY 1";
    };
    const std::string dayAll = grouped("datee", false, true);
    // substr(datee, 6, 2) takes the month digits, so "2025-06-15" groups under "06". substr(datee,
    // 1, 4) gives "2025", and the yearly statements have no date range.
    const std::string monthAll = grouped("substr(datee, 6, 2)", false, true);
    const std::string yearAll = grouped("substr(datee, 1, 4)", false, false);
    const std::string dayPerson = grouped("datee", true, true);
    const std::string monthPerson = grouped("substr(datee, 6, 2)", true, true);
    const std::string yearPerson = grouped("substr(datee, 1, 4)", true, false);
    // The pie statements use numbered parameters. The all-time one binds only ?1, the book.
    const char* const pieRange = "SELECT leibie, sum(zjia) FROM shouzhi WHERE szflag = '-' AND zhangtao = ?1 "
                                 "AND datee >= ?2 AND datee < ?3 GROUP BY leibie";
    const char* const pieAll = "SELECT leibie, sum(zjia) FROM shouzhi WHERE szflag = '-' AND zhangtao = ?1 "
                               "GROUP BY leibie";
    using Scope = AnalysisStore::PieScope;

    // Each entry pairs the program's way of producing a page or chart with the bare statement for
    // the same figures. The sums of both must agree for the entry to pass.
    const std::vector<Operation> operations = {
        {QStringLiteral("login to first tab"),
         [&] {
             // The program's side repeats the whole login: it finds the user by password digest,
             // lists the visible books (only timed, the result is not used), reads the current
             // book and loads its month.
             const auto identity = users.findUser(admin, passwordDigest(password));
             books.visibleBooks(identity->userName);
             const int current = users.currentBookId(identity->userName);
             return fromModel(model, store.monthRecords(current, year, month, byDate).value());
         },
         [&] {
             return fromBare(
                 bare.login(admin.toStdString(), passwordDigest(password).toStdString(), year, month));
         }},
        {QStringLiteral("month of one book"),
         [&] { return fromModel(model, store.monthRecords(book, year, month, byDate).value()); },
         [&] { return fromBare(bare.month(book, year, month)); }},
        {QStringLiteral("day of one book"),
         [&] { return fromModel(model, store.dayRecords(book, day, byDate).value()); },
         [&] { return fromBare(bare.day(book, day.toString(Qt::ISODate).toStdString())); }},
        {QStringLiteral("filter book by category, all time"),
         [&] {
             LedgerFilter filter;
             filter.bookId = book;
             filter.leibie = category;
             return fromModel(model, store.filteredRecords(filter, byDate).value());
         },
         [&] { return fromBare(bare.category(book, category.toStdString())); }},
        {QStringLiteral("month sorted by four keys"),
         [&] { return fromModel(model, store.monthRecords(book, year, month, fourKeys).value()); },
         [&] {
             return fromBare(
                 bare.month(book, year, month, " ORDER BY datee ASC,people DESC,leibie ASC,zjia DESC"));
         }},
        {QStringLiteral("chart: days of a month"),
         [&] {
             return fromTotals(analysis.days({book, {}}, year, month));
         },
         [&] {
             return fromBareAnalysis(
                 bareAnalysis.periods(dayAll.c_str(), book, {}, monthFirst, monthNext, 10));
         }},
        {QStringLiteral("chart: months of a year"),
         [&] {
             return fromTotals(analysis.months({book, {}}, year));
         },
         [&] {
             return fromBareAnalysis(
                 bareAnalysis.periods(monthAll.c_str(), book, {}, yearFirst, yearNext, 2));
         }},
        {QStringLiteral("chart: every year"),
         [&] {
             return fromTotals(analysis.yearTotals({book, {}}, years));
         },
         [&] { return fromBareAnalysis(bareAnalysis.periods(yearAll.c_str(), book, {}, {}, {}, 4)); }},
        {QStringLiteral("chart: categories of a month"),
         [&] {
             return fromSlices(analysis.categories({book, {}}, Scope::Month, year, month));
         },
         [&] { return fromBareAnalysis(bareAnalysis.categories(pieRange, book, monthFirst, monthNext)); }},
        {QStringLiteral("chart: categories of a year"),
         [&] {
             return fromSlices(analysis.categories({book, {}}, Scope::Year, year, month));
         },
         [&] { return fromBareAnalysis(bareAnalysis.categories(pieRange, book, yearFirst, yearNext)); }},
        {QStringLiteral("chart: categories of all time"),
         [&] {
             return fromSlices(analysis.categories({book, {}}, Scope::Total, year, month));
         },
         [&] { return fromBareAnalysis(bareAnalysis.categories(pieAll, book, {}, {})); }},
        {QStringLiteral("report: daily, one person"),
         [&] {
             return fromTotals(analysis.days({book, person}, year, month));
         },
         [&] {
             return fromBareAnalysis(
                 bareAnalysis.periods(dayPerson.c_str(), book, personBytes, monthFirst, monthNext, 10));
         }},
        {QStringLiteral("report: monthly, one person"),
         [&] {
             return fromTotals(analysis.months({book, person}, year));
         },
         [&] {
             return fromBareAnalysis(
                 bareAnalysis.periods(monthPerson.c_str(), book, personBytes, yearFirst, yearNext, 2));
         }},
        {QStringLiteral("report: yearly, one person"),
         [&] {
             return fromTotals(analysis.yearTotals({book, person}, years));
         },
         [&] {
             return fromBareAnalysis(bareAnalysis.periods(yearPerson.c_str(), book, personBytes, {}, {}, 4));
         }},
        {QStringLiteral("monthly summary, every book"),
         [&] { return fromSummary(analysis.monthlySummary(admin, year, month)); },
         [&] { return fromBareAnalysis(bareAnalysis.summary("[admin]", monthFirst, monthNext)); }},
        {QStringLiteral("advanced query, all fields empty"),
         [&] { return fromModel(model, queries.records(AdvancedQuery(), admin, byDate).value()); },
         [&] { return fromBare(bare.permittedBooks(admin.toStdString())); }},
        {QStringLiteral("advanced query, fuzzy note"),
         [&] {
             AdvancedQuery query;
             query.beizhu = QStringLiteral("100%");
             query.matching = AdvancedQuery::Matching::Fuzzy;
             return fromModel(model, queries.records(query, admin, byDate).value());
         },
         [&] { return fromBare(bare.permittedBooks(admin.toStdString(), "100%")); }},
        {QStringLiteral("budget month, %1 lines").arg(generation.budgetLinesPerMonth),
         [&] {
             return fromBudget(budgetExpenditure, budgetIncome,
                               budgets.monthLines(book, year, month).value());
         },
         [&] { return fromBare(bare.budgetMonth(book, year, month)); }},
    };

    // The column widths here match the per-operation printf below.
    std::printf("%-36s %8s %12s %12s %7s %10s %s\n", "operation", "rows", "ours ms", "bare ms", "ratio",
                "peak MB", "sums");
    QJsonArray results;
    bool allSumsEqual = true;
    for (const Operation& op : operations) {
        std::vector<double> oursTimes;
        std::vector<double> bareTimes;
        Sums oursSums;
        Sums bareSums;
        // Each repetition overwrites the sums, so the comparison uses the last one of each side.
        for (int rep = 0; rep < options.repetitions; ++rep) {
            // Each side goes first every other time, so that neither always finds the state the
            // other left (the allocator handing memory back to the system, a warm cache).
            const auto timed = [](const std::function<Sums()>& run, Sums& sums, std::vector<double>& times) {
                QElapsedTimer t;
                t.start();
                sums = run();
                times.push_back(double(t.nsecsElapsed()) / 1e6);
            };
            if (rep % 2 == 0) {
                timed(op.ours, oursSums, oursTimes);
                timed(op.bare, bareSums, bareTimes);
            } else {
                timed(op.bare, bareSums, bareTimes);
                timed(op.ours, oursSums, oursTimes);
            }
        }
        const double oursMs = median(oursTimes);
        const double bareMs = median(bareTimes);
        // An operation passes only when the row counts match exactly and income, expenditure and
        // balance agree to the cent.
        const bool sumsEqual = oursSums.rows == bareSums.rows &&
                               sameToTheCent(oursSums.income, bareSums.income) &&
                               sameToTheCent(oursSums.expenditure, bareSums.expenditure) &&
                               sameToTheCent(oursSums.balance, bareSums.balance);
        allSumsEqual = allSumsEqual && sumsEqual;
        // A bare time of zero gives a ratio of 0 instead of a division by zero.
        const double ratio = bareMs > 0 ? oursMs / bareMs : 0;
        // The peak memory shown on each row is the maximum since the process started, so it never
        // falls from one row to the next.
        std::printf("%-36s %8lld %12.3f %12.3f %7.2f %10.1f %s\n", qPrintable(op.name),
                    static_cast<long long>(oursSums.rows), oursMs, bareMs, ratio, peakResidentMegabytes(),
                    sumsEqual ? "equal" : "DIFFER");
        // The rows go into JSON as a double, since a JSON value holds numbers as doubles.
        results.append(QJsonObject{{QStringLiteral("operation"), op.name},
                                   {QStringLiteral("rows"), double(oursSums.rows)},
                                   {QStringLiteral("ours_ms"), oursMs},
                                   {QStringLiteral("bare_ms"), bareMs},
                                   {QStringLiteral("ratio"), ratio},
                                   {QStringLiteral("peak_rss_mb"), peakResidentMegabytes()},
                                   {QStringLiteral("sums_equal"), sumsEqual}});
    }
    // The per-line check runs once, untimed, after all operations.
    const bool perLine = equalsPerLineRule(budgets.monthLines(book, year, month).value(),
                                           bare.budgetMonthPerLine(book, year, month));
    std::printf("budget actuals against the per-line rule: %s\n", perLine ? "equal" : "DIFFER");
    allSumsEqual = allSumsEqual && perLine;
    std::printf("peak resident memory: %.1f MB\n", peakResidentMegabytes());

    if (!options.jsonPath.isEmpty()) {
        QFile out(options.jsonPath);
        // If the file cannot be opened, the JSON is skipped without a message and the exit code is
        // unaffected.
        if (out.open(QIODevice::WriteOnly)) {
            const QJsonObject root{{QStringLiteral("records"), double(options.records)},
                                   {QStringLiteral("generation_s"), generationSeconds},
                                   {QStringLiteral("peak_rss_mb"), peakResidentMegabytes()},
                                   {QStringLiteral("operations"), results}};
            out.write(QJsonDocument(root).toJson());
        }
    }
    // Exit code 0 means every comparison agreed and 2 means one differed; generation or open
    // failures returned 1 earlier.
    return allSumsEqual ? 0 : 2;
}
