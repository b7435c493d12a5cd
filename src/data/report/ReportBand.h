#pragma once

#include "data/report/ReportLine.h"
#include "data/report/ReportText.h"

#include <QList>

// A horizontal strip of a page, printed once, per page, per group or per row by its kind.
struct ReportBand
{
    enum class Kind
    {
        ReportTitle,   // once, at the start of its page of the template
        PageHeader,    // at the top of every page
        Header,        // before the rows of a data section (column captions)
        GroupHeader,   // before each group of rows
        MasterData,    // once per row of the section's dataset
        GroupFooter,   // after each group; SUM runs over the group's rows
        Footer,        // after all rows of a section; SUM runs over them
        ReportSummary, // once, after all sections
        PageFooter,    // at the bottom of every page; SUM runs over the page's rows
    };

    Kind kind = Kind::MasterData;
    double height = 0; // millimetres
    // Header and group header: printed again at the top of each page the rows continue on.
    bool reprint = false;
    QList<ReportText> texts;
    QList<ReportLine> lines;
};
