/*
 * Checks that SheetImport reads ledger records from xls, xlsx and GBK csv workbooks. Each test
 * writes a fixture into a temporary directory, loads a sheet by number, then pulls records with
 * readNext and compares them as pipe-joined lines. Most tests run once per format through
 * addFormats. The tests call load first, then rowCount or atEnd, then readNext in chunks. A failed
 * load or a bad cell leaves error() set, and every later readNext fails.
 */
#include "ImportFixtures.h"
#include "ledger/import/store/SheetImport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

QString describe(const Record& r)
{
    return QStringList{QString::number(r.zhangtao),
                       r.datee.toString(Qt::ISODate),
                       r.people,
                       r.fangshi,
                       r.leibie,
                       r.xiang,
                       r.szflag,
                       QString::number(r.jine),
                       QString::number(r.shuliang),
                       r.beizhu,
                       QString::number(r.zjia)}
        .join(QLatin1Char('|'));
}

QStringList describe(const std::vector<Record>& records)
{
    QStringList lines;
    for (const Record& r : records)
        lines.append(describe(r));
    return lines;
}

// What the good fixture must yield for book 3 in every format. Padding is trimmed (" 张三 " and " 10
// "), "2024/3/2" becomes 2024-03-02, and quotes and commas inside a note survive. The last field
// is price times quantity, e.g. 25.5 × 2 = 51 and 4 × 10 = 40.
const QStringList goodRecords = {
    "3|2024-03-01|张三|现金|餐饮|午餐|-|25.5|2|面馆 \"老王\"|51",
    "3|2024-03-02|李四|银行卡|工资|月薪|+|8000|1|三月|8000",
    "3|2024-03-03|王五|支付宝|交通|地铁|-|4|10|备注, 含逗号|40",
};

// Writes the fixture of the kind (good, badprice, header) in the format (xls, xlsx, csv).
bool writeFixture(const QString& format, const QString& kind, const QString& path)
{
    // The xls files come ready-made by kind from ImportFixtures; the other two formats are built
    // here from the same cells.
    if (format == QLatin1String("xls"))
        return ImportFixtures::writeXls(kind, path);
    QList<QVariantList> rows;
    // The csv always starts with the title row. A kind that matches neither branch, such as
    // header, therefore leaves just that line for csv and an empty row list for xlsx.
    QStringList lines{ImportFixtures::titles().join(QLatin1Char(','))};
    if (kind == QLatin1String("good")) {
        // Cells mix real dates, numbers and padded texts, so each format exercises the reader's
        // conversions.
        rows = {{QDate(2024, 3, 1), " 张三 ", "现金", "餐饮", "午餐", "-", 25.5, 2.0, "面馆 \"老王\""},
                {"2024/3/2", "李四", "银行卡", "工资", "月薪", "+", "8000", 1.0, "三月"},
                {"2024-03-03", "王五", "支付宝", "交通", "地铁", "-", 4.0, " 10 ", "备注, 含逗号"}};
        // The csv keeps every cell as text: a quote inside a quoted field is doubled, and the
        // comma in the last note sits inside quotes.
        lines << QStringLiteral("2024/3/1, 张三 ,现金,餐饮,午餐,-,25.5,2,\"面馆 \"\"老王\"\"\"")
              << QStringLiteral("2024/3/2,李四,银行卡,工资,月薪,+,8000,1,三月")
              << QStringLiteral("2024-03-03,王五,支付宝,交通,地铁,-,4, 10 ,\"备注, 含逗号\"");
    } else if (kind == QLatin1String("badprice")) {
        // The third data row has "abc" as its price; the fourth is well formed and shows that
        // nothing past the bad row is taken.
        rows = {{QDate(2024, 3, 1), "张三", "现金", "餐饮", "午餐", "-", 25.5, 2.0, "第一"},
                {"2024/3/2", "李四", "银行卡", "工资", "月薪", "+", 8000.0, 1.0, "第二"},
                {"2024/3/3", "王五", "现金", "餐饮", "晚餐", "-", "abc", 1.0, "第三"},
                {"2024/3/4", "王五", "现金", "餐饮", "晚餐", "-", 9.0, 1.0, "第四"}};
        lines << QStringLiteral("2024/3/1,张三,现金,餐饮,午餐,-,25.5,2,第一")
              << QStringLiteral("2024/3/2,李四,银行卡,工资,月薪,+,8000,1,第二")
              << QStringLiteral("2024/3/3,王五,现金,餐饮,晚餐,-,abc,1,第三")
              << QStringLiteral("2024/3/4,王五,现金,餐饮,晚餐,-,9,1,第四");
    }
    if (format == QLatin1String("xlsx"))
        return ImportFixtures::writeXlsx(path, rows);
    return ImportFixtures::writeGbkCsv(path, lines);
}

// Gives a data function the single column format, with one row per writer, so a test using it runs
// three times.
void addFormats()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("xls by xlwt") << QStringLiteral("xls");
    QTest::newRow("xlsx by our writer") << QStringLiteral("xlsx");
    QTest::newRow("csv in GBK") << QStringLiteral("csv");
}

} // namespace

class TestSheetImport : public QObject
{
    Q_OBJECT

private slots:
    void takesEveryGoodRow_data() { addFormats(); }
    void takesEveryGoodRow()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.") + format);
        QVERIFY(writeFixture(format, QStringLiteral("good"), path));

