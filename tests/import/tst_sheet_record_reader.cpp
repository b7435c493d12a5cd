/*
 * Checks SheetRecordReader on single rows built in memory. read turns a row of nine cells (date,
 * people, method, category, item, sign, price, quantity, note) into a Record, or refuses it with a
 * message naming the row and column. isBlank tells which rows carry nothing. Good rows are
 * compared field by field against records built by expected. Bad rows are checked for the exact
 * message and for a note left untouched.
 */
#include "ledger/import/store/SheetRecordReader.h"

#include <QTest>

// Lets Record be a QTest data column, which QFETCH needs.
Q_DECLARE_METATYPE(Record)

namespace {

// Sets cells from column 0 up; columns past the list stay unset, and read treats them as empty
// cells, as the missing price case shows.
SheetRow rowOf(const QVariantList& cells)
{
    SheetRow row;
    for (int column = 0; column < cells.size(); ++column)
        row.set(column, cells.at(column));
    return row;
}

// Book 7 matches the book the tests pass to read; the total is derived as price × quantity, e.g.
// 12.5 × 2 = 25.
Record expected(const QDate& date, const QString& people, const QString& method, const QString& category,
                const QString& item, const QString& sign, double price, double quantity, const QString& note)
{
    Record r;
    r.zhangtao = 7;
    r.datee = date;
    r.people = people;
    r.fangshi = method;
    r.leibie = category;
    r.xiang = item;
    r.szflag = sign;
    r.jine = price;
    r.shuliang = quantity;
    r.beizhu = note;
    r.zjia = price * quantity;
    return r;
}

} // namespace

