#pragma once

#include "data/report/ReportBand.h"
#include "data/report/ReportExpression.h"

#include <QString>
#include <optional>

// The rows of one dataset with the bands around them: header, optional grouping, footer.
struct ReportSection
{
    QString dataset;
    std::optional<ReportBand> header;
    std::optional<ReportBand> groupHeader;
    // Rows with the same value of this expression form a group; only with a group header.
    ReportExpression groupCondition;
    ReportBand masterData;
    std::optional<ReportBand> groupFooter;
    std::optional<ReportBand> footer;
};