        // 3 is the book number every record gets, seen as the first field of goodRecords.
        SheetImport import(3);
        // Sheets are counted from 1; rowCount then counts data rows only, without the title row.
        QVERIFY2(import.load(path, 1), qPrintable(import.error()));
        QCOMPARE(import.rowCount(), 3);
        std::vector<Record> records;
        // Asking for more rows than remain takes what is left and leaves the import at its end.
        QVERIFY2(import.readNext(1000, &records), qPrintable(import.error()));
        QCOMPARE(describe(records), goodRecords);
        QVERIFY(import.atEnd());
    }

    void takesRowsChunkByChunk()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.xlsx"));
        QVERIFY(writeFixture(QStringLiteral("xlsx"), QStringLiteral("good"), path));
        SheetImport import(3);
        QVERIFY(import.load(path, 1));
        std::vector<Record> records;
        // After a chunk of 2, position counts the rows taken. readNext appends to the vector, so
        // the second call adds the third record after the first two.
        QVERIFY(import.readNext(2, &records));
        QCOMPARE(import.position(), 2);
        QCOMPARE(describe(records), goodRecords.mid(0, 2));
        QVERIFY(!import.atEnd());
        QVERIFY(import.readNext(2, &records));
        QCOMPARE(describe(records), goodRecords);
        QVERIFY(import.atEnd());
    }

    void passesOverBlankRows()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.xlsx"));
        // The second and third rows are blank, one holding only spaces and one with no cells; they
        // are passed over without error.
        QVERIFY(ImportFixtures::writeXlsx(path, {{"2024/3/1", "甲", "", "", "", "+", 1.0, 1.0, "前"},
                                                 {"   "},
                                                 {},
                                                 {"2024/3/2", "乙", "", "", "", "-", 2.0, 3.0, "后"}}));
        SheetImport import(1);
        QVERIFY(import.load(path, 1));
        std::vector<Record> records;
        QVERIFY(import.readNext(100, &records));
        // Empty text cells come out as empty fields, and the second record's total is 2 × 3 = 6.
        QCOMPARE(describe(records),
                 (QStringList{"1|2024-03-01|甲||||+|1|1|前|1", "1|2024-03-02|乙||||-|2|3|后|6"}));
    }

    void headerOnlyGivesNothing_data() { addFormats(); }
    void headerOnlyGivesNothing()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("空.") + format);
        QVERIFY(writeFixture(format, QStringLiteral("header"), path));
        SheetImport import(3);
        QVERIFY2(import.load(path, 1), qPrintable(import.error()));
        // A sheet holding only titles loads without error and is at its end at once; readNext then
        // succeeds with nothing.
        QCOMPARE(import.rowCount(), 0);
        QVERIFY(import.atEnd());
        std::vector<Record> records;
        QVERIFY(import.readNext(100, &records));
        QVERIFY(records.empty());
    }

    void sheetBeyondTheWorkbookIsRefused_data() { addFormats(); }
    void sheetBeyondTheWorkbookIsRefused()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.") + format);
        QVERIFY(writeFixture(format, QStringLiteral("good"), path));
        SheetImport import(3);
        // The fixtures hold no second sheet, so asking for sheet 2 fails in every format, and the
        // error names the path.
        QVERIFY(!import.load(path, 2));
        QCOMPARE(import.error(), QStringLiteral("%1 中没有第 2 个工作表").arg(path));
        // A refused load leaves rowCount at 0, and readNext then fails without adding records.
        QCOMPARE(import.rowCount(), 0);
        std::vector<Record> records;
        QVERIFY(!import.readNext(100, &records));
        QVERIFY(records.empty());
    }

    void badPriceStopsAtItsRow_data() { addFormats(); }
    void badPriceStopsAtItsRow()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("坏.") + format);
        QVERIFY(writeFixture(format, QStringLiteral("badprice"), path));
        // Book 5 goes into the first field of the records taken before the failure.
        SheetImport import(5);
        QVERIFY2(import.load(path, 1), qPrintable(import.error()));
        std::vector<Record> records;
        QVERIFY(!import.readNext(100, &records));
        // Row 4 counts the title row, so it is the third data row; G is the price column. The two
        // records read before it stay in the vector.
        QCOMPARE(import.error(), QStringLiteral("第4行G列（单价）“abc”不是数字"));
        QCOMPARE(describe(records), (QStringList{"5|2024-03-01|张三|现金|餐饮|午餐|-|25.5|2|第一|51",
                                                 "5|2024-03-02|李四|银行卡|工资|月薪|+|8000|1|第二|8000"}));
        // The import goes no further: the row after the bad one is never taken.
        QVERIFY(!import.readNext(100, &records));
        QCOMPARE(records.size(), std::size_t(2));
    }

    void missingFileIsRefused()
    {
        SheetImport import(1);
        QVERIFY(!import.load(QStringLiteral("/nonexistent/导入.xls"), 1));
        // Only the prefix with the path is fixed; whatever follows the colon is not checked.
        QVERIFY(import.error().startsWith(QStringLiteral("无法打开文件 /nonexistent/导入.xls：")));
    }
};

// Runs the tests without a GUI application; the moc include supplies the Q_OBJECT code for the
// class defined in this .cpp.
QTEST_GUILESS_MAIN(TestSheetImport)
#include "tst_sheet_import.moc"
