#pragma once

#include "data/grid/GridFormat.h"

#include <QStringList>
#include <QVariantList>

// One column a page declares for its grid. The field names the value of the row model;
// a hidden column still belongs to the row, it is only not shown, printed or exported.
struct GridColumn
{
    QString field = {};
    QString title = {};
    int width = 100;
    GridFormat format = GridFormat::Text;
    // None given: money and numbers right-aligned, everything else left-aligned.
    Qt::Alignment alignment = {};
    bool visible = true;
    // A lookup column shows the entry of lookupNames whose key in lookupKeys equals the
    // value (keys compare as text, so 3 and "3" match); an unknown key shows the value itself.
    bool lookup = false;
    QVariantList lookupKeys = {};
    QStringList lookupNames = {};

    Qt::Alignment effectiveAlignment() const
    {
        if (alignment & Qt::AlignHorizontal_Mask)
            return alignment | Qt::AlignVCenter;
        const bool numeric = format == GridFormat::Money || format == GridFormat::Number;
        return (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    }
};
