/*
 * Checks LedgerStore::filteredRecords against fixed rows spread over two books. It compares only
 * the first word of each returned note, so every expected result reads as a short list of labels
 * in returned order. FilterCase holds the date mode and the six text criteria, and its filter()
 * turns them into a LedgerFilter whose bookId each test sets afterwards. Each data row of
 * conditions builds one FilterCase, and conditions runs it against book A on a freshly built
 * Fixture. Further tests cover book isolation, sort order, the lacksYear rule, records without a
 * date, resetValues and values holding quote, percent, underscore or bracket characters.
 */
#include "RawRecord.h"
#include "TestDatabase.h"
#include "ledger/store/LedgerStore.h"
#include "ledger/store/SortSpec.h"

#include <QTest>

using DateMode = LedgerFilter::DateMode;

namespace {

// A filter of the book with the given criteria; everything else as the panel starts.
struct FilterCase
{
    // All places no date condition; year 0 is what lacksYear treats as no year chosen in the Year
    // and Month modes, as yearAndMonthNeedAYear checks.
    DateMode mode = DateMode::All;
    int year = 0;
    int month = 1;
    QDate day;
    QDate from;
    QDate to;
    // Each text criterion starts as anyValue(), and the rows below rely on that placing no
    // condition.
    QString szflag = LedgerFilter::anyValue();
    QString people = LedgerFilter::anyValue();
    QString fangshi = LedgerFilter::anyValue();
    QString leibie = LedgerFilter::anyValue();
    QString xiang = LedgerFilter::anyValue();
    QString beizhu = LedgerFilter::anyValue();

    // Copies every field except bookId, which keeps LedgerFilter's default; conditions sets it to
    // book A after the copy.
    LedgerFilter filter() const
    {
        LedgerFilter f;
        f.dateMode = mode;
        f.year = year;
        f.month = month;
        f.day = day;
        f.from = from;
        f.to = to;
        f.szflag = szflag;
        f.people = people;
        f.fangshi = fangshi;
        f.leibie = leibie;
        f.xiang = xiang;
        f.beizhu = beizhu;
        return f;
    }
};

} // namespace

// Registers FilterCase with Qt's meta-type system so it can be a QTest data column and be read
// back by QFETCH.
Q_DECLARE_METATYPE(FilterCase)

class LedgerFilterTest : public QObject
{
    Q_OBJECT

    // Book A's rows are named r1 ... r9 in their notes' first word; book B holds one row
    // that matches many of the same criteria.
    struct Fixture
    {
        // Members are built in declaration order, so the store wraps t's database before the two
        // books are added and before the constructor inserts rows.
        TestDatabase t;
        LedgerStore store{t.db()};
        int bookA = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        int bookB = t.addBook(QStringLiteral("小店"), QStringLiteral("[admin]"));

        Fixture()
        {
            // Each row gives date, sign, person, method, category, item, two amounts, note and
            // book; there is no r8, and b1 goes to book B.
            const QList<RawRecord> rows = {
                {"2011-04-02", "-", "张三", "现金", "餐饮", "午餐", 12.5, 2, "r1 工作餐", bookA},
                {"2011-04-15", "+", "李四", "银行", "工资", "月薪", 5000, 1, "r2 四月工资", bookA},
                {"2011-04-30", "-", "张三", "银行", "交通", "地铁", 3, 10, "r3 it's 50%_off", bookA},
                {"2011-05-01", "-", "李四", "现金", "餐饮", "晚餐", 40, 1, "r4 100% sure", bookA},
                {"2010-12-31", "-", "张三", "现金", "餐饮", "午餐", 15, 1, "r5 x", bookA},
                {"2011-04-10", "+", "张三", "现金", "其他", "红包", 200, 1, "r6 a_c", bookA},
                {"2011-04-11", "-", "张三", "现金", "其他", "红包", 1, 1, "r7 abc", bookA},
                {"2011-06-01", "+", "Bob", "现金", "其他", "红包", 1, 1, "r9 [x]", bookA},
                {"2011-04-05", "-", "张三", "现金", "餐饮", "午餐", 99, 1, "b1 工作餐 it's [x] a_c", bookB},
            };
            for (const RawRecord& row : rows)
                insertRaw(t.db(), row);
        }

