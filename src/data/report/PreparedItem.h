#pragma once

#include "data/report/ReportBand.h"
#include "data/report/ReportFont.h"
#include "data/report/ReportFrame.h"
#include "data/report/ReportLine.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <QVariant>

// One object placed on a sheet with its final text, in millimetres from the sheet's top-left corner.
struct PreparedItem
{
    enum class Kind
    {
        Text,
        Line
    };

    // Space between a text box's edges and its text, left and right; a quarter of it above and below.
    static constexpr double TextPadding = 1.5;

    Kind kind = Kind::Text;
    ReportBand::Kind band = ReportBand::Kind::MasterData;
    // Printed again on a later sheet (page header, reprinted captions): spreadsheets leave it out.
    bool repeated = false;

    QString name;
    QRectF rect;
    QString text;
    // The number behind a text that is a single expression, so spreadsheets get numbers, not text.
    QVariant value;
    bool money = false;
    // The template's font, made smaller where the text would not fit its box otherwise.
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    ReportFrame frame;
    QColor fill;
    bool wordWrap = false;

    ReportLine line;
};
