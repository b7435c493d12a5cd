#pragma once

#include "data/report/ReportFont.h"
#include "data/report/ReportFormat.h"
#include "data/report/ReportFrame.h"
#include "data/report/ReportTextTemplate.h"

#include <QColor>
#include <QRectF>
#include <QString>

// A text object of a band: a named box, in millimetres from the band's top-left corner.
struct ReportText
{
    QString name;
    QRectF rect;
    ReportTextTemplate content;
    ReportFormat format;
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ReportFrame frame;
    // Painted under the text; invalid for none.
    QColor fill;
    // Wrapped over several lines; the band grows to show all of it.
    bool wordWrap = false;

    // The program sets titles this way: the text is shown as it is, never evaluated.
    void setText(const QString& text) { content = ReportTextTemplate::literal(text); }
    QString text() const { return content.source(); }
};
