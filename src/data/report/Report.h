#pragma once

#include "data/report/PreparedReport.h"
#include "data/report/ReportDatasets.h"
#include "data/report/ReportTemplate.h"

#include <QObject>
#include <QString>
#include <QStringList>

class QPrinter;
class RowModel;

// A report: a loaded template, the datasets it reads by name, and its prepared sheets.
// Errors are returned as text for the caller to show; nothing here opens a dialog.
class Report : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Loads a template file. On failure the report is left empty (no sheets) and errorString()
    // names the file, with line and column for a fault inside it. A background picture that
    // is missing does not stop the load; warnings() names it and the sheet stays white.
    bool load(const QString& path);
    QString errorString() const { return m_error; }
    QStringList warnings() const { return m_warnings; }
    bool isLoaded() const { return !m_template.pages().isEmpty(); }
    QString fileName() const { return m_template.path(); }

    ReportText* findText(const QString& name) { return m_template.findText(name); }
    ReportPage* findPage(const QString& name) { return m_template.findPage(name); }
    // False when the template has no object of that name.
    bool setText(const QString& name, const QString& text);
    bool setBackgroundVisible(const QString& pageName, bool visible);

    // The report only borrows the model; nullptr removes the dataset.
    void setDataset(const QString& name, const RowModel* model);

    // Lays the template out over sheets with the current rows; emits prepared().
    void prepare();
    const PreparedReport& preparedReport() const { return m_prepared; }
    int pageCount() const { return int(m_prepared.pages.size()); }

    // Paints the prepared sheets (those of the printer's page ranges) on a printer the caller
    // has set up; false when it cannot print or there is nothing to print.
    bool print(QPrinter* printer) const;
    bool exportPdf(const QString& path, QString* error) const;

signals:
    void prepared();

private:
    ReportTemplate m_template;
    ReportDatasets m_datasets;
    PreparedReport m_prepared;
    QString m_error;
    QStringList m_warnings;
};
