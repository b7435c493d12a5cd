#pragma once

#include "data/report/PreparedReport.h"

#include <QString>
#include <functional>

// Writes a prepared report to an .xlsx sheet as it looks on paper: one spreadsheet row per
// line of text on a sheet, one column per distinct left edge of the text boxes. Figures stay
// numbers (money with two decimals), bold texts become bold titles. Page footers and what a
// later sheet repeats (page header, reprinted captions) are left out.
class ReportSpreadsheetExport
{
public:
    // Called after each sheet with the sheets done and the total; false stops the export.
    using Progress = std::function<bool(int done, int total)>;

    // False with *error when the file cannot be written or the export was stopped
    // (then *error is empty and no file is left behind).
    static bool write(const PreparedReport& report, const QString& path, QString* error,
                      const Progress& progress = {});
};