        // Runs the store query, takes value() of its result directly, and keeps each note up to
        // its first space, so "r1 工作餐" yields r1.
        QStringList labels(const LedgerFilter& filter, const SortSpec& sort = SortSpec::defaults())
        {
            QStringList result;
            for (const QString& note : notesOf(store.filteredRecords(filter, sort).value()))
                result.append(note.section(QLatin1Char(' '), 0, 0));
            return result;
        }
    };

private slots:
    void conditions_data()
    {
        QTest::addColumn<FilterCase>("criteria");
        QTest::addColumn<QStringList>("labels");

        // Default sort is by date ascending: r5 on 2010-12-31 comes first and r9 on 2011-06-01
        // last.
        const QStringList all = {"r5", "r1", "r6", "r7", "r2", "r3", "r4", "r9"};
        // Builds a FilterCase from its defaults and lets the given lambda change only the fields a
        // row is about.
        const auto c = [](auto setup) {
            FilterCase fc;
            setup(fc);
            return fc;
        };

        QTest::newRow("everything of the book") << FilterCase{} << all;
        QTest::newRow("year 2011") << c([](FilterCase& f) {
            f.mode = DateMode::Year;
            f.year = 2011;
        }) << QStringList{"r1", "r6", "r7", "r2", "r3", "r4", "r9"};
        QTest::newRow("year 2010") << c([](FilterCase& f) {
            f.mode = DateMode::Year;
            f.year = 2010;
        }) << QStringList{"r5"};
        QTest::newRow("year without records") << c([](FilterCase& f) {
            f.mode = DateMode::Year;
            f.year = 2012;
        }) << QStringList{};
        // The statement "... where zhangtao = 3 and  Year(datee) = 2011 and Month(datee) = 4 and  szflag =
        // '-' order by datee ASC" of the panel's example.
        QTest::newRow("April 2011, expenditure, by date") << c([](FilterCase& f) {
            // April 2011 holds r1, r2, r3, r6 and r7; the + rows r2 and r6 drop out, leaving r1
            // (04-02), r7 (04-11) and r3 (04-30) in date order.
            f.mode = DateMode::Month;
            f.year = 2011;
            f.month = 4;
            f.szflag = "-";
        }) << QStringList{"r1", "r7", "r3"};
        QTest::newRow("May 2011") << c([](FilterCase& f) {
            f.mode = DateMode::Month;
            f.year = 2011;
            f.month = 5;
        }) << QStringList{"r4"};
        QTest::newRow("one day") << c([](FilterCase& f) {
            f.mode = DateMode::Day;
            f.day = QDate(2011, 4, 30);
        }) << QStringList{"r3"};
        // Both bounds are inclusive: r6 on 04-10 and r2 on 04-15 are kept.
        QTest::newRow("range includes both ends") << c([](FilterCase& f) {
            f.mode = DateMode::Range;
            f.from = QDate(2011, 4, 10);
            f.to = QDate(2011, 4, 15);
        }) << QStringList{"r6", "r7", "r2"};
        // A from date after the to date is not swapped, so nothing matches.
        QTest::newRow("range from after to") << c([](FilterCase& f) {
            f.mode = DateMode::Range;
            f.from = QDate(2011, 4, 15);
            f.to = QDate(2011, 4, 10);
        }) << QStringList{};
        QTest::newRow("person") << c([](FilterCase& f) { f.people = "张三"; })
                                << QStringList{"r5", "r1", "r6", "r7", "r3"};
        // Person values are trimmed before they are compared.
        QTest::newRow("person with blanks around")
            << c([](FilterCase& f) { f.people = " 张三 "; }) << QStringList{"r5", "r1", "r6", "r7", "r3"};
        // The person comparison ignores letter case, so BOB finds r9's person.
        QTest::newRow("person in another letter case")
            << c([](FilterCase& f) { f.people = "BOB"; }) << QStringList{"r9"};
        // Blanks are trimmed before the any-value check as well, so this returns all eight rows.
        QTest::newRow("全部 with blanks places no condition") << c([](FilterCase& f) {
            f.people = " 全部 ";
            f.szflag = "全部";
        }) << all;
        QTest::newRow("empty texts place no condition") << c([](FilterCase& f) {
            f.people = "";
            f.fangshi = "  ";
            f.beizhu = "";
        }) << all;
        QTest::newRow("method") << c([](FilterCase& f) { f.fangshi = "银行"; }) << QStringList{"r2", "r3"};
        QTest::newRow("category and item") << c([](FilterCase& f) {
            f.leibie = "餐饮";
            f.xiang = "午餐";
        }) << QStringList{"r5", "r1"};
        QTest::newRow("item and income") << c([](FilterCase& f) {
            f.xiang = "红包";
            f.szflag = "+";
        }) << QStringList{"r6", "r9"};
        // Only r7 passes everything; r6 shares its person, method, category and item but has the +
        // sign.
        QTest::newRow("every criterion at once") << c([](FilterCase& f) {
            f.mode = DateMode::Month;
            f.year = 2011;
            f.month = 4;
            f.szflag = "-";
            f.people = "张三";
            f.fangshi = "现金";
            f.leibie = "其他";
            f.xiang = "红包";
            f.beizhu = "abc";
        }) << QStringList{"r7"};
        // The person is compared as plain text, so % stays a literal character and matches no
        // stored person.
        QTest::newRow("person is compared, not matched as a pattern")
            << c([](FilterCase& f) { f.people = "张%"; }) << QStringList{};
        // Notes match as contained text; b1 in book B also contains 工作, but conditions limits the
        // query to book A.
        QTest::newRow("note contained") << c([](FilterCase& f) { f.beizhu = "工作"; }) << QStringList{"r1"};
        QTest::newRow("note with a quote")
            << c([](FilterCase& f) { f.beizhu = "it's"; }) << QStringList{"r3"};
        // Read as a pattern, 50%_off still matches r3's note, since % and _ can each stand for
        // themselves.
        QTest::newRow("note with % and _ as typed")
            << c([](FilterCase& f) { f.beizhu = "50%_off"; }) << QStringList{"r3"};
        // a_c matches r6's a_c and also r7's abc, with the underscore standing for b.
        QTest::newRow("note: _ matches any one character")
            << c([](FilterCase& f) { f.beizhu = "a_c"; }) << QStringList{"r6", "r7"};
        // r%工 needs an r and, somewhere later, 工: r1's 工作餐 and r2's 工资 qualify.
        QTest::newRow("note: % matches any run")
            << c([](FilterCase& f) { f.beizhu = "r%工"; }) << QStringList{"r1", "r2"};
        QTest::newRow("note: a lone % matches every note") << c([](FilterCase& f) { f.beizhu = "%"; }) << all;
        // Read as a character class, [x] would also match r5's note x; only r9, whose note holds
        // [x] itself, is returned.
        QTest::newRow("note: brackets are literal")
            << c([](FilterCase& f) { f.beizhu = "[x]"; }) << QStringList{"r9"};
        // Only r4's note contains 100; the trailing % then matches the rest of it.
        QTest::newRow("note: 100%") << c([](FilterCase& f) { f.beizhu = "100%"; }) << QStringList{"r4"};
    }

