/*
 * Checks BudgetStore against a small SQLite ledger that each test builds for itself. Each test
 * adds budget lines through the store and reads them back with monthLines(). The shiji (actual)
 * and ye (remainder) it returns must equal sums over the matching shouzhi records of the line's
 * book, sign and month. The data-driven actuals test varies one restriction at a time, and a
 * seeded random test checks every line against a plain per-line SQL sum. Other tests cover
 * ordering, the stored columns, update and remove failures, month copies, year and month listings,
 * the table model and a failing read.
 */
#include "BudgetRecords.h"
#include "FailingReads.h"
#include "TestDatabase.h"
#include "budget/store/BudgetStore.h"
#include "budget/store/BudgetTableModel.h"

#include <QRandomGenerator>
#include <QTest>
#include <cmath>

namespace {

const QString minus = QStringLiteral("-");
const QString plus = QStringLiteral("+");

// March 2015 of 家庭 with amounts that are powers of two, so every total names the records it
// counted, and records just outside the month, the year, the sign and the book.
struct Fixture
{
    // Declared first so the database exists before store and the two books are built from it,
    // because members initialise in declaration order; store is also destroyed before it.
    TestDatabase t;
    BudgetStore store{t.db()};
    // Ids returned by addBook. home holds the March data; office holds a single 8192 record, so a
    // line that reads the wrong book shows that amount.
    int home = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
    int office = t.addBook(QStringLiteral("公司"), QStringLiteral("[admin]"));

    // Expenditures of home in March 2015 are powers of two from 1 to 256 and total 511, so any
    // actual decodes into its records, e.g. 21 can only be 1+4+16, the three 张三 expenditures.
    Fixture()
    {
        Database& db = t.db();
        const QVariant zhang = QStringLiteral("张三");
        const QVariant li = QStringLiteral("李四");
        insertRecord(db, home, "2015-03-01", minus, zhang, "现金", "餐饮", "午餐", 1);
        insertRecord(db, home, "2015-03-15", minus, li, "现金", "餐饮", "晚餐", 2);
        // The last minute of 31 March must still count; a bound that ended at the day of the 31st
        // would drop the 4.
        insertRecord(db, home, "2015-03-31 23:59:00", minus, zhang, "信用卡", "交通", "地铁", 4);
        // A quote in the name must not break the SQL that restricts by person.
        insertRecord(db, home, "2015-03-10", minus, QStringLiteral("O'Brien"), "现金", "餐饮", "午餐", 8);
        insertRecord(db, home, "2015-03-12", minus, zhang, "现金", "餐饮", "晚餐", 16);
        // These two names differ only where a LIKE pattern would read % and _ as wildcards, so an
        // exact compare counts 32 alone and a pattern would add 64.
        insertRecord(db, home, "2015-03-13", minus, QStringLiteral("5%_[a]"), "微信", "娱乐", "电影", 32);
        insertRecord(db, home, "2015-03-14", minus, QStringLiteral("5%X[a]"), "微信", "娱乐", "电影", 64);
        // Stored in lower case; a line for Tom still counts its 128.
        insertRecord(db, home, "2015-03-16", minus, QStringLiteral("tom"), "微信", "娱乐", "唱歌", 128);
        // A NULL person, counted only by lines without a person restriction.
        insertRecord(db, home, "2015-03-17", minus, QVariant(QMetaType(QMetaType::QString)), "现金", "交通",
                     "打车", 256);
        // Income totals 1000.5 + 500.25 + 16384 = 17884.75; the 16384 shares 李四/现金/餐饮/午餐 with
        // expenditures, so a line that mixed signs would show it.
        insertRecord(db, home, "2015-03-05", plus, zhang, "银行卡", "工资", "基本工资", 1000.5);
        insertRecord(db, home, "2015-03-06", plus, li, "银行卡", "工资", "奖金", 500.25);
        insertRecord(db, home, "2015-03-03", plus, li, "现金", "餐饮", "午餐", 16384);
        // Records just outside the line's period or book: next month 1024, noon of 28 February
        // 2048, next year 4096, office 8192. Each appears only in the line for its own period or
        // book.
        insertRecord(db, home, "2015-04-01", minus, zhang, "现金", "餐饮", "午餐", 1024);
        insertRecord(db, home, "2015-02-28 12:00:00", minus, zhang, "现金", "餐饮", "午餐", 2048);
        insertRecord(db, home, "2016-03-01", minus, zhang, "现金", "餐饮", "午餐", 4096);
        insertRecord(db, office, "2015-03-01", minus, zhang, "现金", "餐饮", "午餐", 8192);
    }

