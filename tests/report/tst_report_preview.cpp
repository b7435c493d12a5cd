#include "SampleTemplates.h"
#include "ScriptedPrompt.h"
#include "TemplateDir.h"
#include "data/report/Report.h"
#include "data/report/ReportPreview.h"
#include "data/spreadsheet/SpreadsheetReader.h"

#include <QAction>
#include <QDir>
#include <QPrintPreviewWidget>
#include <QTest>

// The embedded report pane: it follows the report, zooms, and exports through the prompt.
class ReportPreviewTest : public QObject
{
    Q_OBJECT
private:
    static QByteArray contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void trigger(ReportPreview& preview, const QString& name)
    {
        QAction* action = preview.findChild<QAction*>(name);
        QVERIFY2(action, qPrintable(name));
        action->trigger();
    }

private slots:
    void showsThePreparedSheetsAndFollowsTheReport()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        ReportTable* rows = SampleTemplates::dailyRows(10, &report);
        report.setDataset(QStringLiteral("frxDBDataset4"), rows);
        report.prepare();

        ReportPreview preview(prompt);
        preview.resize(800, 900);
        preview.setReport(&report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        QCOMPARE(preview.view()->pageCount(), 1);

        for (int day = 11; day <= 100; ++day)
            rows->appendRow({QString(), QStringLiteral("%1日").arg(day), 1.0, 2.0});
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭(全部人员 2016年2月)日报表"));
        report.prepare();
        QCOMPARE(preview.view()->pageCount(), 3);
        // The pane shows the new sheets, text and all, not an empty page.
        const QImage shown = preview.view()->grab().toImage();
        int ink = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x)
                ink += qGray(shown.pixel(x, y)) < 100 ? 1 : 0;
        }
        QVERIFY2(ink > 2000, qPrintable(QString::number(ink)));
        const QString snapshots = qEnvironmentVariable("FENWYX_REPORT_SNAPSHOTS");
        if (!snapshots.isEmpty())
            preview.grab().save(QDir(snapshots).filePath(QStringLiteral("preview.png")));

        rows->clear();
        report.prepare();
        QCOMPARE(preview.view()->pageCount(), 1);

        QVERIFY(prompt.shown().isEmpty());
    }

    void zoomButtonsZoom()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.prepare();
        ReportPreview preview(prompt);
        preview.resize(600, 700);
        preview.setReport(&report);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        const qreal start = preview.view()->zoomFactor();
        trigger(preview, QStringLiteral("zoomIn"));
        QVERIFY(preview.view()->zoomFactor() > start);
        trigger(preview, QStringLiteral("zoomOut"));
        trigger(preview, QStringLiteral("zoomOut"));
        QVERIFY(preview.view()->zoomFactor() < start);
        trigger(preview, QStringLiteral("fitPage"));
        QCOMPARE(preview.view()->zoomMode(), QPrintPreviewWidget::FitInView);
        trigger(preview, QStringLiteral("fitWidth"));
        QCOMPARE(preview.view()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    }

    void exportWritesTheChosenFile()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.setDataset(QStringLiteral("frxDBDataset4"), SampleTemplates::dailyRows(2, &report));
        report.setText(QStringLiteral("memo13"), QStringLiteral("月报"));
        report.prepare();
        ReportPreview preview(prompt);
        preview.setReport(&report);

        // The suffix is added when the name has none.
        prompt.queueFile(dir.path(QStringLiteral("月报")));
        QVERIFY(preview.exportSpreadsheet(dir.path(QStringLiteral("proposed.xlsx"))));
        QCOMPARE(prompt.lastProposedPath(), dir.path(QStringLiteral("proposed.xlsx")));
        QVERIFY(prompt.shown().isEmpty());
        QList<QVariantList> rows;
        QString error;
        QVERIFY2(SpreadsheetReader::read(dir.path(QStringLiteral("月报.xlsx")), &rows, &error),
                 qPrintable(error));
        QCOMPARE(rows.size(), 5);
        QCOMPARE(rows.at(2), QVariantList({"1日", 1.0, 100.0, 99.0}));
    }

    void exportAsksBeforeReplacing()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.prepare();
        ReportPreview preview(prompt);
        preview.setReport(&report);
        const QString path = dir.write(QStringLiteral("已有.xlsx"), QStringLiteral("keep me"));
        const QString question =
            QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path));

        prompt.queueFile(path);
        prompt.queueAnswer(Prompt::Answer::No);
        QVERIFY(!preview.exportSpreadsheet(path));
        QCOMPARE(prompt.texts(), QStringList{question});
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::Warning);
        QCOMPARE(contents(path), QByteArray("keep me"));

        prompt.clear();
        prompt.queueFile(path);
        prompt.queueAnswer(Prompt::Answer::Yes);
        QVERIFY(preview.exportSpreadsheet(path));
        QCOMPARE(prompt.texts(), QStringList{question});
        QVERIFY(contents(path).startsWith("PK"));
        QCOMPARE(prompt.unexpectedQuestions(), 0);
    }

    void cancelledFileDialogDoesNothing()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.prepare();
        ReportPreview preview(prompt);
        preview.setReport(&report);
        QVERIFY(!preview.exportSpreadsheet(dir.path(QStringLiteral("x.xlsx"))));
        QVERIFY(!preview.exportPdf(dir.path(QStringLiteral("x.pdf"))));
        QVERIFY(prompt.shown().isEmpty());
        QVERIFY(!QFile::exists(dir.path(QStringLiteral("x.xlsx"))));
    }

    void failuresAreReported()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.prepare();
        ReportPreview preview(prompt);
        preview.setReport(&report);

        prompt.queueFile(dir.path(QStringLiteral("gone/x.xlsx")));
        QVERIFY(!preview.exportSpreadsheet(QString()));
        QCOMPARE(prompt.shown().size(), 1);
        QCOMPARE(prompt.shown().first().icon, Prompt::Icon::Error);
        QVERIFY2(prompt.lastText().startsWith(QStringLiteral("导出失败：")), qPrintable(prompt.lastText()));

        prompt.clear();
        const QString pdf = dir.path(QStringLiteral("gone/x.pdf"));
        prompt.queueFile(pdf);
        QVERIFY(!preview.exportPdf(QString()));
        QCOMPARE(prompt.texts(),
                 QStringList{QStringLiteral("导出失败：无法写入文件 %1").arg(QDir::toNativeSeparators(pdf))});
    }

    void pdfButtonProposesTheTitle()
    {
        TemplateDir dir;
        ScriptedPrompt prompt;
        Report report;
        QVERIFY(report.load(dir.write(QStringLiteral("daily.fr3"), SampleTemplates::daily())));
        report.setText(QStringLiteral("memo13"), QStringLiteral("家庭/生意(2015年)年报表"));
        report.prepare();
        ReportPreview preview(prompt);
        preview.setReport(&report);
        prompt.queueFile(dir.path(QStringLiteral("年报表.pdf")));
        trigger(preview, QStringLiteral("exportPdf"));
        QCOMPARE(prompt.lastProposedPath(),
                 QDir::home().filePath(QStringLiteral("家庭_生意(2015年)年报表.pdf")));
        QVERIFY(contents(dir.path(QStringLiteral("年报表.pdf"))).startsWith("%PDF"));
    }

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
