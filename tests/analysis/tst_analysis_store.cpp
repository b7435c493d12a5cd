/*
 * Checks the grouped period sums of AnalysisStore over the analysis records: daily totals of a
 * month, monthly totals of a year, yearly totals, expenditure per category, the people of a book
 * and a user's per-book, per-person summary of a month. Each case builds a fresh database, so no
 * case sees another's records. A closing test adds 400 random records and compares every day,
 * month and year with one plain sum statement per bar. Another test checks that reading leaves the
 * tables as they were.
 */
#include "AnalysisFixture.h"
#include "TestDatabase.h"
#include "analysis/store/AnalysisStore.h"
#include "data/SqlDialect.h"

#include <QRandomGenerator>
#include <QTest>

using Totals = QList<PeriodTotal>;
using Slices = QList<CategoryTotal>;

// Registers PieScope so that it can serve as a column type in categories_data.
Q_DECLARE_METATYPE(AnalysisStore::PieScope)

// Keeps only the entries with a figure, so a table of cases names what matters; the length of
// the full list is checked separately.
static Totals nonZero(const Totals& totals)
{
    Totals result;
    for (const PeriodTotal& t : totals) {
        if (t.expenditure != 0 || t.income != 0)
            result.append(t);
    }
    return result;
}

class tst_AnalysisStore : public QObject
{
    Q_OBJECT

private slots:
    void days_data();
    void days();
    void months_data();
    void months();
    void yearsOfEveryBook();
    void yearTotals_data();
    void yearTotals();
    void categories_data();
    void categories();
    void people();
    void summary_data();
    void summary();
    void nothingWritten();
    void sameAsOneStatementPerBar();
};

void tst_AnalysisStore::days_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("count");
    QTest::addColumn<Totals>("figures");

    // February 2016 has 29 days. Day 1 carries the 1000 of income and day 29 the 10.5 and 2.25
    // spent (12.75). The 7 dated 2016-02-15 10:00:00 is absent from day 15, just as the per-bar
    // sum with datee = ? in sameAsOneStatementPerBar leaves it out.
    QTest::newRow("leap February, time of day left out")
        << QString() << 2016 << 2 << 29 << Totals{{1, 0, 1000}, {29, 12.75, 0}};
    // 家庭 has no records in February 2015, yet all 28 days must still be listed with zero figures.
    QTest::newRow("February of a common year") << QString() << 2015 << 2 << 28 << Totals{};
    QTest::newRow("31 December") << QString() << 2015 << 12 << 31 << Totals{{31, 3, 0}};
    QTest::newRow("1 January") << QString() << 2016 << 1 << 31 << Totals{{1, 4, 50}};
    QTest::newRow("person with a quote")
        << QStringLiteral("O'Brien") << 2016 << 2 << 29 << Totals{{29, 2.25, 0}};
    QTest::newRow("person filter") << QStringLiteral("张三") << 2016 << 2 << 29
                                   << Totals{{1, 0, 1000}, {29, 10.5, 0}};
    // 张% must match only a person literally named so, not every name starting with 张, so the month
    // keeps its 29 days but has no figures.
    QTest::newRow("pattern characters are no pattern")
        << QStringLiteral("张%") << 2016 << 2 << 29 << Totals{};
}

void tst_AnalysisStore::days()
{
    QFETCH(QString, person);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, count);
    QFETCH(Totals, figures);
    TestDatabase t;
    AnalysisFixture f(t);
    // The owner is given as book id and person; an empty person stands for every person of the
    // book.
    const auto days = AnalysisStore(t.db()).days({f.home, person}, year, month);
    QVERIFY(days);
    QCOMPARE(days->size(), count);
    for (int i = 0; i < count; ++i)
        QCOMPARE(days->at(i).key, i + 1);
    QCOMPARE(nonZero(*days), figures);
}

