#pragma once

#include "data/report/PreparedReport.h"
#include "data/report/ReportContext.h"
#include "data/report/ReportDatasets.h"
#include "data/report/ReportTemplate.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <utility>

// Lays a template out over A4 sheets with the rows of its datasets: bands in order, a new
// sheet when the next band does not fit above the page footer, page headers and marked
// captions printed again on each new sheet, groups with their footers, page numbers.
// Painting the result is a separate step (ReportPainter).
class ReportLayout
{
public:
    static PreparedReport prepare(const ReportTemplate& report, const ReportDatasets& datasets);

private:
    using RowScope = QHash<QString, QList<int>>;

    ReportLayout(const ReportDatasets& datasets, int totalPages);

    void layoutPage(const ReportPage& page);
    void layoutSection(const ReportSection& section);
    QList<int> nextGroup(const ReportSection& section, int start, int rows) const;

    void startSheet();
    void finishSheet();
    void newSheet();

    // Places a band below the last one, on a new sheet when it (and keepWith millimetres
    // of what must follow it on the same sheet) does not fit.
    void placeBand(const ReportBand& band, const RowScope& scope, double keepWith = 0);
    // Places a band at y without checking the space left.
    void placeAt(const ReportBand& band, const RowScope& scope, double y, bool repeated);
    QList<PreparedItem> render(const ReportBand& band, const RowScope& scope, double* height) const;
    void fitText(PreparedItem* item, double* neededHeight) const;
    int rowCount(const QString& dataset) const;
    RowScope sheetScope() const;

    const ReportDatasets& m_datasets;
    PreparedReport m_result;
    ReportContext m_context;
    const ReportPage* m_page = nullptr;
    bool m_firstSheetOfPage = true;
    double m_y = 0;
    double m_limit = 0;
    double m_bodyTop = 0;
    // Rows printed on the current sheet, per dataset, for the sums of the page footer.
    RowScope m_sheetRows;
    // Captions printed again at the top of each new sheet while their rows continue.
    QList<std::pair<const ReportBand*, RowScope>> m_reprint;
    // Text is measured on a high-resolution image, so measures hold on any device.
    QImage m_measure;
};
