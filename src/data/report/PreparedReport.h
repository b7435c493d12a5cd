#pragma once

#include "data/report/PreparedPage.h"

#include <QList>

// A report laid out over sheets: what the preview, the printer, PDF and spreadsheet export read.
struct PreparedReport
{
    QList<PreparedPage> pages;

    // The texts of one sheet in reading order (top to bottom, left to right), for tests and checks.
    QStringList texts(int page) const;
};
