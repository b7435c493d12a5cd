#pragma once

#include "data/report/Report.h"
#include "data/report/ReportTable.h"

#include <QStringList>
#include <QVariantList>

// The text of the first sheet's object of that name; empty when there is none.
inline QString preparedText(const Report& report, const QString& name)
{
    if (report.pageCount() == 0)
        return {};
    for (const PreparedItem& item : report.preparedReport().pages.first().items) {
        if (item.name == name)
            return item.text;
    }
    return {};
}

// A table's row as its values from the second field on (str2 ...), the first being a group text.
inline QVariantList rowValues(const ReportTable& table, int row, int fieldCount)
{
    QVariantList values;
    for (int field = 0; field < fieldCount; ++field)
        values.append(table.value(row, field));
    return values;
}
