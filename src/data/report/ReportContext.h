#pragma once

#include "data/report/ReportDatasets.h"

#include <QHash>
#include <QList>
#include <QString>

// Where an expression is evaluated: the current row of each dataset, the rows a SUM
// runs over (a group, a page; a dataset not listed here is summed over all its rows)
// and the page and line numbers.
struct ReportContext
{
    const ReportDatasets* datasets = nullptr;
    QHash<QString, int> currentRows;
    QHash<QString, QList<int>> scopeRows;
    int page = 0;
    int totalPages = 0;
    int line = 0;
};
