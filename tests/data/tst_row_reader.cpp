/*
 * Checks RowReader against QSqlQuery by running the same SQL and bound values through both and
 * comparing what comes out. RowReader is built from a Database, a statement and a list of values.
 * next() is called until it returns false, and completed() then tells a normal end from a failure.
 * Values are read by column index through text, sharedText, int64, int32, real and isoDate. Each
 * test works on a fresh TestDatabase and covers conversions, bound types, dates, row order, write
 * statements, failures in the middle of a read and errors at prepare or bind time.
 */
#include "TestDatabase.h"
#include "data/RowReader.h"

#include <QSqlQuery>
#include <QTest>
#include <bit>

// The reader must give every stored value exactly as QSqlQuery::value() converted by the
// program would, the rows of the ledger loads depend on it.
class RowReaderTest : public QObject
{
    Q_OBJECT
private slots:
    // Each row is an SQL expression rather than a value, so SQLite itself decides the storage
    // class (null, text, integer, real or blob) that the reader has to convert.
    void storedValues_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::newRow("null") << "NULL";
        QTest::newRow("empty text") << "''";
        QTest::newRow("quotes and wildcards") << "'O''Brien \"引号\" 100%_[x];'";
        QTest::newRow("Chinese") << "'餐饮 张三'";
        QTest::newRow("outside the basic plane") << "'记账😀'";
        QTest::newRow("date with a time of day") << "'2011-04-30 13:45:10'";
        // char(0) puts a nul inside the text, so the compared strings must keep the character
        // after it.
        QTest::newRow("text holding a nul") << "'a' || char(0) || 'b'";
        QTest::newRow("number text with spaces") << "' 12.5 '";
        QTest::newRow("number text with letters") << "'12abc'";
        QTest::newRow("exponent text") << "'1e3'";
        // The two 64-bit limits test the edges where the int64 and int32 conversions of the
        // reference can overflow or truncate.
        QTest::newRow("largest integer") << "9223372036854775807";
        QTest::newRow("smallest integer") << "-9223372036854775808";
        // Above the int range, so int32 must match whatever toInt gives for a value that does not
        // fit.
        QTest::newRow("integer beyond int") << "3000000000";
        QTest::newRow("negative integer") << "-42";
        QTest::newRow("huge real") << "1e300";
        // 1.5e19 is above the largest qint64 (about 9.22e18), so int64 must reproduce the
        // reference result for a real that is out of range.
        QTest::newRow("real beyond the integers") << "1.5e19";
        QTest::newRow("money") << "1234567.89";
        // 0.1 has no exact binary form, so a last-bit rounding difference would show in the
        // bit-for-bit comparison below.
        QTest::newRow("tenth") << "0.1";
        QTest::newRow("whole real") << "5.0";
        QTest::newRow("negative real") << "-0.75";
        QTest::newRow("blob of UTF-8") << "x'E4BDA0'";
        QTest::newRow("binary blob") << "x'00FF'";
        // SQLite's conversion to UTF-16 differs from Qt's on these; the reader gives SQLite's.
        QTest::newRow("malformed UTF-8") << "CAST(x'FF41C0AFED' AS TEXT)";
        QTest::newRow("leading byte-order mark") << "CAST(x'EFBBBF41' AS TEXT)";
        QTest::newRow("noncharacter") << "CAST(x'41EFBFBE' AS TEXT)";
        QTest::newRow("replacement character") << "'A' || char(65533)";
    }
    void storedValues()
    {
        QFETCH(QString, expression);
        TestDatabase t;
        // One copy of the value per accessor: each reads a column nothing else has converted.
        const QString sql = QStringLiteral("SELECT %1, %1, %1, %1").arg(expression);
        QSqlQuery reference = t.db().query(sql);
        QVERIFY(reference.next());

        // The empty braces bind no values.
        RowReader reader(t.db(), sql, {});
        QVERIFY(reader.next());
        const QString text = reader.text(0);
        QCOMPARE(text, reference.value(0).toString());
        // QCOMPARE treats a null QString and an empty one as equal, so the null flag is checked on
        // its own: NULL must give a null string and '' an empty string that is not null.
        QCOMPARE(text.isNull(), reference.value(0).toString().isNull());
        QCOMPARE(reader.int64(1), reference.value(1).toLongLong());
        QCOMPARE(reader.int32(2), reference.value(2).toInt());
        // Comparing raw bits catches differences that == would hide, such as -0.0 against 0.0, and
        // makes a NaN comparable at all.
        QCOMPARE(std::bit_cast<quint64>(reader.real(3)),
                 std::bit_cast<quint64>(reference.value(3).toDouble()));
        // Each statement returns one row, so a second next() must report the end.
        QVERIFY(!reader.next());
    }

    // Each value is bound to the placeholder, and SQLite's quote() shows it as an SQL literal, so
    // the comparison checks both the type and the content that SQLite received.
    void boundValues_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("quoted");
        QTest::newRow("no value") << QVariant() << "NULL";
        // A null QString binds as SQL NULL, the same as an invalid QVariant.
        QTest::newRow("null text") << QVariant(QString()) << "NULL";
        QTest::newRow("empty text") << QVariant(QStringLiteral("")) << "''";
        QTest::newRow("quotes and Chinese") << QVariant(QStringLiteral("张'三\"%_")) << "'张''三\"%_'";
        QTest::newRow("int") << QVariant(-7) << "-7";
        QTest::newRow("bool") << QVariant(true) << "1";
        // 4000000000 does not fit in an int, so it must reach SQLite as a full 64-bit integer and
        // not wrap around.
        QTest::newRow("unsigned") << QVariant(4000000000u) << "4000000000";
        QTest::newRow("largest integer")
            << QVariant(std::numeric_limits<qint64>::max()) << "9223372036854775807";
        QTest::newRow("real") << QVariant(0.5) << "0.5";
        // Types bound by the QSqlQuery path.
        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "'2024-02-29'";
        // Bytes are bound as a blob, which quote() renders as a hex literal.
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\xff", 2)) << "X'01FF'";
    }
    void boundValues()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, quoted);
        TestDatabase t;
        const QString sql = QStringLiteral("SELECT quote(?)");
        QSqlQuery reference = t.db().query(sql, {value});
        QVERIFY(reference.next());
        // The reference path is confirmed first, so a mismatch on the reader side points at the
        // reader.
        QCOMPARE(reference.value(0).toString(), quoted);

        RowReader reader(t.db(), sql, {value});
        QVERIFY(reader.next());
        QCOMPARE(reader.text(0), quoted);
        QVERIFY(!reader.next());
    }

    // isoDate accepts text or a blob that begins with a valid, zero-padded year-month-day using
    // ASCII digits and hyphens. The trailing time or note rows show that text after the date is
    // ignored. Every other row must give an invalid QDate.
    void isoDates_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QDate>("date");
        QTest::newRow("date") << "'2024-02-29'" << QDate(2024, 2, 29);
        QTest::newRow("with a time of day") << "'2011-04-30 13:45:10'" << QDate(2011, 4, 30);
        QTest::newRow("with a Chinese note after it") << "'2011-04-30 午后'" << QDate(2011, 4, 30);
        QTest::newRow("no such day") << "'2023-02-29'" << QDate();
        QTest::newRow("digits not padded") << "'2024-2-5'" << QDate();
        QTest::newRow("slashes") << "'2024/02/29'" << QDate();
        // Year zero is refused even though its form is valid.
        QTest::newRow("year zero") << "'0000-01-01'" << QDate();
        QTest::newRow("Chinese in the date") << "'2024-02-2日'" << QDate();
        QTest::newRow("fullwidth digits") << "'２０２４-02-29'" << QDate();
        QTest::newRow("empty") << "''" << QDate();
        QTest::newRow("null") << "NULL" << QDate();
        // An integer with the same digits is not read as a date: only text or blob content is
        // parsed.
        QTest::newRow("integer") << "20240229" << QDate();
        QTest::newRow("blob of a date") << "CAST('2024-02-29' AS BLOB)" << QDate(2024, 2, 29);
    }
    void isoDates()
    {
        QFETCH(QString, expression);
        QFETCH(QDate, date);
        TestDatabase t;
        RowReader reader(t.db(), QStringLiteral("SELECT ") + expression, {});
        QVERIFY(reader.next());
        QCOMPARE(reader.isoDate(0), date);
    }

    // Stores keys 1 to 4 with a text, a NULL, an empty string and another text. Reading k >= 2 in
    // descending order must give 4, 3 and 2 with the null and the empty string kept apart. A
    // filter that matches nothing must give no row at all.
    void rowsInOrder()
    {
        TestDatabase t;
        QVERIFY(t.db().execute(QStringLiteral("CREATE TABLE t(k INTEGER, v TEXT)")));
        const QVariantList texts = {QStringLiteral("一"), QVariant(), QStringLiteral(""),
                                    QStringLiteral("四")};
        for (int k = 0; k < texts.size(); ++k)
            QVERIFY(t.db().execute(QStringLiteral("INSERT INTO t VALUES (?, ?)"), {k + 1, texts.at(k)}));

        RowReader reader(t.db(), QStringLiteral("SELECT k, v FROM t WHERE k >= ? ORDER BY k DESC"), {2});
        QStringList seen;
        while (reader.next()) {
            const QString v = reader.text(1);
            seen.append(QString::number(reader.int32(0)) + QLatin1Char(':') +
                        (v.isNull() ? QStringLiteral("null") : QLatin1Char('[') + v + QLatin1Char(']')));
        }
        QCOMPARE(seen, QStringList({"4:[四]", "3:[]", "2:null"}));
        // After the end has been reported, further calls to next() keep returning false.
        QVERIFY(!reader.next());

        RowReader none(t.db(), QStringLiteral("SELECT k FROM t WHERE k > ?"), {9});
        QVERIFY(!none.next());
    }

    // Column v has no declared type, so each row keeps its own storage class: repeated texts,
    // NULLs, empty strings, the integer 12, the text '12', a real and malformed text. Repeats are
    // included so that sharedText is checked again on a value it has already met.
    void sharedTextsReadAsTexts()
    {
        TestDatabase t;
        QVERIFY(t.db().execute(QStringLiteral("CREATE TABLE t(n INTEGER, v)")));
        QVERIFY(t.db().execute(QStringLiteral(
            "INSERT INTO t VALUES (1, '餐饮'), (2, NULL), (3, ''), (4, '餐饮'), (5, 12), (6, '12'), "
            "(7, NULL), (8, ''), (9, 1.5), (10, CAST(x'FF41' AS TEXT)), (11, CAST(x'FF41' AS TEXT))")));
        QSqlQuery reference = t.db().query(QStringLiteral("SELECT v FROM t ORDER BY n"));
        RowReader reader(t.db(), QStringLiteral("SELECT v FROM t ORDER BY n"), {});
        int rows = 0;
        while (reader.next()) {
            // The reference steps in lockstep with the reader, so the reader cannot yield more
            // rows than the reference.
            QVERIFY(reference.next());
            const QString expected = reference.value(0).toString();
            const QString shared = reader.sharedText(0);
            QCOMPARE(shared, expected);
            QCOMPARE(shared.isNull(), expected.isNull());
            ++rows;
        }
        // The count of 11 makes sure the reader did not stop early.
        QCOMPARE(rows, 11);
    }

    // An UPDATE yields no rows, so next() is false at once, yet the statement must have run
    // exactly once. k goes from 1 to 1 + 10 = 11, and a second run would give 21.
    void statementThatWritesRunsOnce()
    {
        TestDatabase t;
        QVERIFY(t.db().execute(QStringLiteral("CREATE TABLE t(k INTEGER)")));
        QVERIFY(t.db().execute(QStringLiteral("INSERT INTO t VALUES (1)")));
        RowReader reader(t.db(), QStringLiteral("UPDATE t SET k = k + ?"), {10});
        QVERIFY(!reader.next());
        QCOMPARE(t.db().scalar(QStringLiteral("SELECT k FROM t")).toInt(), 11);
    }

    // from is bound to the filter on d, and every stored d passes it. heard is the message
    // expected both by the failure handler and from lastError. The QSqlQuery path ends its message
    // with the driver's own text.
    void errorAfterSomeRowsIsNoEnd_data()
    {
        QTest::addColumn<QVariant>("from");
        QTest::addColumn<QString>("heard");
        QTest::newRow("SQLite path") << QVariant(1) << "malformed JSON";
        // A date is a bound value only QSqlQuery binds, so this read goes through it.
        QTest::newRow("QSqlQuery path")
            << QVariant(QDate(2024, 1, 1)) << "malformed JSON Unable to fetch row";
    }
    void errorAfterSomeRowsIsNoEnd()
    {
        QFETCH(QVariant, from);
        QFETCH(QString, heard);
        TestDatabase t;
        QStringList reported;
        // The handler collects every message, so the test can check that exactly one failure was
        // reported.
        t.db().setReadFailureHandler([&reported](const QString& message) { reported.append(message); });
        QVERIFY(t.db().execute(QStringLiteral("CREATE TABLE t(k INTEGER, d TEXT)")));
        for (int k = 1; k <= 4; ++k)
            QVERIFY(t.db().execute(QStringLiteral("INSERT INTO t VALUES (?, '2024-03-01')"), {k}));
        // The third row fails only when it is read, after two good ones.
        RowReader reader(
            t.db(), QStringLiteral("SELECT k, CASE WHEN k = 3 THEN json('x') ELSE k END FROM t WHERE d >= ?"),
            {from});
        QList<int> seen;
        while (reader.next())
            seen.append(reader.int32(0));
        QCOMPARE(seen, (QList<int>{1, 2}));
        // completed() is false, which tells that next() stopped because of an error and not at the
        // end of the rows.
        QVERIFY(!reader.completed());
        QCOMPARE(reported, QStringList{heard});
        QCOMPARE(t.db().lastError(), heard);

        // The same filter without the failing expression runs to the end. completed() must then be
        // true, and no second report may be added.
        RowReader whole(t.db(), QStringLiteral("SELECT k FROM t WHERE d >= ?"), {from});
        while (whole.next()) {
        }
        QVERIFY(whole.completed());
        QCOMPARE(reported.size(), 1);
    }

    // Each statement fails at prepare or bind time: a missing table, more than one statement, or a
    // count of values that differs from the number of placeholders.
    void failures_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("no such table") << "SELECT k FROM nowhere" << QVariantList();
        QTest::newRow("two statements") << "SELECT 1; SELECT 2" << QVariantList();
        QTest::newRow("a value too few") << "SELECT ?, ?" << QVariantList({1});
        QTest::newRow("a value too many") << "SELECT ?" << QVariantList({1, 2});
    }
    void failures()
    {
        QFETCH(QString, sql);
        QFETCH(QVariantList, values);
        TestDatabase t;
        // The reference error from Database::query is taken as the expected text. The reader then
        // runs on a second fresh database, so an error left over from the first run cannot be
        // taken for the reader's.
        t.db().query(sql, values);
        const QString expected = t.db().lastError();
        QVERIFY(!expected.isEmpty());

        TestDatabase u;
        RowReader reader(u.db(), sql, values);
        // A statement that fails yields no row, and the reader must leave the same lastError text.
        QVERIFY(!reader.next());
        QCOMPARE(u.db().lastError(), expected);
    }
};

QTEST_GUILESS_MAIN(RowReaderTest)
#include "tst_row_reader.moc"
