#pragma once

#include "data/report/PreparedReport.h"

#include <QImage>
#include <QPageRanges>

class QPagedPaintDevice;
class QPainter;

// Paints prepared sheets: the same drawing serves the preview, the printer, PDF and pictures.
class ReportPainter
{
public:
    // Paints one sheet with the painter's origin at the sheet's top-left corner.
    static void paintPage(QPainter* painter, const PreparedPage& page, double dotsPerMillimetre);
    // Paints every sheet (or those in ranges, numbered from 1) on its own page of a printer or
    // PDF writer, each with its own paper orientation. False when the device cannot be painted on.
    static bool paintAll(QPagedPaintDevice* device, const PreparedReport& report,
                         const QPageRanges& ranges = {});
    // One sheet as a picture on white, at the given resolution.
    static QImage render(const PreparedPage& page, double dotsPerInch);
};
