/*
 * Runs table-driven checks of shared data routines: money and number formatting, digit extraction
 * from captions, quoted splitting, derived record fields, half-open date ranges from SqlDialect,
 * literal permission matching in SQL, and transaction rollback. Most tests feed a _data table
 * through QFETCH, so each row runs as its own case. The database tests each build a fresh
 * TestDatabase.
 */
#include "TestDatabase.h"
#include "data/Format.h"
#include "data/Record.h"
#include "data/SqlDialect.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"

#include <QTest>
#include <limits>

// Registers std::optional<double> with the meta-type system so data columns and QTEST can carry
// values that may be absent.
Q_DECLARE_METATYPE(std::optional<double>)

class SharedRoutinesTest : public QObject
{
    Q_OBJECT
private slots:
    // formatMoney writes the yuan sign, groups thousands with commas and keeps two decimals. A
    // minus goes before the sign, and a negative amount that rounds to zero drops it: -0.001
    // becomes ￥0.00, while -0.005 rounds away from zero to -￥0.01.
    void money_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << QStringLiteral("￥0.00");
        QTest::newRow("small") << 5.5 << QStringLiteral("￥5.50");
        QTest::newRow("thousands") << 1234.5 << QStringLiteral("￥1,234.50");
        QTest::newRow("millions") << 1234567.891 << QStringLiteral("￥1,234,567.89");
        QTest::newRow("exact hundred thousand") << 100000.0 << QStringLiteral("￥100,000.00");
        QTest::newRow("negative") << -1234.5 << QStringLiteral("-￥1,234.50");
        QTest::newRow("rounds half cent up") << 0.125 << QStringLiteral("￥0.13");
        QTest::newRow("negative rounding to zero") << -0.001 << QStringLiteral("￥0.00");
        QTest::newRow("huge") << 12345678901234.0 << QStringLiteral("￥12,345,678,901,234.00");
        QTest::newRow("half a cent") << 0.005 << QStringLiteral("￥0.01");
        QTest::newRow("negative half a cent") << -0.005 << QStringLiteral("-￥0.01");
        // Rounded as typed, not as the binary 1.00499999999999989...
        QTest::newRow("typed half cent") << 1.005 << QStringLiteral("￥1.01");
        // Rounding carries through the grouping, so 999.995 becomes 1000.00 and gains a comma.
        QTest::newRow("carry into a new digit") << 999.995 << QStringLiteral("￥1,000.00");
        QTest::newRow("largest price") << 999999999999.9999 << QStringLiteral("￥1,000,000,000,000.00");
        // The double product of the largest price and quantity 10000 is 9999999999999998.
        QTest::newRow("largest price times 10000")
            << 999999999999.9999 * 10000 << QStringLiteral("￥9,999,999,999,999,998.00");
        QTest::newRow("million records of a 12-digit price")
            << 999999999999.99 * 1000000 << QStringLiteral("￥999,999,999,999,990,000.00");
        QTest::newRow("1e17") << 1e17 << QStringLiteral("￥100,000,000,000,000,000.00");
        QTest::newRow("-1e17") << -1e17 << QStringLiteral("-￥100,000,000,000,000,000.00");
        QTest::newRow("9.2e18") << 9.2e18 << QStringLiteral("￥9,200,000,000,000,000,000.00");
        // Beyond exact integers the digits are the double's shortest form padded with zeros, so
        // 2^64 prints as 18446744073709552 followed by 000 rather than as 18446744073709551616.
        QTest::newRow("past 64 bits")
            << 18446744073709551616.0 << QStringLiteral("￥18,446,744,073,709,552,000.00");
        QTest::newRow("1e25") << -1e25 << QStringLiteral("-￥10,000,000,000,000,000,000,000,000.00");
        // Non-finite values skip the currency layout entirely.
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("nan");
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << QStringLiteral("-inf");
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(formatMoney(amount), text);
    }

    // formatNumber never uses an exponent and drops trailing zeros. Sums such as 0.1 + 0.2 print
    // as 0.3, yet a sixteen-digit typed price keeps every digit.
    void number_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("integer") << 3.0 << "3";
        QTest::newRow("fraction") << 2.5 << "2.5";
        QTest::newRow("float noise") << (0.1 + 0.2) << "0.3";
        QTest::newRow("million") << 1000000.0 << "1000000";
        QTest::newRow("negative") << -0.75 << "-0.75";
        QTest::newRow("huge") << 1e20 << "100000000000000000000";
        QTest::newRow("sum noise") << (0.7 + 0.1) << "0.8";
        QTest::newRow("largest price") << 999999999999.9999 << "999999999999.9999";
        QTest::newRow("sixteen digits") << 123456789012.3456 << "123456789012.3456";
        QTest::newRow("beyond 2^53") << 999999999999.9999 * 10000 << "9999999999999998";
        // Negative zero prints without its sign.
        QTest::newRow("negative zero") << -0.0 << "0";
    }
    void number()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value), text);
    }

    // captionDigits keeps only the digit characters, in order, so "a1b2c3" gives "123" and a
    // leading zero stays. With no digits, empty input included, it returns "0".
    void captionDigits_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("digits");
        QTest::newRow("year") << QStringLiteral("2015年") << "2015";
        QTest::newRow("month") << QStringLiteral("3月") << "3";
        QTest::newRow("day tab") << "07"
                                 << "07";
        QTest::newRow("scattered") << "a1b2c3"
                                   << "123";
        QTest::newRow("none") << QStringLiteral("全部") << "0";
        QTest::newRow("empty") << ""
                               << "0";
    }
    void captionDigits()
    {
        QFETCH(QString, caption);
        QFETCH(QString, digits);
        QCOMPARE(::captionDigits(caption), digits);
    }

    // splitText drops empty pieces, so "a;b;;c;" gives three. A blank also ends an unquoted piece,
    // while a double-quoted piece keeps its blanks and a doubled quote inside it stands for one
    // quote.
    void split_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QStringList>("pieces");
        QTest::newRow("permission string") << "[admin][ann]"
                                           << "]" << QStringList{"[admin", "[ann"};
        QTest::newRow("semicolons") << "a;b;;c;"
                                    << ";" << QStringList{"a", "b", "c"};
        QTest::newRow("blank ends a piece") << "a b;c"
                                            << ";" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted piece whole") << "\"a b\";c"
                                            << ";" << QStringList{"a b", "c"};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\";x"
                                       << ";" << QStringList{"say \"hi\"", "x"};
        QTest::newRow("empty") << ""
                               << ";" << QStringList{};
        QTest::newRow("only delimiters") << ";;;"
                                         << ";" << QStringList{};
        QTest::newRow("chinese") << QStringLiteral("[张三][李四]") << "]"
                                 << QStringList{QStringLiteral("[张三"), QStringLiteral("[李四")};
    }
    void split()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QStringList, pieces);
        // Only the first character of the delimiter column is passed.
        QCOMPARE(splitText(text, delimiter.at(0)), pieces);
    }

    // computeRecordFields sets zongjia to jine times shuliang, e.g. 12.5 × 2 = 25. Sign "-" makes
    // that an expenditure with a negative balance and "+" an income with a positive one. Any other
    // sign, empty included, leaves income, expenditure and balance unset.
    void recordFields_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<double>("price");
        QTest::addColumn<double>("quantity");
        QTest::addColumn<double>("total");
        QTest::addColumn<std::optional<double>>("income");
        QTest::addColumn<std::optional<double>>("expenditure");
        QTest::addColumn<std::optional<double>>("balance");
        const std::optional<double> none;
        QTest::newRow("expenditure") << "-" << 12.5 << 2.0 << 25.0 << none << std::optional(25.0)
                                     << std::optional(-25.0);
        QTest::newRow("income") << "+" << 100.0 << 3.0 << 300.0 << std::optional(300.0) << none
                                << std::optional(300.0);
        QTest::newRow("other sign") << "*" << 4.0 << 2.0 << 8.0 << none << none << none;
        QTest::newRow("empty sign") << "" << 4.0 << 2.0 << 8.0 << none << none << none;
    }
    void recordFields()
    {
        QFETCH(QString, sign);
        QFETCH(double, price);
        QFETCH(double, quantity);
        Record r;
        r.szflag = sign;
        r.jine = price;
        r.shuliang = quantity;
        r.shouru = 99.0; // stale values from an earlier computation must go
        computeRecordFields(r);
        // QTEST compares each field with the named column of the current data row.
        QTEST(r.zongjia, "total");
        QTEST(r.shouru, "income");
        QTEST(r.zhichu, "expenditure");
        QTEST(r.z, "balance");
    }

    // Each range is half-open: next is the first day after it. December therefore rolls into
    // January of the next year, and a leap-day range ends on March 1.
    void dateRanges()
    {
        QCOMPARE(SqlDialect::monthRange(2024, 2).first, QStringLiteral("2024-02-01"));
        QCOMPARE(SqlDialect::monthRange(2024, 2).next, QStringLiteral("2024-03-01"));
        QCOMPARE(SqlDialect::monthRange(2023, 12).next, QStringLiteral("2024-01-01"));
        QCOMPARE(SqlDialect::yearRange(2023).first, QStringLiteral("2023-01-01"));
        QCOMPARE(SqlDialect::yearRange(2023).next, QStringLiteral("2024-01-01"));
        QCOMPARE(SqlDialect::dayRange(QDate(2024, 2, 29)).next, QStringLiteral("2024-03-01"));
    }

    // Book permissions are strings of bracketed user entries. permissionContains gives a WHERE
    // fragment for the column and permissionEntry gives the bound value. Matching must be
    // whole-entry and literal, so LIKE wildcards in a user name match nothing extra.
    void permissionTestsAreLiteral()
    {
        TestDatabase t;
        t.addBook(QStringLiteral("ann's"), QStringLiteral("[ann]"));
        t.addBook(QStringLiteral("anna's"), QStringLiteral("[anna][a%b]"));
        t.addBook(QStringLiteral("shared"), QStringLiteral("[bob][ann]"));
        t.addBook(QStringLiteral("bracketed"), QStringLiteral("[x[a][[b]"));
        const auto visible = [&](const QString& user) {
            QStringList names;
            QSqlQuery q = t.db().query(QStringLiteral("SELECT name FROM zhangtao WHERE ") +
                                           SqlDialect::permissionContains(QStringLiteral("quanxian")) +
                                           QStringLiteral(" ORDER BY id"),
                                       {SqlDialect::permissionEntry(user)});
            while (q.next())
                names.append(q.value(0).toString());
            return names;
        };
        // An entry must match whole: ann does not see anna's book, and anna does not see ann's.
        QCOMPARE(visible(QStringLiteral("ann")),
                 (QStringList{QStringLiteral("ann's"), QStringLiteral("shared")}));
        QCOMPARE(visible(QStringLiteral("anna")), QStringList{QStringLiteral("anna's")});
        QCOMPARE(visible(QStringLiteral("a%")), QStringList{});
        // "a%b" matches the literal entry [a%b], while "a%" and "_nn" find nothing.
        QCOMPARE(visible(QStringLiteral("a%b")), QStringList{QStringLiteral("anna's")});
        QCOMPARE(visible(QStringLiteral("_nn")), QStringList{});
        // A "[" inside a name never lets another user's entry show through.
        QCOMPARE(visible(QStringLiteral("a")), QStringList{});
        QCOMPARE(visible(QStringLiteral("b")), QStringList{});
        // Names that contain brackets still match their own entries in the bracketed book.
        QCOMPARE(visible(QStringLiteral("x[a")), QStringList{QStringLiteral("bracketed")});
        QCOMPARE(visible(QStringLiteral("[b")), QStringList{QStringLiteral("bracketed")});

        // permissionStartsWith takes two bound values, here both the entry, and only "shared"
        // begins with [bob].
        const QString entry = SqlDialect::permissionEntry(QStringLiteral("bob"));
        QCOMPARE(t.db()
                     .scalar(QStringLiteral("SELECT name FROM zhangtao WHERE ") +
                                 SqlDialect::permissionStartsWith(QStringLiteral("quanxian")),
                             {entry, entry})
                     .toString(),
                 QStringLiteral("shared"));
    }

    void transactionRollsBackUnlessCommitted()
    {
        TestDatabase t;
        {
            // The transaction opens on construction, and leaving the scope without commit rolls
            // back the book added inside it.
            Transaction tx(t.db());
            QVERIFY(tx.isActive());
            t.addBook(QStringLiteral("lost"), QString());
        }
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM zhangtao WHERE name = 'lost'")).toInt(),
                 0);
        {
            Transaction tx(t.db());
            t.addBook(QStringLiteral("kept"), QString());
            // After a successful commit, the destructor leaves the change in place.
            QVERIFY(tx.commit());
        }
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM zhangtao WHERE name = 'kept'")).toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(SharedRoutinesTest)
#include "tst_shared_routines.moc"
