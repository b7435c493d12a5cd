/*
 * Checks ReportFormat, which parses a printf-like display format and applies it to a value. Money
 * prefixes the yuan sign and groups thousands, n groups without a sign, f and d give fixed
 * decimals, and text values pass through unchanged. Money output is compared with formatMoney so
 * reports and grids agree.
 */
#include "data/Format.h"
#include "data/report/ReportFormat.h"

#include <QTest>

// Display formats of text objects.
class ReportFormatTest : public QObject
{
    Q_OBJECT
private slots:
    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        // Thousands are grouped with commas behind the yuan sign.
        QTest::newRow("money") << "%2.2m" << QVariant(1234.5) << "￥1,234.50";
        QTest::newRow("money zero") << "%2.2m" << QVariant(0.0) << "￥0.00";
        // The minus sign goes before the yuan sign.
        QTest::newRow("money millions") << "%2.2m" << QVariant(-1234567.891) << "-￥1,234,567.89";
        // 0.125 is exact in binary, so this checks half-up rounding and not representation error.
        QTest::newRow("money rounds half up") << "%2.2m" << QVariant(0.125) << "￥0.13";
        // -0.004 rounds to zero and is printed without a minus sign.
        QTest::newRow("money no negative zero") << "%2.2m" << QVariant(-0.004) << "￥0.00";
        QTest::newRow("money whole") << "%2.0m" << QVariant(1234.5) << "￥1,235";
        QTest::newRow("money from integer") << "%2.2m" << QVariant(5) << "￥5.00";
        QTest::newRow("money below thousand") << "%2.2m" << QVariant(999.99) << "￥999.99";
        QTest::newRow("number") << "%2.2n" << QVariant(1234567.5) << "1,234,567.50";
        QTest::newRow("fixed") << "%2.2f" << QVariant(1234.5) << "1234.50";
        QTest::newRow("fixed three") << "%0.3f" << QVariant(-2.0) << "-2.000";
        // %d rounds 12.6 up to 13 instead of truncating it.
        QTest::newRow("integer") << "%d" << QVariant(12.6) << "13";
        QTest::newRow("literal around") << "共%2.2n元" << QVariant(5.0) << "共5.00元";
        // An empty format prints the shortest decimal form with no grouping: 2.5 and 1234567.
        QTest::newRow("plain decimal") << "" << QVariant(2.50) << "2.5";
        QTest::newRow("plain whole") << "" << QVariant(1234567.0) << "1234567";
        // Text passes through unchanged, even when it begins with digits.
        QTest::newRow("text passes") << "%2.2m" << QVariant(QStringLiteral("1日")) << "1日";
        QTest::newRow("numeric text passes") << "%2.2m" << QVariant(QStringLiteral("2015年")) << "2015年";
        QTest::newRow("empty") << "%2.2m" << QVariant() << "";
    }

    void formats()
    {
        QFETCH(QString, format);
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        ReportFormat parsed;
        QVERIFY(ReportFormat::parse(format, &parsed));
        QCOMPARE(parsed.apply(value), expected);
    }

    // Reports and grids show the same amount the same way.
    void moneyMatchesTheGrids()
    {
        ReportFormat money;
        QVERIFY(ReportFormat::parse(QStringLiteral("%2.2m"), &money));
        QCOMPARE(money.kind(), ReportFormat::Kind::Money);
        // The amounts cover halves, negatives, thousands and a value beyond a billion with cents.
        for (double amount : {0.0, 0.5, -0.5, 12.345, 1000.0, -98765.43, 1e9 + 0.01})
            QCOMPARE(money.apply(amount), formatMoney(amount));
    }

    void rejects_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("unknown conversion") << "%2.2x";
        // A format of literal text alone is refused, while the empty format used above is
        // accepted.
        QTest::newRow("no conversion") << "元";
        QTest::newRow("two conversions") << "%2.2m%d";
        // Twelve decimals are refused, while "%0.3f" is accepted above.
        QTest::newRow("too many decimals") << "%2.12f";
    }

    void rejects()
    {
        QFETCH(QString, format);
        ReportFormat parsed;
        QVERIFY(!ReportFormat::parse(format, &parsed));
    }
};

QTEST_MAIN(ReportFormatTest)
#include "tst_report_format.moc"
