#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QString>

class DataGrid;
class QPagedPaintDevice;
class QPainter;

// Paints a DataGrid onto pages: an optional title on the first page, the shown columns in
// their on-screen order with their titles repeated on every page, every row, the footer rows
// after the last row, and the page number at the bottom. Columns wider than the page are
// scaled down together with the text.
class GridPrinter
{
public:
    GridPrinter(const DataGrid& grid, const QString& title = {});

    // Whether the columns fit an A4 page only when it is turned sideways.
    bool prefersLandscape() const;
    // Paints every page on device (a printer or a PDF writer); returns the number of pages.
    int print(QPagedPaintDevice* device) const;

private:
    struct Column
    {
        int index;
        QString field;
        QString title;
        int width;
        int alignment;
    };

    static void paintCell(QPainter& painter, const QRectF& cell, const QString& text, int alignment,
                          const QColor& color, double frameWidth);

    const DataGrid& m_grid;
    QString m_title;
    QFont m_font;
    QList<Column> m_columns;
    int m_totalWidth = 0;
};