    void conditions()
    {
        QFETCH(FilterCase, criteria);
        QFETCH(QStringList, labels);
        Fixture f;
        LedgerFilter filter = criteria.filter();
        // Book A is set here for every data row; book B's b1 matches several of these criteria and
        // must never appear.
        filter.bookId = f.bookA;
        QCOMPARE(f.labels(filter), labels);
    }

    // A default filter on book B returns its single row; bookId 0 belongs to no book and returns
    // nothing.
    void theFilterOfOneBookNeverShowsAnother()
    {
        Fixture f;
        LedgerFilter filter;
        filter.bookId = f.bookB;
        QCOMPARE(f.labels(filter), QStringList{"b1"});
        filter.bookId = 0;
        QCOMPARE(f.labels(filter), QStringList{});
    }

    void followsTheSortOrder()
    {
        Fixture f;
        LedgerFilter filter;
        filter.bookId = f.bookA;
        filter.people = QStringLiteral("张三");
        SortSpec byTotal;
        // Sort key 0 becomes 总价, descending. Taking the total as the product of a row's two
        // amounts, the person's rows give r6 200, r3 30, r1 25, r5 15 and r7 1, hence the expected
        // order.
        byTotal.setField(0, QStringLiteral("总价"));
        byTotal.setDirection(0, SortSpec::descending());
        QCOMPARE(f.labels(filter, byTotal), QStringList({"r6", "r3", "r1", "r5", "r7"}));
        // An empty SortSpec still returns all five rows; their order is not checked.
        QCOMPARE(f.labels(filter, SortSpec()).size(), 5);
    }

    void yearAndMonthNeedAYear_data()
    {
        // Modes travel as plain ints through the data table, and DateMode(mode) turns them back.
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("year");
        QTest::addColumn<bool>("lacksYear");

        QTest::newRow("year tab without year") << int(DateMode::Year) << 0 << true;
        QTest::newRow("month tab without year") << int(DateMode::Month) << 0 << true;
        QTest::newRow("year tab with year") << int(DateMode::Year) << 2011 << false;
        QTest::newRow("day tab") << int(DateMode::Day) << 0 << false;
        QTest::newRow("range tab") << int(DateMode::Range) << 0 << false;
        QTest::newRow("all tab") << int(DateMode::All) << 0 << false;
    }

    void yearAndMonthNeedAYear()
    {
        QFETCH(int, mode);
        QFETCH(int, year);
        QFETCH(bool, lacksYear);
        Fixture f;
        LedgerFilter filter;
        filter.bookId = f.bookA;
        filter.dateMode = DateMode(mode);
        filter.year = year;
        filter.month = 4;
        // Every date field is filled so the other modes have something to match: the day hits r3
        // and the range covers the April rows.
        filter.day = QDate(2011, 4, 30);
        filter.from = QDate(2011, 4, 1);
        filter.to = QDate(2011, 4, 30);
        QCOMPARE(filter.lacksYear(), lacksYear);
        // A lacking year makes the store return no rows instead of dropping the date condition.
        if (lacksYear)
            QVERIFY(f.store.filteredRecords(filter, SortSpec::defaults()).value().empty());
        else
            QVERIFY(!f.store.filteredRecords(filter, SortSpec::defaults()).value().empty());
    }