    // The stored line with this id as monthLines() gives it.
    BudgetLine loaded(const BudgetLine& line)
    {
        // Reads the whole month and searches both sign lists by id; gives a default-constructed
        // line when the read fails or no line has that id, so the caller's id compare then fails.
        const auto lines = store.monthLines(line.zhangtao, line.iyear, line.imonth);
        if (!lines)
            return {};
        for (const auto* list : {&lines->expenditure, &lines->income}) {
            for (const BudgetLine& l : *list) {
                if (l.id == line.id)
                    return l;
            }
        }
        return {};
    }

    // Every stored budget row as pipe-joined text in id order. ifnull shows NULL as an empty
    // field, so this cannot tell NULL from empty text; the typeof query below does.
    QStringList storedLines()
    {
        return t.column(QStringLiteral("SELECT zhangtao || '|' || ifnull(people, '') || '|' || szflag || '|' "
                                       "|| ifnull(leibie, '') || '|' || "
                                       "ifnull(xiangmu, '') || '|' || iyear || '|' || imonth || '|' || "
                                       "ysjine || '|' || ifnull(fangshi, '') "
                                       "FROM yusuanbiao ORDER BY id"));
    }
};

} // namespace

class BudgetStoreTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a line's sign, its four restrictions (empty means 全部), book, year, month and
    // budget, with the expected actual, remainder and description. Remainder is budget minus
    // actual for expenditure but actual minus budget for income, e.g. 17884.75 - 20000 = -2115.25.
    void actuals_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("people");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("item");
        QTest::addColumn<bool>("otherBook");
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<double>("budget");
        QTest::addColumn<double>("actual");
        QTest::addColumn<double>("remainder");
        QTest::addColumn<QString>("description");

        // Book, year and month default to home, 2015 and 3, so most rows name only what they
        // restrict.
        const auto row = [](const char* name, const QString& sign, const char* people, const char* method,
                            const char* category, const char* item, double budget, double actual,
                            double remainder, const char* description, bool otherBook = false,
                            int year = 2015, int month = 3) {
            QTest::newRow(name) << sign << QString::fromUtf8(people) << QString::fromUtf8(method)
                                << QString::fromUtf8(category) << QString::fromUtf8(item) << otherBook << year
                                << month << budget << actual << remainder << QString::fromUtf8(description);
        };
        // Every expenditure of the month, NULL person and last evening included.
        row("all", minus, "", "", "", "", 600, 511, 89, "全部");
        // A budget equal to the actual leaves 0; 500 against 511 goes negative, to -11.
        row("exact budget leaves 0", minus, "", "", "", "", 511, 511, 0, "全部");
        row("over budget", minus, "", "", "", "", 500, 511, -11, "全部");
        // 张三's expenditures are 1, 4 and 16: 21, leaving 29 of 50.
        row("person", minus, "张三", "", "", "", 50, 21, 29, "[张三]");
        row("person with a quote", minus, "O'Brien", "", "", "", 10, 8, 2, "[O'Brien]");
        row("person with % _ [ is no pattern", minus, "5%_[a]", "", "", "", 40, 32, 8, "[5%_[a]]");
        // Only the record tom matches, 128 against 100 leaves -28, and the description keeps the
        // typed Tom.
        row("letter case ignored", minus, "Tom", "", "", "", 100, 128, -28, "[Tom]");
        // 现金 expenditures are 1+2+8+16+256 = 283, the taxi with no person included.
        row("method", minus, "", "现金", "", "", 300, 283, 17, "[现金]");
        row("category", minus, "", "", "餐饮", "", 30, 27, 3, "[餐饮]");
        // The line's item is compared with the records' xiang column: 午餐 gives 1 and 8.
        row("item compares with xiang", minus, "", "", "", "午餐", 10, 9, 1, "[午餐]");
        row("category and item", minus, "", "", "餐饮", "晚餐", 20, 18, 2, "[餐饮][晚餐]");
        row("person and category", minus, "张三", "", "餐饮", "", 20, 17, 3, "[张三][餐饮]");
        // Only the 1 meets all four; the description orders person, method, category, item.
        row("all four", minus, "张三", "现金", "餐饮", "午餐", 5, 1, 4, "[张三][现金][餐饮][午餐]");
        row("method and item", minus, "", "信用卡", "", "地铁", 4, 4, 0, "[信用卡][地铁]");
        row("nothing matches", minus, "王五", "", "", "", 100, 0, 100, "[王五]");
        // Exceeding an income budget gives a positive ye, as 1000.5 - 1000 = 0.5.
        row("income", plus, "", "", "", "", 20000, 17884.75, -2115.25, "全部");
        row("income over budget", plus, "张三", "", "", "", 1000, 1000.5, 0.5, "[张三]");
        row("income exactly at budget", plus, "李四", "银行卡", "", "", 500.25, 500.25, 0, "[李四][银行卡]");
        row("income without records", plus, "王五", "", "", "", 300, 0, -300, "[王五]");
        // 李四 has 2 in 餐饮 expenditures and 16384 in 餐饮 income; only the 2 counts.
        row("expenditure never counts income", minus, "李四", "", "餐饮", "", 5, 2, 3, "[李四][餐饮]");
        // Each of these periods or books holds one outside record: 1024 in April, 4096 in March
        // 2016, 2048 at noon of 28 February and 8192 in office.
        row("next month", minus, "", "", "", "", 1000, 1024, -24, "全部", false, 2015, 4);
        row("same month of the next year", minus, "", "", "", "", 4000, 4096, -96, "全部", false, 2016, 3);
        row("previous month", minus, "张三", "", "", "", 2000, 2048, -48, "[张三]", false, 2015, 2);
        row("other book", minus, "", "", "", "", 8000, 8192, -192, "全部", true);
    }

    void actuals()
    {
        QFETCH(QString, sign);
        QFETCH(QString, people);
        QFETCH(QString, method);
        QFETCH(QString, category);
        QFETCH(QString, item);
        QFETCH(bool, otherBook);
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(double, budget);
        QFETCH(double, actual);
        QFETCH(double, remainder);
        QFETCH(QString, description);

        // Fresh data per row. add must set line.id, then the line is read back from the store
        // rather than trusting the object that was added.
        Fixture f;
        BudgetLine line = budgetLine(otherBook ? f.office : f.home, year, month, sign, budget, people, method,
                                     category, item);
        QVERIFY(f.store.add(line));
        QVERIFY(line.id > 0);
        const BudgetLine shown = f.loaded(line);
        QCOMPARE(shown.id, line.id);
        QCOMPARE(shown.shiji, actual);
        QCOMPARE(shown.ye, remainder);
        QCOMPARE(shown.description(), description);
        // people comes back as typed, Tom, not as the record's tom.
        QCOMPARE(shown.people, people);
        QCOMPARE(shown.ysjine, budget);
    }

    void overlappingLinesEachCountTheSameRecords()
    {
        Fixture f;
        BudgetLine all = budgetLine(f.home, 2015, 3, minus, 600);
        BudgetLine person = budgetLine(f.home, 2015, 3, minus, 30, QStringLiteral("张三"));
        BudgetLine narrow =
            budgetLine(f.home, 2015, 3, minus, 10, QStringLiteral("张三"), {}, QStringLiteral("餐饮"));
        // twin copies narrow before either is added, so both are stored as separate rows with
        // their own ids. Each must still get the full 17 rather than sharing it.
        BudgetLine twin = narrow;
        for (BudgetLine* l : {&all, &person, &narrow, &twin})
            QVERIFY(f.store.add(*l));
        // 511 for all, 1+4+16 = 21 for 张三, and 1+16 = 17 for 张三 in 餐饮.
        QCOMPARE(f.loaded(all).shiji, 511.0);
        QCOMPARE(f.loaded(person).shiji, 21.0);
        QCOMPARE(f.loaded(narrow).shiji, 17.0);
        QCOMPARE(f.loaded(twin).shiji, 17.0);
    }

    // Lines stored by other programs may hold NULL where ours hold an empty text.
    void nullRestrictionMeansAll()
    {
        Fixture f;
        // People, fangshi, leibie and xiangmu are left NULL, as such a line would hold them.
        QVERIFY(
            f.t.db().execute(QStringLiteral("INSERT INTO yusuanbiao(zhangtao, szflag, iyear, imonth, ysjine) "
                                            "VALUES (?, '-', 2015, 3, 600)"),
                             {f.home}));
        const auto lines = f.store.monthLines(f.home, 2015, 3);
        QVERIFY(lines);
        QCOMPARE(lines->expenditure.size(), std::size_t(1));
        QCOMPARE(lines->expenditure.front().shiji, 511.0);
        QCOMPARE(lines->expenditure.front().description(), QStringLiteral("全部"));
    }

    void linesSplitBySignInTheirOrder()
    {
        Fixture f;
        // Mixed signs and restrictions in March, plus an April line and an office line that must
        // not appear.
        BudgetLine lines[] = {
            budgetLine(f.home, 2015, 3, minus, 1),
            budgetLine(f.home, 2015, 3, minus, 2, QStringLiteral("张三"), {}, QStringLiteral("交通")),
            budgetLine(f.home, 2015, 3, plus, 3, QStringLiteral("李四")),
            budgetLine(f.home, 2015, 3, minus, 4, QStringLiteral("张三"), {}, QStringLiteral("餐饮")),
            budgetLine(f.home, 2015, 3, minus, 5, QStringLiteral("李四")),
            budgetLine(f.home, 2015, 3, plus, 6),
            budgetLine(f.home, 2015, 3, minus, 7, QStringLiteral("张三"), QStringLiteral("现金")),
            budgetLine(f.home, 2015, 4, minus, 8),
            budgetLine(f.office, 2015, 3, minus, 9),
        };
        // Added in array order; the expected order below differs, so it comes from the texts, not
        // from insertion.
        for (BudgetLine& l : lines)
            QVERIFY(f.store.add(l));
        const auto month = f.store.monthLines(f.home, 2015, 3);
        QVERIFY(month);
        QStringList expenditure;
        for (const BudgetLine& l : month->expenditure)
            expenditure.append(l.description());
        QStringList income;
        for (const BudgetLine& l : month->income)
            income.append(l.description());
        // People, methods, categories and items each descending as stored texts compare, 全部 last.
        QCOMPARE(expenditure,
                 (QStringList{"[李四]", "[张三][现金]", "[张三][餐饮]", "[张三][交通]", "全部"}));
        QCOMPARE(income, (QStringList{"[李四]", "全部"}));
    }

    // The one statement must give every line exactly what the per-line rule gives: one sum
    // over the records of the line's book, sign and month that meet its non-empty restrictions.
    void oneStatementEqualsThePerLineRule()
    {
        // Builds its own data instead of Fixture so a large random ledger can be compared.
        TestDatabase t;
        BudgetStore store(t.db());
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        const int other = t.addBook(QStringLiteral("其他"), QStringLiteral("[admin]"));
        // The values hold a quote, _, % and brackets so exact matching is exercised. The empty
        // person is stored on records but means no restriction on a line.
        const QStringList people = {"爸爸", "妈妈", "O'Neil", "小_明", ""};
        const QStringList methods = {"现金", "微信", "100%卡"};
        const QStringList categories = {"餐饮", "交通", "[其他]"};
        const QStringList items = {"早餐", "午餐", "地铁"};
        // Fixed seed, so every run draws the same 2000 records and 60 lines.
        QRandomGenerator random(20150301);
        const auto pick = [&random](const QStringList& values) {
            return values.at(random.bounded(values.size()));
        };
        // One transaction around all 2000 inserts, so they are written in a single commit.
        QVERIFY(t.db().execute(QStringLiteral("BEGIN")));
        for (int i = 0; i < 2000; ++i) {
            // Adding 0 to 49 days to 20 February gives 20 February to 10 April, so records fall
            // before, in and after March.
            const QDate day = QDate(2015, 2, 20).addDays(random.bounded(50));
            // bounded(5) is zero one time in five, sending about a fifth of records to other;
            // bounded(3) makes about a third income. Amounts are whole cents from 0.01 to 999.99.
            insertRecord(t.db(), random.bounded(5) ? book : other, day.toString(Qt::ISODate),
                         random.bounded(3) ? minus : plus, pick(people), pick(methods), pick(categories),
                         pick(items), double(random.bounded(1, 100000)) / 100.0);
        }
        QVERIFY(t.db().execute(QStringLiteral("COMMIT")));
        std::vector<qint64> ids;
        for (int i = 0; i < 60; ++i) {
            // Each restriction is set or left empty with even odds.
            const auto maybe = [&](const QStringList& values) {
                return random.bounded(2) ? pick(values) : QString();
            };
            BudgetLine line = budgetLine(book, 2015, 3, random.bounded(2) ? minus : plus, 100, maybe(people),
                                         maybe(methods), maybe(categories), maybe(items));
            QVERIFY(store.add(line));
            ids.push_back(line.id);
        }

        const auto month = store.monthLines(book, 2015, 3);
        QVERIFY(month);
        // Every added line must come back, split between the two lists.
        QCOMPARE(month->expenditure.size() + month->income.size(), ids.size());
        int nonZero = 0;
        for (const auto* list : {&month->expenditure, &month->income}) {
            for (const BudgetLine& line : *list) {
                // Reference rule: book, sign and the half-open March range, then one equality per
                // non-empty restriction, built up below.
                QString sql =
                    QStringLiteral("SELECT sum(zjia) FROM shouzhi WHERE zhangtao = ? AND szflag = ? "
                                   "AND datee >= '2015-03-01' AND datee < '2015-04-01'");
                QVariantList values{line.zhangtao, line.szflag};
                const std::pair<const char*, QString> restrictions[] = {{"people", line.people},
                                                                        {"fangshi", line.fangshi},
                                                                        {"leibie", line.leibie},
                                                                        {"xiang", line.xiangmu}};
                for (const auto& [column, value] : restrictions) {
                    if (value.isEmpty())
                        continue;
                    sql += QStringLiteral(" AND %1 = ?").arg(QLatin1String(column));
                    values.append(value);
                }
                const double expected = t.db().scalar(sql, values).toDouble();
                // Compared in whole cents, because the two sums may add the same amounts in
                // another order and differ in the last bits.
                QCOMPARE(std::llround(line.shiji * 100), std::llround(expected * 100));
                if (expected != 0)
                    ++nonZero;
            }
        }
        // The fixture is not trivially empty.
        QVERIFY(nonZero > 20);
    }

    void addAndUpdateStoreTheNineColumns()
    {
        Fixture f;
        BudgetLine line = budgetLine(f.home, 2015, 3, minus, 12.5, QStringLiteral("O'Brien"),
                                     QStringLiteral("现金"), QStringLiteral("餐饮"), QStringLiteral("午餐"));
        QVERIFY(f.store.add(line));
        // 12.5 stored as ysjine beside the line's book, sign, year, month and restrictions.
        QCOMPARE(f.storedLines(),
                 QStringList{QStringLiteral("%1|O'Brien|-|餐饮|午餐|2015|3|12.5|现金").arg(f.home)});

        // Clearing person and item must store empty text, checked by typeof below.
        line.people.clear();
        line.leibie = QStringLiteral("交通");
        line.xiangmu.clear();
        line.ysjine = 99.75;
        QVERIFY(f.store.update(line));
        QCOMPARE(f.storedLines(), QStringList{QStringLiteral("%1||-|交通||2015|3|99.75|现金").arg(f.home)});
        // "全部" is an empty text, as the windows store it, not NULL.
        QCOMPARE(f.t.column(QStringLiteral("SELECT typeof(people) || typeof(xiangmu) FROM yusuanbiao")),
                 QStringList{"texttext"});
    }

    void updatingALineThatIsGoneFails()
    {
        Fixture f;
        BudgetLine line = budgetLine(f.home, 2015, 3, minus, 10);
        QVERIFY(f.store.add(line));
        QVERIFY(f.t.db().execute(QStringLiteral("DELETE FROM yusuanbiao")));
        line.ysjine = 20;
        // With the row deleted underneath, update reports failure, puts the text the windows show
        // into the database's last error and stores nothing.
        QVERIFY(!f.store.update(line));
        QCOMPARE(f.t.db().lastError(), QStringLiteral("该预算已被删除"));
        QVERIFY(f.storedLines().isEmpty());
    }

    void removeIsAllOrNone()
    {
        Fixture f;
        BudgetLine a = budgetLine(f.home, 2015, 3, minus, 1);
        BudgetLine b = budgetLine(f.home, 2015, 3, minus, 2);
        BudgetLine c = budgetLine(f.home, 2015, 3, plus, 3);
        for (BudgetLine* l : {&a, &b, &c})
            QVERIFY(f.store.add(*l));

        // 999 is no stored id, so the whole remove fails and c and a stay too.
        QVERIFY(!f.store.remove({c.id, 999, a.id}));
        QCOMPARE(f.t.db().lastError(), QStringLiteral("该预算已被删除"));
        QCOMPARE(f.storedLines().size(), 3);

        // Without the unknown id both go, leaving only b.
        QVERIFY(f.store.remove({c.id, a.id}));
        QCOMPARE(f.t.column(QStringLiteral("SELECT id FROM yusuanbiao")), QStringList{QString::number(b.id)});
    }

    void copyAddsBesideWhatIsThere()
    {
        Fixture f;
        BudgetLine lines[] = {
            budgetLine(f.home, 2015, 3, minus, 10, QStringLiteral("张三")),
            budgetLine(f.home, 2015, 3, plus, 20, {}, QStringLiteral("银行卡")),
            budgetLine(f.home, 2015, 4, minus, 30),
            budgetLine(f.office, 2015, 3, minus, 40),
        };
        for (BudgetLine& l : lines)
            QVERIFY(f.store.add(l));

        // Copying twice adds two full sets of March's home lines beside April's own 全部 30.
        QVERIFY(f.store.copyMonth(f.home, 2015, 3, 2015, 4));
        QVERIFY(f.store.copyMonth(f.home, 2015, 3, 2015, 4));
        const auto april = f.store.monthLines(f.home, 2015, 4);
        QVERIFY(april);
        QStringList expenditure;
        for (const BudgetLine& l : april->expenditure)
            expenditure.append(QStringLiteral("%1 %2").arg(l.description()).arg(l.ysjine));
        // Copies keep their budgets; [张三] sorts before 全部.
        QCOMPARE(expenditure, (QStringList{"[张三] 10", "[张三] 10", "全部 30"}));
        QCOMPARE(april->income.size(), std::size_t(2));
        QCOMPARE(april->income.front().description(), QStringLiteral("[银行卡]"));
        // Copies are measured against April, where home has no income records, so 0.
        QCOMPARE(april->income.front().shiji, 0.0);

        // Onto itself: the copies stand beside the originals.
        QVERIFY(f.store.copyMonth(f.home, 2015, 3, 2015, 3));
        // March now holds the original [张三] 10 and its copy.
        QCOMPARE(f.store.monthLines(f.home, 2015, 3)->expenditure.size(), std::size_t(2));
        // The other book keeps its one line.
        QCOMPARE(f.store.monthLines(f.office, 2015, 3)->expenditure.size(), std::size_t(1));
        // Copying home's lines never adds to office.
        QCOMPARE(f.store.monthLines(f.office, 2015, 4)->expenditure.size(), std::size_t(0));
    }

    void yearsAndMonthsOfABook()
    {
        Fixture f;
        BudgetLine lines[] = {
            budgetLine(f.home, 2016, 2, minus, 1),   budgetLine(f.home, 2015, 11, minus, 1),
            budgetLine(f.home, 2015, 3, plus, 1),    budgetLine(f.home, 2015, 3, minus, 1),
            budgetLine(f.office, 2014, 1, minus, 1),
        };
        for (BudgetLine& l : lines)
            QVERIFY(f.store.add(l));
        // Years and months come back distinct and ascending, though March holds both signs. A year
        // without lines gives an empty list, and office sees only its own 2014.
        QCOMPARE(f.store.years(f.home), (QList<int>{2015, 2016}));
        QCOMPARE(f.store.months(f.home, 2015), (QList<int>{3, 11}));
        QCOMPARE(f.store.months(f.home, 2014), QList<int>{});
        QCOMPARE(f.store.years(f.office), QList<int>{2014});
    }

    void modelGivesTheFieldsTheReportReads()
    {
        Fixture f;
        BudgetLine line =
            budgetLine(f.home, 2015, 3, minus, 20, QStringLiteral("张三"), {}, QStringLiteral("餐饮"));
        QVERIFY(f.store.add(line));
        BudgetTableModel model;
        // The model is fed the expenditure list of March, holding the one line.
        model.setLines(f.store.monthLines(f.home, 2015, 3)->expenditure);
        QCOMPARE(model.rowCount(), 1);
        const auto field = [&model](const char* name) {
            return model.value(0, model.fieldIndex(QString::fromLatin1(name)));
        };
        // neirong carries the description, ye is 20 - 17 = 3, an unrestricted item reads as an
        // empty string, and summing the shiji column of the single row gives 17.
        QCOMPARE(field("neirong").toString(), QStringLiteral("[张三][餐饮]"));
        QCOMPARE(field("ysjine").toDouble(), 20.0);
        QCOMPARE(field("shiji").toDouble(), 17.0);
        QCOMPARE(field("ye").toDouble(), 3.0);
        QCOMPARE(field("xiangmu").toString(), QString());
        QCOMPARE(field("zhangtao").toInt(), f.home);
        QCOMPARE(model.sum(model.fieldIndex(QStringLiteral("shiji"))), 17.0);
    }

    void readErrorIsNoEmptyMonth()
    {
        Fixture f;
        QStringList heard;
        // Collects every message the database reports for a failed read.
        f.t.db().setReadFailureHandler([&heard](const QString& message) { heard.append(message); });
        BudgetLine a = budgetLine(f.home, 2015, 3, minus, 1);
        BudgetLine b = budgetLine(f.home, 2015, 3, minus, 2, QStringLiteral("张三"));
        QVERIFY(f.store.add(a));
        QVERIFY(f.store.add(b));
        // Makes reading people fail on a's row, so the month read breaks partway.
        QVERIFY(failReadsAtRow(f.t.db(), QStringLiteral("yusuanbiao"), QStringLiteral("people"), a.id));
        // The month read gives no value at all rather than a partial or empty month, and the
        // handler hears one message.
        QVERIFY(!f.store.monthLines(f.home, 2015, 3));
        QCOMPARE(heard.size(), 1);
    }
};

// Runs the slots under a core application, since these tests create no widgets.
QTEST_GUILESS_MAIN(BudgetStoreTest)
#include "tst_budget_store.moc"
