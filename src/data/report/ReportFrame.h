#pragma once

#include <Qt>

// Which sides of a text object carry a rule, and how the rules are drawn.
struct ReportFrame
{
    enum Side
    {
        Left = 1,
        Top = 2,
        Right = 4,
        Bottom = 8,
        All = 15
    };

    int sides = 0;
    Qt::PenStyle style = Qt::SolidLine;
    double width = 0.2; // millimetres
};
