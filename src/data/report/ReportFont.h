#pragma once

#include <QFont>
#include <QStringList>

// The font of a text object. Families are tried in order; with none, the application's
// font is used, and Qt falls back to an installed Chinese font for Chinese text either way.
struct ReportFont
{
    QStringList families;
    double pointSize = 10;
    bool bold = false;

    // Hinting is off so that text measured for layout has the same width on screen, printer and PDF.
    QFont toQFont() const;
};
