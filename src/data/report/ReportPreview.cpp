/*
 * A widget that shows a report's prepared sheets in a print preview and offers printing and
 * export. The preview widget asks for sheets through paintRequested; paintSheets answers by
 * painting the prepared report onto the preview's screen-resolution printer. setReport points this
 * at a new report and asks for a fresh preview each time that report is prepared again. Printing,
 * PDF and spreadsheet export share hasSheets and chooseTarget, and report questions and failures
 * through the prompt.
 */
#include "data/report/ReportPreview.h"

#include "common/PreviewKeys.h"
#include "common/Prompt.h"
#include "data/report/Report.h"
#include "data/report/ReportPainter.h"
#include "data/report/ReportSpreadsheetExport.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreview::ReportPreview(Prompt& prompt, QWidget* parent)
    : QWidget(parent), m_prompt(prompt), m_printer(QPrinter::ScreenResolution)
{
    // At screen resolution the pane draws glyphs, not outlines, so Chinese fonts without a bold
    // face still show bold; printing and PDF use their own high-resolution devices.
    m_printer.setFullPage(true);
    m_view = new QPrintPreviewWidget(&m_printer, this);
    m_view->setObjectName(QStringLiteral("reportView"));
    // The view shows one sheet at a time, starting at the pane's width.
    m_view->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_view->setZoomMode(QPrintPreviewWidget::FitToWidth);
    connect(m_view, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::paintSheets);
    PreviewKeys::install(m_view, this);

    auto* tools = new QToolBar(this);
    tools->setObjectName(QStringLiteral("reportTools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Adds a text-only button with an object name and wires its trigger to the given callable.
    auto addAction = [&](const QString& name, const QString& text, auto slot) {
        QAction* action = tools->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    addAction(QStringLiteral("zoomIn"), QStringLiteral("放大"), [this] { m_view->zoomIn(); });
    addAction(QStringLiteral("zoomOut"), QStringLiteral("缩小"), [this] { m_view->zoomOut(); });
    addAction(QStringLiteral("fitWidth"), QStringLiteral("适合宽度"), [this] { m_view->fitToWidth(); });
    addAction(QStringLiteral("fitPage"), QStringLiteral("整页"), [this] { m_view->fitInView(); });
    tools->addSeparator();
    // The PDF button proposes a name taken from the report's title instead of a caller's path.
    addAction(QStringLiteral("exportPdf"), QStringLiteral("导出PDF"),
              [this] { exportPdf(proposedPdfPath()); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(m_view, 1);
}

void ReportPreview::setReport(Report* report)
{
    // The previous report's prepared signal is disconnected first, so only the current report
    // refreshes the view. A null report leaves no connection and the view repaints empty.
    disconnect(m_preparedConnection);
    m_report = report;
    if (report)
        m_preparedConnection =
            connect(report, &Report::prepared, m_view, &QPrintPreviewWidget::updatePreview);
    m_view->updatePreview();
}

void ReportPreview::paintSheets(QPrinter* printer)
{
    // Called by the preview widget with its own printer; without sheets nothing is painted.
    if (hasSheets())
        ReportPainter::paintAll(printer, m_report->preparedReport());
}

bool ReportPreview::hasSheets() const
{
    // m_report is a QPointer, so a report that has been deleted reads as null here.
    return m_report && m_report->pageCount() > 0;
}

bool ReportPreview::print()
{
    if (!hasSheets())
        return false;
    // Printing uses a separate high-resolution printer, not the preview's one. The dialog offers
    // page ranges from 1 to the sheet count, and the printing itself is left to the report.
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QFileInfo(m_report->fileName()).completeBaseName());
    QPrintDialog dialog(&printer, this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange);
    dialog.setMinMax(1, m_report->pageCount());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    if (!m_report->print(&printer)) {
        m_prompt.error(QStringLiteral("打印失败"));
        return false;
    }
    return true;
}

QString ReportPreview::chooseTarget(const QString& proposedPath, const QString& filter, const QString& suffix)
{
    // The suffix is forced: "a.txt" with suffix pdf becomes "a.txt.pdf", while "a.PDF" stays as it
    // is. Declining to overwrite returns empty, just like cancelling.
    QString path = m_prompt.saveFile(QStringLiteral("导出"), proposedPath, filter);
    if (path.isEmpty())
        return QString();
    if (QFileInfo(path).suffix().compare(suffix, Qt::CaseInsensitive) != 0)
        path += QLatin1Char('.') + suffix;
    if (QFileInfo::exists(path) &&
        !m_prompt.askYesNo(QStringLiteral("文件 %1 已存在，要覆盖吗？").arg(QDir::toNativeSeparators(path)),
                           Prompt::Icon::Warning))
        return QString();
    return path;
}

bool ReportPreview::exportSpreadsheet(const QString& proposedPath)
{
    if (!hasSheets())
        return false;
    const QString path =
        chooseTarget(proposedPath, QStringLiteral("excel文件 (*.xlsx)"), QStringLiteral("xlsx"));
    if (path.isEmpty())
        return false;
    const PreparedReport& prepared = m_report->preparedReport();
    // The dialog counts pages. The writer's callback sets it to the number of pages done and
    // returns false once Cancel is pressed, which stops the export. A cancelled export leaves
    // error empty, so no message is shown.
    QProgressDialog progress(QStringLiteral("正在导出报表……"), QStringLiteral("取消"), 0,
                             int(prepared.pages.size()), this);
    progress.setWindowTitle(QStringLiteral("导出"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QString error;
    const bool written = ReportSpreadsheetExport::write(prepared, path, &error, [&](int done, int) {
        progress.setValue(done);
        return !progress.wasCanceled();
    });
    progress.reset();
    if (!written && !error.isEmpty())
        m_prompt.error(QStringLiteral("导出失败：%1").arg(error));
    return written;
}

bool ReportPreview::exportPdf(const QString& proposedPath)
{
    if (!hasSheets())
        return false;
    const QString path = chooseTarget(proposedPath, QStringLiteral("PDF文件 (*.pdf)"), QStringLiteral("pdf"));
    if (path.isEmpty())
        return false;
    QString error;
    // Writing the PDF is left to the report, whose error text fills the message.
    if (!m_report->exportPdf(path, &error)) {
        m_prompt.error(QStringLiteral("导出失败：%1").arg(error));
        return false;
    }
    return true;
}

// The title of a data report names its PDF; an untitled one is called 报表.
QString ReportPreview::proposedPdfPath() const
{
    // The text of the object named memo13 becomes the name when it is not empty. Characters that
    // Windows file names forbid become underscores, so "A/B: 1" gives "A_B_ 1.pdf" in the home
    // folder.
    QString name = QStringLiteral("报表");
    if (m_report) {
        if (const ReportText* title = m_report->findText(QStringLiteral("memo13"));
            title && !title->text().isEmpty())
            name = title->text();
    }
    name.replace(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")), QStringLiteral("_"));
    return QDir::home().filePath(name + QStringLiteral(".pdf"));
}
