#pragma once

#include "data/grid/GridFormat.h"

#include <QColor>
#include <QString>

// One cell of a grid's footer strip, standing under the column of the given field:
// a fixed text, or the sum of a numeric field over all rows (empty values skipped).
// Cells a footer row does not declare stay empty.
struct GridFooterCell
{
    enum class Kind
    {
        Text,
        Sum
    };

    QString column;
    Kind kind = Kind::Text;
    QString text;
    QString sumField;
    GridFormat format = GridFormat::Money;
    // Invalid: the footer's normal text colour.
    QColor color;

    static GridFooterCell fixedText(const QString& column, const QString& text, const QColor& color = {})
    {
        return {column, Kind::Text, text, {}, GridFormat::Text, color};
    }
    static GridFooterCell sumOf(const QString& column, const QString& sumField, GridFormat format,
                                const QColor& color = {})
    {
        return {column, Kind::Sum, {}, sumField, format, color};
    }
};
