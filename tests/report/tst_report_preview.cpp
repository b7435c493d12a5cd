/*
 * Drives ReportPreview, the pane that shows a prepared Report through a QPrintPreviewWidget. It
 * checks that the pane tracks later re-preparations of the report, that zoom and page keys act on
 * the view, and how exporting talks to the user through a Prompt. ScriptedPrompt stands in for
 * dialogs: queued file names and answers are handed out in order, and the shown messages and
 * proposed paths are recorded for the checks. Each test builds a DailyReport, loads the template,
 * prepares the report and only then calls setReport or shows the pane.
 */
#include "SampleTemplates.h"
#include "ScriptedPrompt.h"
#include "TemplateDir.h"
#include "data/report/Report.h"
#include "data/report/ReportPreview.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QAction>
#include <QDir>
#include <QGraphicsView>
#include <QPrintPreviewWidget>
#include <QTest>

namespace {

// The daily sample template in a scratch folder, a report for it and the pane that shows it.
struct DailyReport
{
    bool load() { return report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())); }

    // Members are built in declaration order and destroyed in reverse. The preview, which takes
    // the prompt in its constructor, is therefore built after the prompt and report and destroyed
    // before them.
    TemplateDir dir;
    ScriptedPrompt prompt;
    Report report;
    ReportPreview preview{prompt};
};

} // namespace

