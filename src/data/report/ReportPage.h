#pragma once

#include "data/report/ReportBand.h"
#include "data/report/ReportSection.h"

#include <QList>
#include <QMarginsF>
#include <QSizeF>
#include <QString>
#include <optional>

// One page of a template (an A4 sheet design); it prints on as many sheets as its rows need.
struct ReportPage
{
    QString name;
    bool landscape = false;
    QMarginsF margins{10, 10, 10, 10}; // millimetres
    // Absolute path of the picture drawn under the whole sheet; empty for none.
    QString background;
    bool backgroundVisible = true;

    std::optional<ReportBand> reportTitle;
    std::optional<ReportBand> pageHeader;
    QList<ReportSection> sections;
    std::optional<ReportBand> reportSummary;
    std::optional<ReportBand> pageFooter;

    // Paper size in millimetres, turned for landscape.
    QSizeF paperSize() const { return landscape ? QSizeF(297, 210) : QSizeF(210, 297); }
};
