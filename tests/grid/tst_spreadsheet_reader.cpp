#include "XlsxFixture.h"
#include "data/spreadsheet/SpreadsheetReader.h"
#include "data/spreadsheet/SpreadsheetWriter.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

namespace {

QVariantList row(std::initializer_list<QVariant> cells)
{
    return QVariantList(cells);
}

} // namespace

class SpreadsheetReaderTest : public QObject
{
    Q_OBJECT
private slots:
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
            QVERIFY(writer.close());
        }
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<QVariantList> expected{
            row({QStringLiteral("日期"), QStringLiteral("备注"), QStringLiteral("总价（元）"),
                 QStringLiteral("数量")}),
            row({QDate(2024, 3, 15), QStringLiteral("它说\"100%\" & <ok>"), 1234.5, 2.5}), row({}),
            row({QDate(1900, 2, 28), QVariant(), QVariant(), -0.1})};
        QCOMPARE(rows, expected);
        QCOMPARE(rows.at(1).at(2).typeId(), QMetaType::Double);
    }

    void readsPartsAsOtherWritersLayThemOut_data()
    {
        QTest::addColumn<bool>("date1904");
        QTest::addColumn<QDate>("serialDate");
        QTest::newRow("1900 system") << false << QDate(2024, 3, 15);
        QTest::newRow("1904 system") << true << QDate(2028, 3, 16);
    }

    void readsPartsAsOtherWritersLayThemOut()
    {
        QFETCH(bool, date1904);
        QFETCH(QDate, serialDate);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(writeZip(path, xlsxFixtureParts(date1904)));
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<QVariantList> expected{
            row({QStringLiteral("日期"), QVariant(), QStringLiteral("内联")}),
            row({serialDate, QStringLiteral("买 \"菜\" 10%"), serialDate}), row({}),
            row({QDateTime(serialDate, QTime(18, 0)), QTime(12, 0), 1.25, 0.125, -3.0}),
            row({QStringLiteral("日期x"), 1.0, QStringLiteral("#DIV/0!"), QDate(2024, 3, 15), 1500.0})};
        QCOMPARE(rows, expected);
    }

    void readsALaterSheetByIndex()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("other.xlsx"));
        QVERIFY(writeZip(path, xlsxFixtureParts(false)));
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, 1, &rows, &error), qPrintable(error));
        QCOMPARE(rows, QList<QVariantList>{row({QVariant(), 7.0})});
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

        XlsxParts noWorkbook{{QStringLiteral("_rels/.rels"), xlsxPackageRelationships()}};
        QTest::newRow("zip without workbook")
            << "a.xlsx" << noWorkbook << QByteArray() << "%1 不是有效的 xlsx 文件";

        XlsxParts badXml = xlsxFixtureParts(false);
        badXml[5].second = "<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>";
        QTest::newRow("broken sheet xml")
            << "b.xlsx" << badXml << QByteArray() << "%1 已损坏（xl/worksheets/sheet2.xml）";

        XlsxParts hugeReference = xlsxFixtureParts(false);
        hugeReference[5].second =
            "<worksheet><sheetData><row><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>";
        QTest::newRow("reference beyond the sheet")
            << "c.xlsx" << hugeReference << QByteArray() << "%1 已损坏（xl/worksheets/sheet2.xml）";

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
        if (parts.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(plainBytes);
        } else {
            QVERIFY(writeZip(path, parts));
        }
        QList<QVariantList> rows{row({1.0})};
        QString error;
        QVERIFY(!SpreadsheetReader::read(path, &rows, &error));
        QVERIFY2(error.startsWith(errorStart.arg(path)), qPrintable(error));
        QVERIFY(rows.isEmpty());
    }

    void missingFileIsAnError()
    {
        QList<QVariantList> rows;
        QString error;
        QVERIFY(!SpreadsheetReader::read(QStringLiteral("/nonexistent/家庭.xlsx"), &rows, &error));
        QVERIFY2(error.startsWith(QStringLiteral("无法打开文件 /nonexistent/家庭.xlsx")), qPrintable(error));
    }

    void readsXlsWrittenByXlwt()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("导入.xls"));
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(XLS_FIXTURE_SCRIPT), path});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());

        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<QVariantList> expected{
            row({QStringLiteral("日期"), QStringLiteral("人员"), QStringLiteral("单价"),
                 QStringLiteral("数量")}),
            row({QDate(2024, 3, 15), QStringLiteral("老王 \"阿三\" 5%"), 12.5, 3.0}), row({}),
            row({QVariant(), QStringLiteral("末行"), QVariant(), QVariant(),
                 QDateTime(QDate(2024, 3, 15), QTime(8, 30))})};
        QCOMPARE(rows, expected);

        QVERIFY2(SpreadsheetReader::read(path, 1, &rows, &error), qPrintable(error));
        QCOMPARE(rows, QList<QVariantList>{row({QStringLiteral("二")})});
        QVERIFY(!SpreadsheetReader::read(path, 2, &rows, &error));
        QCOMPARE(error, QStringLiteral("%1 中没有第 3 个工作表").arg(path));
    }

    void readsCsvInEitherEncoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        const QString text = QStringLiteral(
            "日期,备注,金额\r\n2024/3/15,\"买菜, \"\"鲜\"\" 10%\",12.5\r\n\r\n,\"两\n行\",\n末,,");
        QTest::newRow("utf-8") << text.toUtf8();
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
        QStringEncoder gbk("GBK");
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
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        const QList<QVariantList> expected{
            row({QStringLiteral("日期"), QStringLiteral("备注"), QStringLiteral("金额")}),
            row({QStringLiteral("2024/3/15"), QStringLiteral("买菜, \"鲜\" 10%"), QStringLiteral("12.5")}),
            row({}), row({QVariant(), QStringLiteral("两\n行")}), row({QStringLiteral("末")})};
        QCOMPARE(rows, expected);
    }
};

QTEST_GUILESS_MAIN(SpreadsheetReaderTest)
#include "tst_spreadsheet_reader.moc"
