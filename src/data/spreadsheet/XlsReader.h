#pragma once

#include "data/spreadsheet/SheetRow.h"

#include <QList>
#include <QString>
#include <QVariant>

// Reads the cells of one worksheet of a legacy .xls workbook through FreeXL.
class XlsReader
{
public:
    // sheetIndex counts from 0 in the workbook's sheet order.
    static bool readSheet(const QString& path, int sheetIndex, QList<SheetRow>* rows, QString* error);
};
