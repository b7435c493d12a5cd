#include "TestDatabase.h"
#include "data/Format.h"
#include "data/Record.h"
#include "data/SqlDialect.h"
#include "data/TextUtil.h"
#include "data/Transaction.h"

#include <QTest>

Q_DECLARE_METATYPE(std::optional<double>)

class SharedRoutinesTest : public QObject
{
    Q_OBJECT
private slots:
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
    }
    void money()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(formatMoney(amount), text);
    }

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
    }
    void number()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(formatNumber(value), text);
    }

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
        QCOMPARE(splitText(text, delimiter.at(0)), pieces);
    }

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
        QTEST(r.zongjia, "total");
        QTEST(r.shouru, "income");
        QTEST(r.zhichu, "expenditure");
        QTEST(r.z, "balance");
    }

    void dateRanges()
    {
        QCOMPARE(SqlDialect::monthRange(2024, 2).first, QStringLiteral("2024-02-01"));
        QCOMPARE(SqlDialect::monthRange(2024, 2).next, QStringLiteral("2024-03-01"));
        QCOMPARE(SqlDialect::monthRange(2023, 12).next, QStringLiteral("2024-01-01"));
        QCOMPARE(SqlDialect::yearRange(2023).first, QStringLiteral("2023-01-01"));
        QCOMPARE(SqlDialect::yearRange(2023).next, QStringLiteral("2024-01-01"));
        QCOMPARE(SqlDialect::dayRange(QDate(2024, 2, 29)).next, QStringLiteral("2024-03-01"));
    }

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
        QCOMPARE(visible(QStringLiteral("ann")),
                 (QStringList{QStringLiteral("ann's"), QStringLiteral("shared")}));
        QCOMPARE(visible(QStringLiteral("anna")), QStringList{QStringLiteral("anna's")});
        QCOMPARE(visible(QStringLiteral("a%")), QStringList{});
        QCOMPARE(visible(QStringLiteral("a%b")), QStringList{QStringLiteral("anna's")});
        QCOMPARE(visible(QStringLiteral("_nn")), QStringList{});
        // A "[" inside a name never lets another user's entry show through.
        QCOMPARE(visible(QStringLiteral("a")), QStringList{});
        QCOMPARE(visible(QStringLiteral("b")), QStringList{});
        QCOMPARE(visible(QStringLiteral("x[a")), QStringList{QStringLiteral("bracketed")});
        QCOMPARE(visible(QStringLiteral("[b")), QStringList{QStringLiteral("bracketed")});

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
            Transaction tx(t.db());
            QVERIFY(tx.isActive());
            t.addBook(QStringLiteral("lost"), QString());
        }
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM zhangtao WHERE name = 'lost'")).toInt(),
                 0);
        {
            Transaction tx(t.db());
            t.addBook(QStringLiteral("kept"), QString());
            QVERIFY(tx.commit());
        }
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT count(*) FROM zhangtao WHERE name = 'kept'")).toInt(),
                 1);
    }
};

QTEST_GUILESS_MAIN(SharedRoutinesTest)
#include "tst_shared_routines.moc"