class TestSheetRecordReader : public QObject
{
    Q_OBJECT

private slots:
    void takesGoodRows_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<Record>("record");
        const QDate day(2024, 3, 15);
        QTest::newRow("date cell, numbers")
            << QVariantList{day, "张三", "现金", "餐饮", "午餐", "-", 12.5, 2.0, "面馆"}
            << expected(day, "张三", "现金", "餐饮", "午餐", "-", 12.5, 2, "面馆");
        // Spaces and tabs around every cell are trimmed, while quotes inside the note stay.
        QTest::newRow("texts trimmed")
            << QVariantList{" 2024/3/15 ", "  李四 ",   "\t银行卡", " 工资 ",          " 月薪",
                            " + ",         " 8000.50 ", " 1 ",      "  三月 \"奖金\" "}
            << expected(day, "李四", "银行卡", "工资", "月薪", "+", 8000.5, 1, "三月 \"奖金\"");
        QTest::newRow("date with dashes and zeros")
            << QVariantList{"2024-03-15", "", "", "", "", "-", "0.1", "3", ""}
            << expected(day, "", "", "", "", "-", 0.1, 3, "");
        // A year-month-day date written in Chinese characters parses, and a negative price such as
        // "-5" is taken.
        QTest::newRow("date in Chinese, time of day dropped")
            << QVariantList{"2024年3月15日", "a", "b", "c", "d", "-", "-5", "1", "退款"}
            << expected(day, "a", "b", "c", "d", "-", -5, 1, "退款");
        QTest::newRow("date and time text")
            << QVariantList{"2024/3/15 8:30:05", "a", "b", "c", "d", "+", "1", "1", ""}
            << expected(day, "a", "b", "c", "d", "+", 1, 1, "");
        // A date-time cell gives its date alone. 999999999999 has twelve integer digits and is
        // accepted, while 1000000000000 further down is refused.
        QTest::newRow("date-time cell")
            << QVariantList{QDateTime(day, QTime(23, 59)), "a", "b", "c", "d", "+", 999999999999.0, 1.0, ""}
            << expected(day, "a", "b", "c", "d", "+", 999999999999.0, 1, "");
        // Numbers in text columns become their shortest text: 1001.0 gives "1001", 2.5 gives "2.5"
        // and 42.0 gives "42".
        QTest::newRow("numbers in text columns")
            << QVariantList{day, 1001.0, "", 2.5, "", "-", 3.0, 0.25, 42.0}
            << expected(day, "1001", "", "2.5", "", "-", 3, 0.25, "42");
    }

    void takesGoodRows()
    {
        QFETCH(QVariantList, cells);
        QFETCH(Record, record);
        Record r;
        QString error;
        // 4 is the row number used in messages and 7 the book number written into the record.
        QVERIFY2(SheetRecordReader::read(rowOf(cells), 4, 7, &r, &error), qPrintable(error));
        QCOMPARE(r.zhangtao, record.zhangtao);
        QCOMPARE(r.datee, record.datee);
        QCOMPARE(r.people, record.people);
        QCOMPARE(r.fangshi, record.fangshi);
        QCOMPARE(r.leibie, record.leibie);
        QCOMPARE(r.xiang, record.xiang);
        QCOMPARE(r.szflag, record.szflag);
        QCOMPARE(r.jine, record.jine);
        QCOMPARE(r.shuliang, record.shuliang);
        QCOMPARE(r.beizhu, record.beizhu);
        QCOMPARE(r.zjia, record.zjia);
    }

    void refusesBadCells_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<QString>("message");
        const QDate day(2024, 3, 15);
        // Each message names the row, the column letter and the column's title; row 9 comes from
        // the call in refusesBadCells.
        QTest::newRow("price not a number")
            << QVariantList{day, "", "", "", "", "-", "12元", 1.0, ""} << "第9行G列（单价）“12元”不是数字";
        QTest::newRow("empty price") << QVariantList{day, "", "", "", "", "-", "  ", 1.0, ""}
                                     << "第9行G列（单价）是空的";
        QTest::newRow("missing price") << QVariantList{day, "", "", "", "", "-"} << "第9行G列（单价）是空的";
        // Grouped digits, and "inf" below, count as not numbers, even though some parsers accept
        // them.
        QTest::newRow("grouped digits") << QVariantList{day, "", "", "", "", "-", "1,234.5", 1.0, ""}
                                        << "第9行G列（单价）“1,234.5”不是数字";
        QTest::newRow("quantity not a number")
            << QVariantList{day, "", "", "", "", "+", 1.0, "两", ""} << "第9行H列（数量）“两”不是数字";
        // A date in the quantity column is quoted in ISO form in its message.
        QTest::newRow("quantity a date")
            << QVariantList{day, "", "", "", "", "+", 1.0, day, ""} << "第9行H列（数量）“2024-03-15”不是数字";
        QTest::newRow("infinite") << QVariantList{day, "", "", "", "", "+", "inf", 1.0, ""}
                                  << "第9行G列（单价）“inf”不是数字";
        QTest::newRow("price too large") << QVariantList{day, "", "", "", "", "+", "1000000000000", 1.0, ""}
                                         << "第9行G列（单价）“1000000000000”超过12位整数";
        // -1e13 is quoted as the integer text "-10000000000000"; the twelve-digit limit holds for
        // negative values too.
        QTest::newRow("quantity too large") << QVariantList{day, "", "", "", "", "+", 1.0, -1e13, ""}
                                            << "第9行H列（数量）“-10000000000000”超过12位整数";
        QTest::newRow("unreadable date") << QVariantList{"2024/13/1", "", "", "", "", "+", 1.0, 1.0, ""}
                                         << "第9行A列（日期）“2024/13/1”不是日期";
        QTest::newRow("date with a bad time")
            << QVariantList{"2024/3/1 早上", "", "", "", "", "+", 1.0, 1.0, ""}
            << "第9行A列（日期）“2024/3/1 早上”不是日期";
        // A bare number is not read as a day count, so 45366 is refused as a date.
        QTest::newRow("date as a bare number")
            << QVariantList{45366.0, "", "", "", "", "+", 1.0, 1.0, ""} << "第9行A列（日期）“45366”不是日期";
        QTest::newRow("empty date") << QVariantList{QVariant(), "人", "", "", "", "+", 1.0, 1.0, ""}
                                    << "第9行A列（日期）是空的";
        QTest::newRow("other sign") << QVariantList{day, "", "", "", "", "收", 1.0, 1.0, ""}
                                    << "第9行F列（标记）“收”不是“+”或“-”";
        // A sign of spaces only is reported as empty, not as a wrong sign.
        QTest::newRow("empty sign") << QVariantList{day, "", "", "", "", " ", 1.0, 1.0, ""}
                                    << "第9行F列（标记）是空的";
    }

    void refusesBadCells()
    {
        QFETCH(QVariantList, cells);
        QFETCH(QString, message);
        Record r;
        // Presetting the note shows that a refused row leaves the record's note as it was.
        r.beizhu = QStringLiteral("untouched");
        QString error;
        QVERIFY(!SheetRecordReader::read(rowOf(cells), 9, 1, &r, &error));
        QCOMPARE(error, message);
        QCOMPARE(r.beizhu, QStringLiteral("untouched"));
    }

    void blankRowsCarryNothing_data()
    {
        QTest::addColumn<QVariantList>("cells");
        QTest::addColumn<bool>("blank");
        QTest::newRow("empty") << QVariantList{} << true;
        // Null cells and whitespace-only text keep a row blank; any other content, even a numeric
        // zero or a lone note in the ninth column, does not.
        QTest::newRow("spaces only") << QVariantList{"  ", QVariant(), "\t"} << true;
        QTest::newRow("a note") << QVariantList{"", "", "", "", "", "", "", "", "x"} << false;
        QTest::newRow("a zero") << QVariantList{QVariant(), 0.0} << false;
    }

    void blankRowsCarryNothing()
    {
        QFETCH(QVariantList, cells);
        QFETCH(bool, blank);
        QCOMPARE(SheetRecordReader::isBlank(rowOf(cells)), blank);
    }
};

QTEST_GUILESS_MAIN(TestSheetRecordReader)
#include "tst_sheet_record_reader.moc"
