/*
 * Prints a grid page by page. The constructor copies each shown column's index, field, title,
 * width and alignment, and adds up their total width. print lays the columns out at one scale,
 * asks the grid for each row's cell texts and colours, and after the last row asks for the footer
 * texts. One line counter runs across all pages, so each page resumes where the last one stopped.
 * paintCell draws every header, data and footer cell the same way.
 */
#include "data/grid/GridPrinter.h"

#include "data/grid/DataGrid.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {

// Column widths are screen pixels at this resolution.
constexpr double ScreenDpi = 96.0;
// The printable width of A4 portrait with 12 mm margins, in screen pixels.
constexpr int PortraitWidth = 700;

} // namespace

GridPrinter::GridPrinter(const DataGrid& grid, const QString& title)
    : m_grid(grid), m_title(title), m_font(grid.font())
{
    for (int index : grid.visibleColumns()) {
        const GridColumn& declared = grid.columns().at(index);
        const int width = grid.columnWidth(index);
        m_columns.append({index, declared.field, declared.title, width, int(declared.effectiveAlignment())});
        m_totalWidth += width;
    }
}

bool GridPrinter::prefersLandscape() const
{
    // More than 700 screen pixels of columns don't fit the portrait A4 width.
    return m_totalWidth > PortraitWidth;
}

int GridPrinter::print(QPagedPaintDevice* device) const
{
    QPainter painter(device);
    // A device the painter cannot start on prints nothing and reports 0 pages.
    if (!painter.isActive())
        return 0;
    const double pageWidth = device->width();
    const double pageHeight = device->height();
    const double deviceScale = device->logicalDpiX() / ScreenDpi;
    // deviceScale maps screen pixels to device pixels; when the columns would then be wider than
    // the page, they shrink to fill its width exactly. E.g. at 1200 dpi deviceScale is 12.5, so
    // 800 px of columns would take 10000 device pixels; on a page 9000 pixels wide, scale becomes
    // 9000 / 800 = 11.25.
    const double scale = m_totalWidth * deviceScale > pageWidth ? pageWidth / m_totalWidth : deviceScale;

    QFont font(m_font, device);
    // A point size is already independent of the device, so it takes only the shrink factor scale
    // / deviceScale; a pixel size takes the full scale and never drops below one pixel.
    if (m_font.pointSizeF() > 0)
        font.setPointSizeF(m_font.pointSizeF() * scale / deviceScale);
    else
        font.setPixelSize(std::max(1, int(std::lround(m_font.pixelSize() * scale))));
    QFont bold = font;
    bold.setBold(true);
    QFont titleFont = bold;
    if (font.pointSizeF() > 0)
        titleFont.setPointSizeF(font.pointSizeF() * 1.5);
    else
        titleFont.setPixelSize(font.pixelSize() * 3 / 2);
    const double lineHeight = QFontMetricsF(font, device).height() * 1.6;
    const double titleHeight = m_title.isEmpty() ? 0 : QFontMetricsF(titleFont, device).height() * 2;
    const double pageNumberHeight = lineHeight * 1.5;

    const int rows = m_grid.model()->rowCount();
    const int footerRows = m_grid.footerRowCount();
    const int lines = rows + footerRows;
    // Every page holds at least one line, however large the reserved space.
    const auto fit = [&](double reserved) { return std::max(1, int((pageHeight - reserved) / lineHeight)); };
    const int firstPageLines = fit(titleHeight + lineHeight + pageNumberHeight);
    const int otherPageLines = fit(lineHeight + pageNumberHeight);
    // Ceiling division over the lines left after the first page: 100 lines with 40 on the first
    // page and 45 on the others gives 1 + (60 + 44) / 45 = 3 pages.
    const int pages =
        lines <= firstPageLines ? 1 : 1 + (lines - firstPageLines + otherPageLines - 1) / otherPageLines;

    // Frame lines are three quarters of a screen pixel scaled to the device, never thinner than
    // one device pixel.
    const double frameWidth = std::max(1.0, scale * 0.75);
    int line = 0;
    for (int page = 0; page < pages; ++page) {
        if (page > 0)
            device->newPage();
        double y = 0;
        if (page == 0 && !m_title.isEmpty()) {
            painter.setFont(titleFont);
            painter.drawText(QRectF(0, 0, pageWidth, titleHeight), Qt::AlignCenter, m_title);
            y = titleHeight;
        }
        double x = 0;
        painter.setFont(bold);
        // The column titles are repeated at the top of every page.
        for (const Column& column : m_columns) {
            const QRectF cell(x, y, column.width * scale, lineHeight);
            painter.fillRect(cell, QColor(235, 235, 235));
            paintCell(painter, cell, column.title, Qt::AlignCenter, Qt::black, frameWidth);
            x += cell.width();
        }
        y += lineHeight;
        painter.setFont(font);
        const int pageLines = page == 0 ? firstPageLines : otherPageLines;
        for (int n = 0; n < pageLines && line < lines; ++n, ++line) {
            x = 0;
            for (const Column& column : m_columns) {
                const QRectF cell(x, y, column.width * scale, lineHeight);
                QString text;
                QColor color;
                // Lines past the data rows are footer rows and get a lighter shade; an invalid
                // colour prints as black.
                if (line < rows) {
                    text = m_grid.cellText(line, column.index);
                    color = m_grid.cellColor(line, column.index);
                } else {
                    text = m_grid.footerText(line - rows, column.field);
                    color = m_grid.footerColor(line - rows, column.field);
                    painter.fillRect(cell, QColor(245, 245, 245));
                }
                paintCell(painter, cell, text, column.alignment, color.isValid() ? color : QColor(Qt::black),
                          frameWidth);
                x += cell.width();
            }
            y += lineHeight;
        }
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, pageHeight - pageNumberHeight, pageWidth, pageNumberHeight),
                         Qt::AlignCenter, QStringLiteral("第 %1 页，共 %2 页").arg(page + 1).arg(pages));
    }
    return pages;
}

// Draws the cell's frame in grey and its text, elided to the cell.
void GridPrinter::paintCell(QPainter& painter, const QRectF& cell, const QString& text, int alignment,
                            const QColor& color, double frameWidth)
{
    painter.setPen(QPen(QColor(128, 128, 128), frameWidth));
    painter.drawRect(cell);
    painter.setPen(color);
    // The padding scales with the line height: 20% of it on each side.
    const double padding = cell.height() * 0.2;
    const QRectF inner = cell.adjusted(padding, 0, -padding, 0);
    const QString shown =
        QFontMetricsF(painter.font(), painter.device()).elidedText(text, Qt::ElideRight, inner.width());
    painter.drawText(inner, alignment, shown);
}