    void datesNotPickedMatchNothing()
    {
        Fixture f;
        // An empty date string stores a row with no date.
        insertRaw(f.t.db(), {"", "-", "张三", "现金", "餐饮", "午餐", 1, 1, "r0 without date", f.bookA});
        LedgerFilter filter;
        filter.bookId = f.bookA;
        // Day mode with the default null day, and Range mode with a null from date, match nothing,
        // not even the undated row.
        filter.dateMode = DateMode::Day;
        QCOMPARE(f.labels(filter), QStringList{});
        filter.dateMode = DateMode::Range;
        filter.to = QDate(2011, 4, 30);
        QCOMPARE(f.labels(filter), QStringList{});
        filter.dateMode = DateMode::All;
        // Under All the undated row sorts first, ahead of r5, in date-ascending order.
        QCOMPARE(f.labels(filter).first(), QStringLiteral("r0"));
    }

    void resetLeavesBookAndDates()
    {
        LedgerFilter filter;
        filter.bookId = 4;
        filter.dateMode = DateMode::Day;
        filter.day = QDate(2011, 4, 5);
        filter.szflag = filter.people = filter.fangshi = filter.leibie = filter.xiang = filter.beizhu =
            QStringLiteral("x");
        // resetValues sets the six text criteria to 全部 but keeps the book, the date mode and the
        // day.
        filter.resetValues();
        const QString any = QStringLiteral("全部");
        QCOMPARE(filter.szflag, any);
        QCOMPARE(filter.people, any);
        QCOMPARE(filter.fangshi, any);
        QCOMPARE(filter.leibie, any);
        QCOMPARE(filter.xiang, any);
        QCOMPARE(filter.beizhu, any);
        QCOMPARE(filter.bookId, 4);
        QCOMPARE(filter.dateMode, DateMode::Day);
        QCOMPARE(filter.day, QDate(2011, 4, 5));
    }

    void namesWithPatternCharactersAreFoundExactly_data()
    {
        QTest::addColumn<QString>("value");

        // Each value also names its data row.
        for (const char* value : {"O'Brien", "100%", "a_b", "[x]", "x]", "[", "'; DROP TABLE shouzhi; --"})
            QTest::newRow(value) << QString::fromUtf8(value);
    }

    void namesWithPatternCharactersAreFoundExactly()
    {
        QFETCH(QString, value);
        TestDatabase t;
        LedgerStore store(t.db());
        const int book = t.addBook(QStringLiteral("家庭"), QStringLiteral("[admin]"));
        // Each value next to texts that a pattern or a class reading of it would also match.
        const QStringList stored = {"O'Brien",
                                    "OBrien",
                                    "100%",
                                    "1000",
                                    "a_b",
                                    "axb",
                                    "[x]",
                                    "x",
                                    "x]",
                                    "[",
                                    "'; DROP TABLE shouzhi; --"};
        // Each stored text fills person, method, category, item and note of one row, so a single
        // match shows the same text in all five fields.
        for (const QString& s : stored)
            insertRaw(t.db(), {"2011-04-01", "-", s, s, s, s, 1, 1, s, book});

        // Loops over pointers to the four compared members. The note is left out because it
        // matches as a pattern, under which 100% would also find 1000.
        for (QString LedgerFilter::*field :
             {&LedgerFilter::people, &LedgerFilter::fangshi, &LedgerFilter::leibie, &LedgerFilter::xiang}) {
            LedgerFilter filter;
            filter.bookId = book;
            filter.*field = value;
            const std::vector<Record> found = store.filteredRecords(filter, SortSpec::defaults()).value();
            // Exactly one row must come back: 100% must not also return 1000, a_b must not return
            // axb, and [x] must not return x.
            QCOMPARE(found.size(), std::size_t(1));
            QCOMPARE(found.front().people, value);
            QCOMPARE(found.front().fangshi, value);
            QCOMPARE(found.front().leibie, value);
            QCOMPARE(found.front().xiang, value);
            QCOMPARE(found.front().beizhu, value);
        }
        // All eleven inserted rows are still in the table after every query, the value holding
        // statement text included.
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM shouzhi")).toInt(), int(stored.size()));
    }
};

// Runs the tests under a non-GUI application object, since no widgets are built.
QTEST_GUILESS_MAIN(LedgerFilterTest)
#include "tst_ledger_filter.moc"
