#pragma once

#include <QLineF>
#include <Qt>

// A straight rule drawn on a band, in millimetres from the band's top-left corner.
struct ReportLine
{
    QLineF line;
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0.2; // millimetres
};