void tst_AnalysisStore::months_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<int>("year");
    QTest::addColumn<Totals>("figures");

    // February counts the 7 that has a time of day: 10.5 + 2.25 + 7 = 19.75 spent against 1000
    // earned. January has the 4 spent and 50 earned on its first day.
    QTest::newRow("all persons, time of day counted in its month")
        << QString() << 2016 << Totals{{1, 4, 50}, {2, 19.75, 1000}};
    QTest::newRow("person with a quote")
        << QStringLiteral("O'Brien") << 2016 << Totals{{1, 0, 50}, {2, 2.25, 0}};
    // The record of 31 December 2015 falls into month 12 of 2015 and not into 2016.
    QTest::newRow("31 December in its own year") << QString() << 2015 << Totals{{12, 3, 0}};
    // 2014 holds only a record of the office book, so all twelve of 家庭's months are zero.
    QTest::newRow("year of the other book only") << QString() << 2014 << Totals{};
}

void tst_AnalysisStore::months()
{
    QFETCH(QString, person);
    QFETCH(int, year);
    QFETCH(Totals, figures);
    TestDatabase t;
    AnalysisFixture f(t);
    const auto months = AnalysisStore(t.db()).months({f.home, person}, year);
    QVERIFY(months);
    QCOMPARE(months->size(), 12);
    for (int i = 0; i < 12; ++i)
        QCOMPARE(months->at(i).key, i + 1);
    QCOMPARE(nonZero(*months), figures);
}

void tst_AnalysisStore::yearsOfEveryBook()
{
    TestDatabase t;
    AnalysisFixture f(t);
    // The years span both books: 2014 comes only from the office record. The list is ascending
    // with no duplicates, although several records share a year.
    QCOMPARE(AnalysisStore(t.db()).years(), std::optional<QList<int>>({2014, 2015, 2016}));
}

void tst_AnalysisStore::yearTotals_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<Totals>("figures");

    // 2016 adds January and February: 4 + 19.75 = 23.75 spent and 50 + 1000 = 1050 earned. 2014
    // has no records of 家庭 but still gets an entry with zeros, and the whole list is compared.
    QTest::newRow("all persons") << QString() << Totals{{2014, 0, 0}, {2015, 3, 0}, {2016, 23.75, 1050}};
    // 张三 spends 10.5 + 7 + 4 = 21.5 in 2016 and earns the 1000.
    QTest::newRow("one person") << QStringLiteral("张三")
                                << Totals{{2014, 0, 0}, {2015, 3, 0}, {2016, 21.5, 1000}};
    QTest::newRow("person with a quote")
        << QStringLiteral("O'Brien") << Totals{{2014, 0, 0}, {2015, 0, 0}, {2016, 2.25, 50}};
}

void tst_AnalysisStore::yearTotals()
{
    QFETCH(QString, person);
    QFETCH(Totals, figures);
    TestDatabase t;
    AnalysisFixture f(t);
    QCOMPARE(AnalysisStore(t.db()).yearTotals({f.home, person}, {2014, 2015, 2016}), std::optional(figures));
}

void tst_AnalysisStore::categories_data()
{
    QTest::addColumn<QString>("person");
    QTest::addColumn<AnalysisStore::PieScope>("scope");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<Slices>("slices");

    using Scope = AnalysisStore::PieScope;
    // Only expenditure is summed per category, so 工资 and 奖金 never appear. February gives 交通 7 and
    // 餐饮 10.5 + 2.25 = 12.75.
    QTest::newRow("month") << QString() << Scope::Month << 2016 << 2
                           << Slices{{QStringLiteral("交通"), 7}, {QStringLiteral("餐饮"), 12.75}};
    QTest::newRow("year") << QString() << Scope::Year << 2016 << 2
                          << Slices{{QStringLiteral("100%_[x]"), 4},
                                    {QStringLiteral("交通"), 7},
                                    {QStringLiteral("餐饮"), 12.75}};
    // Month 2 does not narrow Year or Total, as January's 4 under 100%_[x] shows. Total also takes
    // in the 3 of 2015-12-31, so 餐饮 reaches 15.75, while the office book's 99 stays out.
    QTest::newRow("total") << QString() << Scope::Total << 2016 << 2
                           << Slices{{QStringLiteral("100%_[x]"), 4},
                                     {QStringLiteral("交通"), 7},
                                     {QStringLiteral("餐饮"), 15.75}};
    QTest::newRow("total of a person with a quote")
        << QStringLiteral("O'Brien") << Scope::Total << 2016 << 2 << Slices{{QStringLiteral("餐饮"), 2.25}};
    QTest::newRow("month without records") << QString() << Scope::Month << 2016 << 3 << Slices{};
}

