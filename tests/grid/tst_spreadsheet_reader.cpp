/*
 * Checks that SpreadsheetReader turns xlsx, xls and csv files into rows of cell values. The
 * sources are workbooks written by SpreadsheetWriter, zip packages built part by part with the
 * XlsxFixture helpers, xls files made by Python scripts, and raw csv bytes in UTF-8 or GBK.
 * Failure cases cover damaged or oversized input, and each must return false, empty the row list
 * and report an error that starts with the file's path. ZipEntryDevice is tested on its own for
 * counting the inflated bytes of one archive entry against a limit.
 */
#include "XlsxFixture.h"
#include "data/spreadsheet/SpreadsheetReader.h"
#include "data/spreadsheet/SpreadsheetWriter.h"
#include "data/spreadsheet/ZipEntryDevice.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <zip.h>

namespace {

// Wraps a braced list of values as a SheetRow so expected tables read as nested braces; row({}) is
// a row with no cells.
SheetRow row(std::initializer_list<QVariant> cells)
{
    return SheetRow(cells);
}

} // namespace

class SpreadsheetReaderTest : public QObject
{
    Q_OBJECT
private slots:
    // Row 2 is never written and so reads back as an empty row. Cells skipped within row 3 read
    // back as invalid QVariants. 28 February 1900 is the last day before the 1900 system's
    // nonexistent leap day. Quotes, %, & and angle brackets in text must survive the writer's
    // escaping. Money comes back as a plain double, as the typeId check confirms.
    void readsBackWhatTheWriterWrote()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("家庭.xlsx"));
        {
            SpreadsheetWriter writer(path);
            QVERIFY(writer.isOpen());
            writer.writeTitle(0, 0, QStringLiteral("日期"));
            writer.writeTitle(0, 1, QStringLiteral("备注"));
            writer.writeTitle(0, 2, QStringLiteral("总价（元）"));
            writer.writeTitle(0, 3, QStringLiteral("数量"));
            writer.writeDate(1, 0, QDate(2024, 3, 15));
            writer.writeText(1, 1, QStringLiteral("它说\"100%\" & <ok>"));
            writer.writeMoney(1, 2, 1234.5);
            writer.writeNumber(1, 3, 2.5);
            writer.writeDate(3, 0, QDate(1900, 2, 28));
            writer.writeNumber(3, 3, -0.1);
            // close() must report success; the block then ends the writer before the file is read.
            QVERIFY(writer.close());
        }
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<SheetRow> expected{
            row({QStringLiteral("日期"), QStringLiteral("备注"), QStringLiteral("总价（元）"),
                 QStringLiteral("数量")}),
            row({QDate(2024, 3, 15), QStringLiteral("它说\"100%\" & <ok>"), 1234.5, 2.5}), row({}),
            row({QDate(1900, 2, 28), QVariant(), QVariant(), -0.1})};
        QCOMPARE(rows, expected);
        QCOMPARE(rows.at(1).value(2).typeId(), QMetaType::Double);
    }

    // The same serial numbers read 1462 days later under the 1904 date system: 15 March 2024
    // becomes 16 March 2028.
    void readsPartsAsOtherWritersLayThemOut_data()
    {
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QDate>("serialDate");
        QTest::newRow("1900 system") << false << QDate(2024, 3, 15);
        QTest::newRow("1904 system") << true << QDate(2028, 3, 16);
    }

    // The expected table covers a string next to a gap, quoted text with %, a date-time, a time
    // alone, plain numbers, and an error value kept as its text "#DIV/0!". An empty row sits
    // between them.
    void readsPartsAsOtherWritersLayThemOut()
    {
        QFETCH(bool, date1904);
        QFETCH(QDate, serialDate);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(writeZip(path, xlsxFixtureParts(date1904)));
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<SheetRow> expected{
            row({QStringLiteral("日期"), QVariant(), QStringLiteral("内联")}),
            row({serialDate, QStringLiteral("买 \"菜\" 10%"), serialDate}), row({}),
            row({QDateTime(serialDate, QTime(18, 0)), QTime(12, 0), 1.25, 0.125, -3.0}),
            row({QStringLiteral("日期x"), 1.0, QStringLiteral("#DIV/0!"), QDate(2024, 3, 15), 1500.0})};
        QCOMPARE(rows, expected);
    }

    // The sheet index counts from 0, and the error names the sheet counting from 1: asking for
    // index 2 reports the third sheet. A failed read also empties rows.
    void readsALaterSheetByIndex()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(writeZip(path, xlsxFixtureParts(false)));
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, 1, &rows, &error), qPrintable(error));
        QCOMPARE(rows, QList<SheetRow>{row({QVariant(), 7.0})});
        QVERIFY(!SpreadsheetReader::read(path, 2, &rows, &error));
        QCOMPARE(error, QStringLiteral("%1 中没有第 3 个工作表").arg(path));
        QVERIFY(rows.isEmpty());
    }

    void refusesDamagedFiles_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<XlsxParts>("parts");
        QTest::addColumn<QByteArray>("plainBytes");
        QTest::addColumn<QString>("errorStart");

        // A package holding only its relationships part has no workbook to find.
        XlsxParts noWorkbook{{QStringLiteral("_rels/.rels"), xlsxPackageRelationships()}};
        QTest::newRow("zip without workbook")
            << "a.xlsx" << noWorkbook << QByteArray() << "%1 不是有效的 xlsx 文件";

        XlsxParts badXml = xlsxFixtureParts(false);
        // The cell is never closed, so the XML is not well formed; part 5 is the sheet the error
        // names.
        badXml[5].second = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>";
        QTest::newRow("broken sheet xml")
            << "b.xlsx" << badXml << QByteArray() << "%1 已损坏（xl/worksheets/sheet2.xml）";

        XlsxParts hugeReference = xlsxFixtureParts(false);
        // XFE is one column past XFD, the 16,384th and last column, so the reference falls outside
        // any sheet.
        hugeReference[5].second =
            "<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>";
        QTest::newRow("reference beyond the sheet")
            << "c.xlsx" << hugeReference << QByteArray() << "%1 已损坏（xl/worksheets/sheet2.xml）";

        // Csv text under an .xlsx name is refused rather than parsed as csv. The two .xls files
        // start like a zip and an OLE file and then break off.
        QTest::newRow("text named xlsx")
            << "d.xlsx" << XlsxParts() << QByteArray("日期,备注\n") << "%1 不是 xlsx、xls 或 csv 文件";
        QTest::newRow("truncated zip")
            << "e.xls" << XlsxParts() << QByteArray("PK\x03\x04garbage") << "无法打开文件 %1";
        QTest::newRow("truncated ole")
            << "f.xls" << XlsxParts() << QByteArray("\xD0\xCF\x11\xE0garbage") << "无法打开文件 %1";
    }

    void refusesDamagedFiles()
    {
        QFETCH(QString, fileName);
        QFETCH(XlsxParts, parts);
        QFETCH(QByteArray, plainBytes);
        QFETCH(QString, errorStart);
        QTemporaryDir dir;
        const QString path = dir.filePath(fileName);
        // Rows with no parts write plainBytes straight to disk; the others are zipped as packages.
        if (parts.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(plainBytes);
        } else {
            QVERIFY(writeZip(path, parts));
        }
        // Pre-filled with one row so the test proves a failed read clears what was there.
        QList<SheetRow> rows{row({1.0})};
        QString error;
        QVERIFY(!SpreadsheetReader::read(path, &rows, &error));
        // errorStart holds %1 for the path. startsWith allows detail to follow the fixed start.
        QVERIFY2(error.startsWith(errorStart.arg(path)), qPrintable(error));
        QVERIFY(rows.isEmpty());
    }

    void missingFileIsAnError()
    {
        QList<SheetRow> rows;
        QString error;
        QVERIFY(!SpreadsheetReader::read(QStringLiteral("/nonexistent/家庭.xlsx"), &rows, &error));
        QVERIFY2(error.startsWith(QStringLiteral("无法打开文件 /nonexistent/家庭.xlsx")), qPrintable(error));
    }

    void readsXlsWrittenByXlwt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.xls"));
        QProcess python;
        // XLS_FIXTURE_SCRIPT writes the workbook at path. A nonzero exit fails the test and shows
        // the script's stderr.
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLS_FIXTURE_SCRIPT), path});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<SheetRow> expected{
            row({QStringLiteral("日期"), QStringLiteral("人员"), QStringLiteral("单价"),
                 QStringLiteral("数量")}),
            row({QDate(2024, 3, 15), QStringLiteral("老王 \"阿三\" 5%"), 12.5, 3.0}), row({}),
            row({QVariant(), QStringLiteral("末行"), QVariant(), QVariant(),
                 QDateTime(QDate(2024, 3, 15), QTime(8, 30))})};
        QCOMPARE(rows, expected);

        // The second sheet of the same file holds a single cell, and a third sheet does not exist.
        QVERIFY2(SpreadsheetReader::read(path, 1, &rows, &error), qPrintable(error));
        QCOMPARE(rows, QList<SheetRow>{row({QStringLiteral("二")})});
        QVERIFY(!SpreadsheetReader::read(path, 2, &rows, &error));
        QCOMPARE(error, QStringLiteral("%1 中没有第 3 个工作表").arg(path));
    }

    // A workbook that crashes the .xls library (found by fuzzing; it ended the program when the
    // library ran in its process): read in a child process, it is refused with a word.
    void xlsThatCrashesTheLibraryIsRefused_data()
    {
        QTest::addColumn<int>("sheet");
        QTest::newRow("first sheet") << 0;
        QTest::newRow("second sheet") << 1;
    }

    // The error text is fixed and the stale row is cleared. A second, sound workbook must still
    // read afterwards with its three rows.
    void xlsThatCrashesTheLibraryIsRefused()
    {
        QFETCH(int, sheet);
        const QString path = QStringLiteral(FUZZ_CORPUS "/xls/freexl-segfault-75db430.xls");
        QList<SheetRow> rows{row({QStringLiteral("old")})};
        QString error;
        QVERIFY(!SpreadsheetReader::read(path, sheet, &rows, &error));
        QCOMPARE(error, QStringLiteral("无法打开文件 %1：xls 工作簿已损坏，无法读取").arg(path));
        QVERIFY(rows.isEmpty());
        // The program goes on reading other workbooks.
        QVERIFY2(SpreadsheetReader::read(QStringLiteral(FUZZ_CORPUS "/xls/ledger.xls"), &rows, &error),
                 qPrintable(error));
        QCOMPARE(rows.size(), 3);
    }

    // The text column is what the error should show for a refused serial; it stays empty where the
    // read succeeds.
    void xlsDates_data()
    {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QVariant>("expected");
        QTest::addColumn<QString>("text");
        QTest::newRow("a date") << "45366" << QVariant(QDate(2024, 3, 15)) << "";
        // The 1900 date system counts a 29 February 1900 that never was.
        QTest::newRow("a day that never was") << "60" << QVariant() << "1900-02-29";
    }

    // A date cell that is no calendar date is an error naming the cell, not an empty or invalid value.
    void xlsDates()
    {
        QFETCH(QString, serial);
        QFETCH(QVariant, expected);
        QFETCH(QString, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("日期.xls"));
        QProcess python;
        // XLS_DATE_SCRIPT writes the given serial into the first cell as a date.
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLS_DATE_SCRIPT), path, serial});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        QList<SheetRow> rows;
        QString error;
        const bool read = SpreadsheetReader::read(path, &rows, &error);
        if (expected.isValid()) {
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(rows, QList<SheetRow>{row({expected})});
        } else {
            QVERIFY(!read);
            // The error names row 1, column 1 and the impossible day.
            QCOMPARE(error, QStringLiteral("%1 第 1 行第 1 列的日期无效：%2").arg(path, text));
            QVERIFY(rows.isEmpty());
        }
    }

    void readsCsvInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The text mixes CRLF and bare LF line ends. It has a quoted field with a comma and
        // doubled quotes, a blank line, a quoted field spanning two lines, and empty trailing
        // fields.
        const QString text = QStringLiteral(
            "日期,备注,金额\r\n2024/3/15,\"买菜, \"\"鲜\"\" 10%\",12.5\r\n\r\n,\"两\n行\",\n末,,");
        QTest::newRow("utf-8") << text.toUtf8();
        // UTF-8 with and without a byte order mark, plus GBK, must all yield the same rows.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QStringEncoder gbk("GBK");
        // Fails the data setup if this Qt build has no GBK codec.
        QVERIFY(gbk.isValid());
        QTest::newRow("gbk") << QByteArray(gbk.encode(text));
    }

    void readsCsvInEitherEncoding()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        // Csv values stay text, so "2024/3/15" and "12.5" are not turned into a date or a number.
        // Doubled quotes collapse to one. The blank line is an empty row. A leading empty field is
        // an invalid QVariant, and trailing empty fields are dropped, leaving "末,," as one cell.
        const QList<SheetRow> expected{
            row({QStringLiteral("日期"), QStringLiteral("备注"), QStringLiteral("金额")}),
            row({QStringLiteral("2024/3/15"), QStringLiteral("买菜, \"鲜\" 10%"), QStringLiteral("12.5")}),
            row({}), row({QVariant(), QStringLiteral("两\n行")}), row({QStringLiteral("末")})};
        QCOMPARE(rows, expected);
    }

    // One cell at the last column (XFD) on each of many rows, under a dimension that claims the
    // whole sheet: the rows keep only that cell, not the empty width before it.
    void keepsFarRightCellsSparse()
    {
        constexpr int RowCount = 6000;
        // Row 1 also has A1 = 0, so it alone holds two cells.
        QByteArray rows = "<row r=\"1\"><c r=\"A1\"><v>0</v></c><c r=\"XFD1\"><v>1</v></c></row>";
        for (int r = 2; r <= RowCount; ++r)
            rows += QStringLiteral("<row r=\"%1\"><c r=\"XFD%1\"><v>%1</v></c></row>").arg(r).toUtf8();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.xlsx"));
        QVERIFY(writeZip(path, xlsxWithSheetData(rows)));
        // The xlsx stays under 60 KiB.
        QVERIFY(QFileInfo(path).size() < 60 * 1024);

        QList<SheetRow> read;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &read, &error), qPrintable(error));
        QCOMPARE(read.size(), RowCount);
        QCOMPARE(read.first().value(0), QVariant(0.0));
        QCOMPARE(read.first().cellCount(), 2);
        // Samples every 997th row from index 1. Index r holds sheet row r + 1, so its last-column
        // value is r + 1. cellCount counts stored cells, while columnCount reaches 16384 from the
        // last index.
        for (int r = 1; r < RowCount; r += 997) {
            QCOMPARE(read.at(r).cellCount(), 1);
            QCOMPARE(read.at(r).columnCount(), 16384);
            QCOMPARE(read.at(r).value(16383), QVariant(double(r + 1)));
            QVERIFY(!read.at(r).value(0).isValid());
        }
    }

    // Cells written out of order and twice end up in column order, the later one kept.
    void ordersCellsGivenInAnyOrder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("order.xlsx"));
        // Row 2 is listed before row 1, and C2 appears with 3 and then 4. The result is sorted by
        // row and column and keeps 4.
        QVERIFY(
            writeZip(path, xlsxWithSheetData("<row r=\"2\"><c r=\"C2\"><v>3</v></c><c r=\"A2\"><v>1</v></c>"
                                             "<c r=\"C2\"><v>4</v></c></row><row r=\"1\"><c r=\"B1\">"
                                             "<v>2</v></c></row>")));
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        QCOMPARE(rows, (QList<SheetRow>{row({QVariant(), 2.0}), row({1.0, QVariant(), 4.0})}));
    }

    void dateSerials_data()
    {
        QTest::addColumn<QByteArray>("serial");
        QTest::addColumn<int>("style");
        QTest::addColumn<QVariant>("expected");
        const QVariant refused;
        // 2958465 is 31 December 9999, the last day that can be shown. One more day, a fraction
        // that rounds past midnight of that day, a negative serial and huge values are all
        // refused. 9.3e18 is beyond the largest 64-bit integer (about 9.22e18).
        QTest::newRow("last day") << QByteArray("2958465") << 1 << QVariant(QDate(9999, 12, 31));
        QTest::newRow("last moment") << QByteArray("2958465.5") << 3
                                     << QVariant(QDateTime(QDate(9999, 12, 31), QTime(12, 0)));
        QTest::newRow("first day") << QByteArray("1") << 1 << QVariant(QDate(1900, 1, 1));
        QTest::newRow("day after the last") << QByteArray("2958466") << 1 << refused;
        QTest::newRow("rounds past the last") << QByteArray("2958465.999999995") << 3 << refused;
        QTest::newRow("negative") << QByteArray("-1") << 1 << refused;
        QTest::newRow("huge") << QByteArray("1e300") << 2 << refused;
        QTest::newRow("huge time") << QByteArray("1e300") << 4 << refused;
        QTest::newRow("beyond an integer") << QByteArray("9.3e18") << 1 << refused;
    }

    // A date serial no date of the years up to 9999 can show is an error, not a guess.
    void dateSerials()
    {
        QFETCH(QByteArray, serial);
        QFETCH(int, style);
        QFETCH(QVariant, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("dates.xlsx"));
        // The cell sits at B1, with s naming the style whose format decides between date and
        // date-time.
        QVERIFY(writeZip(path, xlsxWithSheetData("<row r=\"1\"><c r=\"B1\" s=\"" + QByteArray::number(style) +
                                                 "\"><v>" + serial + "</v></c></row>")));
        QList<SheetRow> rows;
        QString error;
        const bool read = SpreadsheetReader::read(path, &rows, &error);
        if (expected.isValid()) {
            QVERIFY2(read, qPrintable(error));
            QCOMPARE(rows, QList<SheetRow>{row({QVariant(), expected})});
        } else {
            QVERIFY(!read);
            // The error names the sheet part, the cell and the serial exactly as written in the
            // file.
            QCOMPARE(error, QStringLiteral("%1 已损坏（xl/worksheets/sheet2.xml）：单元格 B1 的日期序号 %2 "
                                           "超出可表示的范围")
                                .arg(path, QString::fromLatin1(serial)));
            QVERIFY(rows.isEmpty());
        }
    }

    void refusesNumbersThatAreNone()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("nan.xlsx"));
        // The text "nan" would parse as a floating-point NaN; it is refused as a number and the
        // error names cell D3.
        QVERIFY(writeZip(path, xlsxWithSheetData("<row r=\"3\"><c r=\"D3\"><v>nan</v></c></row>")));
        QList<SheetRow> rows;
        QString error;
        QVERIFY(!SpreadsheetReader::read(path, &rows, &error));
        QCOMPARE(
            error,
            QStringLiteral("%1 已损坏（xl/worksheets/sheet2.xml）：单元格 D3 的数值 nan 无效").arg(path));
    }

    void refusesWhatIsTooLarge_data()
    {
        QTest::addColumn<XlsxParts>("parts");
        QTest::addColumn<QString>("declaredPart");
        QByteArray cells;
        // Rows of 16,384 cells without references, one row more than the cell bound allows.
        QByteArray fullRow = "<row>";
        for (int c = 0; c < 16384; ++c)
            fullRow += "<c><v>1</v></c>";
        fullRow += "</row>";
        QByteArray sheet;
        // r runs from 0 to 128 inclusive, giving 129 full rows, or 2,113,536 cells against a bound
        // of 2,097,152.
        for (int r = 0; r <= 2097152 / 16384; ++r)
            sheet += fullRow;
        QTest::newRow("cells beyond the bound") << xlsxWithSheetData(sheet) << QString();

        XlsxParts strings = xlsxFixtureParts(false);
        QByteArray table = "<sst>";
        table.reserve(2097153 * 12 + 20);
        // 2,097,153 empty strings, one past the same bound; they replace part 3 of the fixture.
        for (int i = 0; i <= 2097152; ++i)
            table += "<si><t/></si>";
        strings[3].second = table + "</sst>";
        QTest::newRow("shared strings beyond the bound") << strings << QString();

        // These two keep valid content; the test then patches the named entry to declare 200 MiB
        // uncompressed, which alone must be refused.
        QTest::newRow("sheet declared larger than the bound")
            << xlsxFixtureParts(false) << QStringLiteral("xl/worksheets/sheet2.xml");
        QTest::newRow("workbook declared larger than the bound")
            << xlsxFixtureParts(false) << QStringLiteral("xl/workbook.xml");
    }

    void refusesWhatIsTooLarge()
    {
        QFETCH(XlsxParts, parts);
        QFETCH(QString, declaredPart);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("large.xlsx"));
        QVERIFY(writeZip(path, parts));
        // An empty declaredPart leaves the archive as written.
        if (!declaredPart.isEmpty())
            QVERIFY(declareZipEntrySize(path, declaredPart, 200u * 1024 * 1024));
        QList<SheetRow> rows;
        QString error;
        QVERIFY(!SpreadsheetReader::read(path, &rows, &error));
        QCOMPARE(error, QStringLiteral("%1 文件过大或已损坏").arg(path));
        QVERIFY(rows.isEmpty());
    }

    // The inflated bytes are counted, whatever size the archive declares.
    void zipEntryStopsAtItsLimit_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<quint32>("declared");
        QTest::addColumn<bool>("tooLarge");
        // With a 1000-byte limit, exactly 1000 bytes pass whole. Any 5000-byte entry is stopped,
        // even when its header claims only 10 bytes.
        QTest::newRow("exactly the limit") << 1000 << quint32(1000) << false;
        QTest::newRow("beyond, declared honestly") << 5000 << quint32(5000) << true;
        QTest::newRow("beyond, declared small") << 5000 << quint32(10) << true;
    }

    void zipEntryStopsAtItsLimit()
    {
        QFETCH(int, length);
        QFETCH(quint32, declared);
        QFETCH(bool, tooLarge);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("entry.zip"));
        QVERIFY(writeZip(path, {{QStringLiteral("part.xml"), QByteArray(length, 'a')}}));
        QVERIFY(declareZipEntrySize(path, QStringLiteral("part.xml"), declared));
        // Opens the archive read-only with libzip; zip_discard below closes it without writing
        // anything back.
        zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, nullptr);
        QVERIFY(archive);
        QByteArray read;
        bool stopped = false;
        {
            // The block destroys the device before the archive it reads from is discarded.
            ZipEntryDevice device(archive, QStringLiteral("part.xml"), 1000);
            QVERIFY(device.isOpen());
            read = device.readAll();
            stopped = device.tooLarge();
        }
        zip_discard(archive);
        QCOMPARE(stopped, tooLarge);
        // However the entry is declared, no more than the limit is ever returned.
        QVERIFY(read.size() <= 1000);
        if (!tooLarge)
            QCOMPARE(read, QByteArray(length, 'a'));
    }

    void csvWithinTheBounds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("accepted");
        // 16,383 commas put "x" at column index 16383, the last one; one more comma pushes it past
        // the last column. The third row pads a tiny file to one byte over 128 MiB.
        QTest::newRow("last column") << QByteArray(16383, ',') + "x\n" << qint64(0) << true;
        QTest::newRow("beyond the last column") << QByteArray(16384, ',') + "x\n" << qint64(0) << false;
        QTest::newRow("file beyond the bound")
            << QByteArray("a,b\n") << qint64(128 * 1024 * 1024 + 1) << false;
    }

    void csvWithinTheBounds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, size);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("wide.csv"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // resize pads the file with zero bytes, so only its size trips the bound.
        if (size > 0)
            QVERIFY(file.resize(size));
        file.close();
        QList<SheetRow> rows;
        QString error;
        QCOMPARE(SpreadsheetReader::read(path, &rows, &error), accepted);
        if (accepted) {
            QCOMPARE(rows.size(), 1);
            // The empty fields before "x" are not stored, so the row holds one cell.
            QCOMPARE(rows.first().cellCount(), 1);
            QCOMPARE(rows.first().value(16383), QVariant(QStringLiteral("x")));
        } else {
            QCOMPARE(error, QStringLiteral("%1 文件过大或已损坏").arg(path));
            QVERIFY(rows.isEmpty());
        }
    }
};

// QTEST_GUILESS_MAIN creates no QApplication.
QTEST_GUILESS_MAIN(SpreadsheetReaderTest)
#include "tst_spreadsheet_reader.moc"
