/*
 * Checks what a prepared report sends out: PDF files, pages sent to a printer and spreadsheet
 * exports. Each test writes into a scratch folder and reads the result back. PDFs are read with
 * the external poppler tools pdfinfo and pdftotext. Spreadsheets are read with SpreadsheetReader.
 * prepareDaily loads the daily sample template, binds generated rows and a title, and prepares the
 * report, so every export below works on already laid-out sheets.
 */
#include "SampleTemplates.h"
#include "TemplateDir.h"
#include "data/report/Report.h"
#include "data/report/ReportSpreadsheetExport.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QDir>
#include <QPrinter>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

// What leaves the program: PDF files, printed pages and spreadsheets of a prepared report.
class ReportOutputTest : public QObject
{
    Q_OBJECT
private:
    // Waits at most 60 seconds and returns only standard output, so a tool that fails or is
    // missing yields an empty string rather than an error.
    static QString run(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.start(program, arguments);
        process.waitForFinished(60000);
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // Page count and text of a PDF, read with poppler's tools.
    static int pdfPages(const QString& path)
    {
        // Returns -1 when no "Pages:" line is found, for example on empty output, so a page-count
        // comparison fails instead of matching by accident.
        const QString info = run(QStringLiteral("pdfinfo"), {path});
        const QRegularExpressionMatch match =
            QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
        return match.hasMatch() ? match.captured(1).toInt() : -1;
    }

    // The text of one page without blanks: pdftotext drops the blanks between Chinese characters.
    static QString pdfText(const QString& path, int page)
    {
        return squeezed(run(QStringLiteral("pdftotext"),
                            {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                             QString::number(page), path, QStringLiteral("-")}));
    }

    // Removes every whitespace character, so expected strings are written without blanks: the
    // title set as "家庭(全部人员 2016年2月)日报表" is searched for as "家庭(全部人员2016年2月)日报表".
    static QString squeezed(QString text) { return text.remove(QRegularExpression(QStringLiteral("\\s"))); }

    // QVERIFY inside this void helper returns from the helper on failure. The dataset and the
    // title must be set before prepare() lays out the sheets.
    void prepareDaily(Report* report, const TemplateDir& dir, int rows)
    {
        QVERIFY(report->load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report->setDataset(QStringLiteral("frxDBDataset4"), SampleTemplates::dailyRows(rows, report));
        report->setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2016年2月)日报表"));
        report->prepare();
    }

private slots:
    // QSKIP here skips every test in the class, because each PDF check depends on both tools.
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("poppler-utils (pdfinfo, pdftotext) are needed to read the PDF files back");
    }