void tst_AnalysisStore::categories()
{
    QFETCH(QString, person);
    QFETCH(AnalysisStore::PieScope, scope);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(Slices, slices);
    TestDatabase t;
    AnalysisFixture f(t);
    QCOMPARE(AnalysisStore(t.db()).categories({f.home, person}, scope, year, month), std::optional(slices));
}

void tst_AnalysisStore::people()
{
    TestDatabase t;
    AnalysisFixture f(t);
    AnalysisStore store(t.db());
    // Each person is listed once, in ascending order with O'Brien before 张三, although 张三 has five
    // records; each book lists only its own people.
    QCOMPARE(store.people(f.home),
             std::optional(QStringList{QStringLiteral("O'Brien"), QStringLiteral("张三")}));
    QCOMPARE(store.people(f.office), std::optional(QStringList{QStringLiteral("李四")}));
}

void tst_AnalysisStore::summary_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<QList<SummaryRow>>("rows");

    const QString home = QStringLiteral("家庭");
    // u sees only 家庭. O'Brien spent 2.25, and 张三 spent 10.5 + 7 = 17.5 and earned 1000, with the
    // record that has a time of day counted in its month.
    QTest::newRow("permitted book only") << QStringLiteral("u") << 2016 << 2
                                         << QList<SummaryRow>{{home, QStringLiteral("O'Brien"), 2.25, 0},
                                                              {home, QStringLiteral("张三"), 17.5, 1000}};
    // The office book's June 2014 record is not in a book u may use, so the month gives no rows.
    QTest::newRow("other book's month is not seen")
        << QStringLiteral("u") << 2014 << 6 << QList<SummaryRow>{};
    QTest::newRow("the other user sees the other book")
        << QStringLiteral("v") << 2014 << 6
        << QList<SummaryRow>{{QStringLiteral("公司"), QStringLiteral("李四"), 99, 0}};
    // admin may use both books, but in January 2016 only 家庭 has records: O'Brien's 50 earned and
    // 张三's 4 spent.
    QTest::newRow("both books in their order")
        << QStringLiteral("admin") << 2016 << 1
        << QList<SummaryRow>{{home, QStringLiteral("O'Brien"), 0, 50}, {home, QStringLiteral("张三"), 4, 0}};
    QTest::newRow("a user without books") << QStringLiteral("nobody") << 2016 << 2 << QList<SummaryRow>{};
}

void tst_AnalysisStore::summary()
{
    QFETCH(QString, user);
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(QList<SummaryRow>, rows);
    TestDatabase t;
    AnalysisFixture f(t);
    QCOMPARE(AnalysisStore(t.db()).monthlySummary(user, year, month), std::optional(rows));
}

void tst_AnalysisStore::nothingWritten()
{
    TestDatabase t;
    AnalysisFixture f(t);
    AnalysisStore store(t.db());
    // Both reads must succeed, and the counts that follow show they leave the temp table empty and
    // the fixture's eight records untouched.
    QVERIFY(store.days({f.home, {}}, 2016, 2));
    QVERIFY(store.monthlySummary(QStringLiteral("u"), 2016, 2));
    QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM temp")), QStringList{QStringLiteral("0")});
    QCOMPARE(t.column(QStringLiteral("SELECT count(*) FROM shouzhi")), QStringList{QStringLiteral("8")});
}