// The embedded report pane: it follows the report, zooms, and exports through the prompt.
class ReportPreviewTest : public QObject
{
    Q_OBJECT
private:
    // Returns an empty array when the file cannot be opened, so the following comparison fails
    // instead of reading garbage.
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Finds the pane's action by object name, as the toolbar buttons would trigger it.
    static void trigger(ReportPreview& preview, const QString& name)
    {
        QAction* action = preview.findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    }

private slots:
    void showsThePreparedSheetsAndFollowsTheReport()
    {
        DailyReport f;
        QVERIFY(f.load());
        ReportTable* rows = SampleTemplates::dailyRows(10, &f.report);
        f.report.setDataset(QStringLiteral("frxDBDataset4"), rows);
        f.report.prepare();

        f.preview.resize(800, 900);
        // The report is prepared before setReport, so the pane starts with the one sheet that 10
        // rows fill.
        f.preview.setReport(&f.report);
        f.preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.preview));
        QCOMPARE(f.preview.view()->pageCount(), 1);

        for (int day = 11; day <= 100; ++day)
            rows->appendRow({QString(), QStringLiteral("%1日").arg(day), 1.0, 2.0});
        f.report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2016年2月)日报表"));
        // Preparing again without another setReport call must refresh the pane: 100 rows now give
        // three sheets.
        f.report.prepare();
        QCOMPARE(f.preview.view()->pageCount(), 3);
        // The pane shows the new sheets, text and all, not an empty page.
        const QImage shown = f.preview.view()->grab().toImage();
        // Counts dark pixels (gray value below 100) in the grabbed view. More than 2000 shows that
        // sheet text was drawn, not a blank page.
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                ink += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        }
        QVERIFY2(ink > 2000, qPrintable(QString::number(ink)));
        // When the environment variable names a folder, a screenshot of the whole pane is saved
        // there. Nothing is saved otherwise.
        const QString snapshots = qEnvironmentVariable("FENWYX_REPORT_SNAPSHOTS");
        if (!snapshots.isEmpty())
            f.preview.grab().save(QDir(snapshots).filePath(QStringLiteral("preview.png")));

        // An empty dataset still prepares one sheet, and the pane follows it back down to one
        // page.
        rows->clear();
        f.report.prepare();
        QCOMPARE(f.preview.view()->pageCount(), 1);

        QVERIFY(f.prompt.shown().isEmpty());
    }

    void zoomButtonsZoom()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.prepare();
        f.preview.resize(600, 700);
        f.preview.setReport(&f.report);
        f.preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.preview));
        const qreal start = f.preview.view()->zoomFactor();
        // One step in followed by two steps out must end below the starting zoom, so the steps out
        // are at least as large as the step in.
        trigger(f.preview, QStringLiteral("zoomIn"));
        QVERIFY(f.preview.view()->zoomFactor() > start);
        trigger(f.preview, QStringLiteral("zoomOut"));
        trigger(f.preview, QStringLiteral("zoomOut"));
        QVERIFY(f.preview.view()->zoomFactor() < start);
        trigger(f.preview, QStringLiteral("fitPage"));
        QCOMPARE(f.preview.view()->zoomMode(), QPrintPreviewWidget::FitInView);
        trigger(f.preview, QStringLiteral("fitWidth"));
        QCOMPARE(f.preview.view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    }

    void keysZoomAndTurnPages()
    {
        DailyReport f;
        QVERIFY(f.load());
        ReportTable* rows = SampleTemplates::dailyRows(10, &f.report);
        for (int day = 11; day <= 100; ++day)
            rows->appendRow({QString(), QStringLiteral("%1日").arg(day), 1.0, 2.0});
        f.report.setDataset(QStringLiteral("frxDBDataset4"), rows);
        f.report.prepare();
        f.preview.resize(600, 700);
        f.preview.setReport(&f.report);
        f.preview.show();
        // Key clicks need an active window, so this waits for activation rather than mere
        // exposure.
        QVERIFY(QTest::qWaitForWindowActive(&f.preview));
        QPrintPreviewWidget* view = f.preview.view();
        QCOMPARE(view->pageCount(), 3);
        auto* sheets = view->findChild<QGraphicsView*>();
        sheets->setFocus();
        QCOMPARE(view->currentPage(), 1);
        QTest::keyClick(sheets, Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), 2);
        // The second PageDown from page 2 stays on page 3, the last page.
        QTest::keyClick(sheets, Qt::Key_PageDown);
        QTest::keyClick(sheets, Qt::Key_PageDown);
        QCOMPARE(view->currentPage(), 3);
        QTest::keyClick(sheets, Qt::Key_PageUp);
        QCOMPARE(view->currentPage(), 2);

        const qreal start = view->zoomFactor();
        QTest::keyClick(sheets, Qt::Key_Plus, Qt::ControlModifier);
        const qreal larger = view->zoomFactor();
        QVERIFY(larger > start);
        // Ctrl+= zooms in like Ctrl++. Three Ctrl+- after two zoom-ins must land below the start.
        QTest::keyClick(sheets, Qt::Key_Equal, Qt::ControlModifier);
        QVERIFY(view->zoomFactor() > larger);
        QTest::keyClick(sheets, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(sheets, Qt::Key_Minus, Qt::ControlModifier);
        QTest::keyClick(sheets, Qt::Key_Minus, Qt::ControlModifier);
        QVERIFY(view->zoomFactor() < start);
    }

    void exportWritesTheChosenFile()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.setDataset(QStringLiteral("frxDBDataset4"), SampleTemplates::dailyRows(2, &f.report));
        f.report.setText(QStringLiteral("memo13"), QStringLiteral("月报"));
        f.report.prepare();
        f.preview.setReport(&f.report);

        // The suffix is added when the name has none.
        f.prompt.queueFile(f.dir.path(QStringLiteral("月报")));
        QVERIFY(f.preview.exportSpreadsheet(f.dir.path(QStringLiteral("proposed.xlsx"))));
        QCOMPARE(f.prompt.lastProposedPath(), f.dir.path(QStringLiteral("proposed.xlsx")));
        QVERIFY(f.prompt.shown().isEmpty());
        QList<SheetRow> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(f.dir.path(QStringLiteral("月报.xlsx")), &rows, &error),
                 qPrintable(error));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(2), SheetRow({"1日", 1.0, 100.0, 99.0}));
    }

    void exportAsksBeforeReplacing()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.prepare();
        f.preview.setReport(&f.report);
        const QString path = f.dir.write(QStringLiteral("已有.xlsx"), QStringLiteral("keep me"));
        const QString question =
            QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path));

        f.prompt.queueFile(path);
        // Answering No returns false and leaves the existing bytes. Answering Yes writes a real
        // workbook, whose bytes start with the zip signature "PK".
        f.prompt.queueAnswer(Prompt::Answer::No);
        QVERIFY(!f.preview.exportSpreadsheet(path));
        QCOMPARE(f.prompt.texts(), QStringList{question});
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(contents(path), QByteArray("keep me"));

        f.prompt.clear();
        f.prompt.queueFile(path);
        f.prompt.queueAnswer(Prompt::Answer::Yes);
        QVERIFY(f.preview.exportSpreadsheet(path));
        QCOMPARE(f.prompt.texts(), QStringList{question});
        QVERIFY(contents(path).startsWith("PK"));
        QCOMPARE(f.prompt.unexpectedQuestions(), 0);
    }

    void cancelledFileDialogDoesNothing()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.prepare();
        f.preview.setReport(&f.report);
        // Nothing is queued on the prompt, so neither export gets a file. Both must return false
        // with no message shown and no file written.
        QVERIFY(!f.preview.exportSpreadsheet(f.dir.path(QStringLiteral("x.xlsx"))));
        QVERIFY(!f.preview.exportPdf(f.dir.path(QStringLiteral("x.pdf"))));
        QVERIFY(f.prompt.shown().isEmpty());
        QVERIFY(!QFile::exists(f.dir.path(QStringLiteral("x.xlsx"))));
    }

    void failuresAreReported()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.prepare();
        f.preview.setReport(&f.report);

        // An empty proposed path is accepted. The chosen file lies in a missing folder, so exactly
        // one Error message appears, prefixed "导出失败：".
        f.prompt.queueFile(f.dir.path(QStringLiteral("gone/x.xlsx")));
        QVERIFY(!f.preview.exportSpreadsheet(QString()));
        QCOMPARE(f.prompt.shown().size(), 1);
        QCOMPARE(f.prompt.shown().first().icon, Prompt::Icon::Error);
        QVERIFY2(f.prompt.lastText().startsWith(QStringLiteral("导出失败：")),
                 qPrintable(f.prompt.lastText()));

        f.prompt.clear();
        const QString pdf = f.dir.path(QStringLiteral("gone/x.pdf"));
        f.prompt.queueFile(pdf);
        QVERIFY(!f.preview.exportPdf(QString()));
        // The PDF failure message is that prefix followed by the same error text that
        // Report::exportPdf returns for an unwritable path.
        QCOMPARE(f.prompt.texts(),
                 QStringList{QStringLiteral("导出失败：无法写入文件 %1").arg(QDir::toNativeSeparators(pdf))});
    }

    void pdfButtonProposesTheTitle()
    {
        DailyReport f;
        QVERIFY(f.load());
        f.report.setText(QStringLiteral("memo13"), QStringLiteral("家庭/生意(2015年)年报表"));
        f.report.prepare();
        f.preview.setReport(&f.report);
        f.prompt.queueFile(f.dir.path(QStringLiteral("年报表.pdf")));
        trigger(f.preview, QStringLiteral("exportPdf"));
        // The proposed PDF name is the report title with "/" replaced by "_", placed in the home
        // folder. The file actually written is the queued one and starts with "%PDF".
        QCOMPARE(f.prompt.lastProposedPath(),
                 QDir::home().filePath(QStringLiteral("家庭_生意(2015年)年报表.pdf")));
        QVERIFY(contents(f.dir.path(QStringLiteral("年报表.pdf"))).startsWith("%PDF"));
    }

    // This report never loads a template. Exporting and printing must both refuse without a
    // message, and no file dialog may open, so no path is proposed.
    void nothingToExportWithoutATemplate()
    {
        ScriptedPrompt prompt;
        Report report;
        ReportPreview preview(prompt);
        preview.setReport(&report);
        report.prepare();
        QVERIFY(!preview.exportSpreadsheet(QStringLiteral("x.xlsx")));
        QVERIFY(!preview.print());
        QVERIFY(prompt.shown().isEmpty());
        QCOMPARE(prompt.lastProposedPath(), QString());
    }
};

QTEST_MAIN(ReportPreviewTest)
#include "tst_report_preview.moc"
