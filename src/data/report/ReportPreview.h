#pragma once

#include <QPointer>
#include <QPrinter>
#include <QWidget>

class Prompt;
class QPrintPreviewWidget;
class Report;

// The report pane embedded in a page or window: the prepared sheets with zoom buttons (and the
// keys of PreviewKeys), and
// the printing and exporting that the page's own buttons call. Questions and failures go
// through the prompt.
class ReportPreview : public QWidget
{
    Q_OBJECT
public:
    explicit ReportPreview(Prompt& prompt, QWidget* parent = nullptr);

    // Shows the report's sheets, now and each time it is prepared again.
    void setReport(Report* report);
    QPrintPreviewWidget* view() const { return m_view; }

    // Prints through the print dialog. False when nothing was printed.
    bool print();
    // Ask for the file name (proposing proposedPath), ask before replacing a file, write it
    // with a progress dialog and report a failure. True when the file was written.
    bool exportSpreadsheet(const QString& proposedPath);
    bool exportPdf(const QString& proposedPath);

private:
    bool hasSheets() const;
    QString proposedPdfPath() const;
    // The chosen file with the suffix added when missing; empty when the user gives up.
    QString chooseTarget(const QString& proposedPath, const QString& filter, const QString& suffix);
    void paintSheets(QPrinter* printer);

    Prompt& m_prompt;
    QPointer<Report> m_report;
    QMetaObject::Connection m_preparedConnection;
    QPrinter m_printer;
    QPrintPreviewWidget* m_view = nullptr;
};
