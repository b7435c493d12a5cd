#pragma once

#include "data/report/PreparedItem.h"

#include <QList>
#include <QSizeF>
#include <QString>

// One printed sheet of a prepared report.
struct PreparedPage
{
    QString name;     // of the template page it comes from
    QSizeF paperSize; // millimetres, already turned for landscape
    bool landscape = false;
    // The picture drawn under the sheet; empty when the page has none or it is hidden.
    QString background;
    QList<PreparedItem> items;
};