    // With 100 rows the report lays out three sheets. The first sheet ends at day 32, and the last
    // sheet carries the captions again, the total and "第3页共3页".
    void pdfHasEverySheetAndItsText()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 100);
        QCOMPARE(report.pageCount(), 3);
        const QString path = dir.path(QStringLiteral("日报表.pdf"));
        QString error;
        QVERIFY2(report.exportPdf(path, &error), qPrintable(error));
        QCOMPARE(pdfPages(path), 3);
        const QString first = pdfText(path, 1);
        QVERIFY2(first.contains(QStringLiteral("家庭(全部人员2016年2月)日报表")),
                 qPrintable(first.right(300)));
        QVERIFY2(first.contains(QStringLiteral("第1页共3页")), qPrintable(first.right(300)));
        QVERIFY(first.contains(QStringLiteral("32日")));
        QVERIFY(!first.contains(QStringLiteral("33日")));
        const QString last = pdfText(path, 3);
        QVERIFY(last.contains(QStringLiteral("日期")));
        QVERIFY(last.contains(QStringLiteral("￥10,000.00")));
        QVERIFY(last.contains(QStringLiteral("第3页共3页")));
    }

    // pdfinfo with -f 1 -l 2 prints one size line per page. The second page has width and height
    // swapped against the first, and the regexes accept fractional points and either 841 or 842.
    void pdfKeepsEachSheetsOrientation()
    {
        TemplateDir dir;
        Report report;
        QVERIFY(report.load(
            dir.write(QStringLiteral("two.fr3"),
                      QStringLiteral("<report><page/><page orientation=\"landscape\"/></report>"))));
        report.prepare();
        const QString path = dir.path(QStringLiteral("two.pdf"));
        QString error;
        QVERIFY(report.exportPdf(path, &error));
        const QString info =
            run(QStringLiteral("pdfinfo"),
                {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("2"), path});
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+1 size:\\s+595(\\.\\d+)? x 84[12]"))),
            qPrintable(info));
        QVERIFY2(
            info.contains(QRegularExpression(QStringLiteral("Page\\s+2 size:\\s+84[12](\\.\\d+)? x 595"))),
            qPrintable(info));
    }

    void pdfToAMissingFolderFails()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 3);
        const QString path = dir.path(QStringLiteral("no/such/folder/x.pdf"));
        QString error;
        // A PDF writer aimed at a missing folder makes QPainter::begin warn. The expected warning
        // keeps the test from failing on it.
        QTest::ignoreMessage(QtWarningMsg, "QPainter::begin(): Returned false");
        QVERIFY(!report.exportPdf(path, &error));
        QCOMPARE(error, QStringLiteral("无法写入文件 %1").arg(QDir::toNativeSeparators(path)));
        QVERIFY(!QFile::exists(path));
    }

    // The printer prints into a PDF file, so the result can be read back. Range 2–3 gives a
    // two-page file whose first page is report page 2, as its footer shows.
    void printerGetsTheChosenPages()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 100);
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.path(QStringLiteral("printed.pdf")));
        QPageRanges ranges;
        ranges.addRange(2, 3);
        printer.setPageRanges(ranges);
        QVERIFY(report.print(&printer));
        QCOMPARE(pdfPages(dir.path(QStringLiteral("printed.pdf"))), 2);
        QVERIFY(pdfText(dir.path(QStringLiteral("printed.pdf")), 1).contains(QStringLiteral("第2页共3页")));
    }

    // 40 rows fit on two sheets, but the spreadsheet is one continuous table. That gives 1 title +
    // 1 caption row + 40 data rows + 1 total = 43 rows. Row i holds expense i, income 100 and
    // balance 100 − i. So the totals are 1+…+40 = 820, 40×100 = 4000 and 4000 − 820 = 3180.
    void spreadsheetReadsLikeThePaper()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 40);
        QCOMPARE(report.pageCount(), 2);
        const QString path = dir.path(QStringLiteral("日报表.xlsx"));
        QString error;
        QVERIFY2(ReportSpreadsheetExport::write(report.preparedReport(), path, &error), qPrintable(error));
        QList<SheetRow> rows;
        QVERIFY2(SpreadsheetReader::read(path, &rows, &error), qPrintable(error));
        // Title, captions once, 40 rows, totals: no page footers, no repeated captions.
        QCOMPARE(rows.size(), 43);
        QCOMPARE(rows.at(0), SheetRow{QStringLiteral("家庭(全部人员 2016年2月)日报表")});
        QCOMPARE(rows.at(1), SheetRow({"日期", "支出（元）", "收入（元）", "结余（元）"}));
        QCOMPARE(rows.at(2), SheetRow({"1日", 1.0, 100.0, 99.0}));
        QCOMPARE(rows.at(41), SheetRow({"40日", 40.0, 100.0, 60.0}));
        QCOMPARE(rows.at(42), SheetRow({"合计", 820.0, 4000.0, 3180.0}));
        // The export writes to a ".part" file first, and none may be left behind after success.
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void stoppedExportLeavesTheOldFile()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 100);
        const QString path = dir.write(QStringLiteral("old.xlsx"), QStringLiteral("old"));
        QString error;
        // The callback answers true while done < 2 on a three-sheet report. The count of exactly
        // two calls holds only if the first call reports done as 1 and the second call, with done
        // 2, stops the export.
        int calls = 0;
        QVERIFY(
            !ReportSpreadsheetExport::write(report.preparedReport(), path, &error, [&](int done, int total) {
                ++calls;
                return done < 2 && total == 3;
            }));
        QCOMPARE(calls, 2);
        // A stop requested by the callback is not an error, so no message is set, and the existing
        // file keeps its old bytes.
        QVERIFY(error.isEmpty());
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
    }

    void spreadsheetToAMissingFolderFails()
    {
        TemplateDir dir;
        Report report;
        prepareDaily(&report, dir, 3);
        QString error;
        QVERIFY(!ReportSpreadsheetExport::write(report.preparedReport(),
                                                dir.path(QStringLiteral("none/x.xlsx")), &error));
        QVERIFY(!error.isEmpty());
    }
};

QTEST_MAIN(ReportOutputTest)
#include "tst_report_output.moc"
