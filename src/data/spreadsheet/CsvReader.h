#pragma once

#include "data/spreadsheet/SheetRow.h"

#include <QList>
#include <QString>
#include <QVariant>

// Reads a comma-separated file in UTF-8 (with or without a byte order mark) or, when it
// is not valid UTF-8, in GBK. Quoted fields may hold commas, quotes ("") and line breaks.
// Cells stay the texts written in the file.
class CsvReader
{
public:
    static bool read(const QString& path, QList<SheetRow>* rows, QString* error);
};
