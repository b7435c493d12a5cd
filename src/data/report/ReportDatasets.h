#pragma once

#include "data/RowModel.h"

#include <QHash>
#include <QPointer>
#include <QString>

// The tables a report reads, by the names its templates use (frxDBDataset1 ...). The report
// only borrows them: the pages that own the models keep them, and a deleted model reads as empty.
using ReportDatasets = QHash<QString, QPointer<const RowModel>>;