// The charts and reports once ran one statement per bar; the grouped statements must give the
// very same figures, over records spread at random (some with a time of day, some of persons
// with quotes and pattern characters) in two books.
void tst_AnalysisStore::sameAsOneStatementPerBar()
{
    TestDatabase t;
    AnalysisFixture f(t);
    QRandomGenerator random(20161231);
    const QStringList people{QStringLiteral("张三"), QStringLiteral("O'Brien"), QStringLiteral("a%_b")};
    for (int i = 0; i < 400; ++i) {
        // Dates run over 120 days from 1 November 2015; the largest offset, 119, lands on 28
        // February 2016.
        const QDate day = QDate(2015, 11, 1).addDays(random.bounded(120));
        // Every seventh record (i = 0, 7, 14, ...) gets a time of day, which the reference day
        // sums leave out and the month and year sums count.
        const QString date =
            SqlDialect::isoDate(day) + (i % 7 == 0 ? QStringLiteral(" 08:30:00") : QString());
        // About one record in three is income, because bounded(3) yields 0, 1 or 2 and only 0
        // gives '+'. Amounts run from 0.00 to 999.99.
        f.add(random.bounded(2) ? f.home : f.office, date,
              random.bounded(3) ? QStringLiteral("-") : QStringLiteral("+"), people.at(random.bounded(3)),
              QStringLiteral("餐饮"), random.bounded(100000) / 100.0);
    }
    AnalysisStore store(t.db());
    const auto perBar = [&](const QString& condition, const QVariantList& values, const QString& sign,
                            const Owner& owner) {
        QString sql = QStringLiteral("SELECT sum(zjia) FROM shouzhi WHERE ") + condition +
                      QStringLiteral(" AND szflag = ? AND zhangtao = ?");
        QVariantList all = values;
        all << sign << owner.bookId;
        if (!owner.person.isEmpty()) {
            sql += QStringLiteral(" AND people = ?");
            all << owner.person;
        }
        return t.db().scalar(sql, all).toDouble();
    };
    // Uses three owners: all of 家庭, O'Brien in the office book, and a%_b in 家庭, whose % and _ must
    // be taken literally.
    for (const Owner& owner : {Owner{f.home, {}}, Owner{f.office, QStringLiteral("O'Brien")},
                               Owner{f.home, QStringLiteral("a%_b")}}) {
        for (const auto& [year, month] : {std::pair{2015, 11}, {2015, 12}, {2016, 1}, {2016, 2}}) {
            const auto days = store.days(owner, year, month);
            QVERIFY(days);
            for (const PeriodTotal& day : *days) {
                // A day is compared with datee = ?, so records with a time of day never enter its
                // sum.
                const QVariantList date{SqlDialect::isoDate(QDate(year, month, day.key))};
                QCOMPARE(day.expenditure,
                         perBar(QStringLiteral("datee = ?"), date, QStringLiteral("-"), owner));
                QCOMPARE(day.income, perBar(QStringLiteral("datee = ?"), date, QStringLiteral("+"), owner));
            }
        }
        for (int year : {2015, 2016}) {
            const auto months = store.months(owner, year);
            QVERIFY(months);
            for (const PeriodTotal& month : *months) {
                // A month is compared as a half-open range of date texts, so a date with a time of
                // day still falls inside it.
                const SqlDialect::DateRange range = SqlDialect::monthRange(year, month.key);
                const QVariantList bounds{range.first, range.next};
                const QString condition = QStringLiteral("datee >= ? AND datee < ?");
                QCOMPARE(month.expenditure, perBar(condition, bounds, QStringLiteral("-"), owner));
                QCOMPARE(month.income, perBar(condition, bounds, QStringLiteral("+"), owner));
            }
        }
        const auto years = store.yearTotals(owner, {2014, 2015, 2016});
        QVERIFY(years);
        for (const PeriodTotal& year : *years) {
            const QVariantList text{QString::number(year.key)};
            // A year is compared on the first four characters of the date text. 2014 carries only
            // 李四's office record, so it must come out as zero for all three owners.
            const QString condition = QStringLiteral("substr(datee, 1, 4) = ?");
            QCOMPARE(year.expenditure, perBar(condition, text, QStringLiteral("-"), owner));
            QCOMPARE(year.income, perBar(condition, text, QStringLiteral("+"), owner));
        }
    }
}

QTEST_GUILESS_MAIN(tst_AnalysisStore)
#include "tst_analysis_store.moc"
