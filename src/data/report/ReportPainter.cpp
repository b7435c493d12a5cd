/*
 * Draws prepared sheets with QPainter. Positions and sizes stored in millimetres are multiplied by
 * a dots-per-millimetre factor taken from the target, so the same paintPage serves a paged device
 * through paintAll and an image through render. Each sheet gets its background picture first, then
 * its items in list order: texts with fill, text and frame, and lines as plain strokes.
 */
#include "data/report/ReportPainter.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace {

constexpr double MillimetresPerInch = 25.4;

QRectF scaled(const QRectF& rect, double factor)
{
    return QRectF(rect.x() * factor, rect.y() * factor, rect.width() * factor, rect.height() * factor);
}

// Pens are black, with flat caps, and at least one device pixel wide. A 0.2 mm rule at 96 dpi
// (about 3.78 dots/mm) would be 0.76 wide and becomes 1.
QPen pen(Qt::PenStyle style, double widthMillimetres, double factor)
{
    return QPen(Qt::black, std::max(1.0, widthMillimetres * factor), style, Qt::FlatCap);
}

// A missing or unreadable picture leaves the sheet white; loading said so already.
void paintBackground(QPainter* painter, const QString& path, const QRectF& sheet)
{
    // A file ending in .svg, in any letter case, is drawn through the SVG renderer stretched over
    // the sheet; any other file is loaded as an image and stretched the same way.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgRenderer renderer(path);
        if (renderer.isValid())
            renderer.render(painter, sheet);
        return;
    }
    const QImage picture(path);
    if (!picture.isNull())
        painter->drawImage(sheet, picture);
}

void paintFrame(QPainter* painter, const PreparedItem& item, const QRectF& box, double factor)
{
    // Each side bit draws its own edge, so Left|Bottom (9) draws only two lines on the box
    // outline.
    if (item.frame.sides == 0)
        return;
    painter->setPen(pen(item.frame.style, item.frame.width, factor));
    if (item.frame.sides & ReportFrame::Left)
        painter->drawLine(box.topLeft(), box.bottomLeft());
    if (item.frame.sides & ReportFrame::Top)
        painter->drawLine(box.topLeft(), box.topRight());
    if (item.frame.sides & ReportFrame::Right)
        painter->drawLine(box.topRight(), box.bottomRight());
    if (item.frame.sides & ReportFrame::Bottom)
        painter->drawLine(box.bottomLeft(), box.bottomRight());
}

void paintText(QPainter* painter, const PreparedItem& item, double factor)
{
    const QRectF box = scaled(item.rect, factor);
    if (item.fill.isValid())
        painter->fillRect(box, item.fill);
    if (!item.text.isEmpty()) {
        // Text sits a full padding in from the left and right but only a quarter padding from the
        // top and bottom, scaled to device units.
        const double padding = PreparedItem::TextPadding * factor;
        const QRectF inner = box.adjusted(padding, padding / 4, -padding, -padding / 4);
        painter->setFont(item.font.toQFont());
        painter->setPen(Qt::black);
        painter->drawText(inner, int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0),
                          item.text);
    }
    paintFrame(painter, item, box, factor);
}

} // namespace

void ReportPainter::paintPage(QPainter* painter, const PreparedPage& page, double dotsPerMillimetre)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::TextAntialiasing);
    // The background is stretched over the whole paper size in device units, under every item.
    paintBackground(painter, page.background, QRectF(QPointF(0, 0), page.paperSize * dotsPerMillimetre));
    for (const PreparedItem& item : page.items) {
        if (item.kind == PreparedItem::Kind::Text) {
            paintText(painter, item, dotsPerMillimetre);
        } else {
            painter->setPen(pen(item.line.style, item.line.width, dotsPerMillimetre));
            const QLineF& line = item.line.line;
            painter->drawLine(QLineF(line.p1() * dotsPerMillimetre, line.p2() * dotsPerMillimetre));
        }
    }
    painter->restore();
}

bool ReportPainter::paintAll(QPagedPaintDevice* device, const PreparedReport& report,
                             const QPageRanges& ranges)
{
    // Sheet numbers in ranges count from 1, so index 0 is sheet 1, and an empty range selects all
    // sheets. With nothing selected, false is returned before the painter begins.
    QList<const PreparedPage*> pages;
    for (int i = 0; i < report.pages.size(); ++i) {
        if (ranges.isEmpty() || ranges.contains(i + 1))
            pages.append(&report.pages.at(i));
    }
    if (pages.isEmpty())
        return false;
    auto layoutOf = [](const PreparedPage* page) {
        // Every page is A4 with zero margins, so the painter's origin is the sheet corner that
        // item positions are measured from.
        return QPageLayout(QPageSize(QPageSize::A4),
                           page->landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                           QMarginsF(0, 0, 0, 0));
    };
    // The first sheet's orientation is set before begin, which opens the first page.
    device->setPageLayout(layoutOf(pages.first()));
    QPainter painter;
    if (!painter.begin(device))
        return false;
    // Device units per millimetre come from the horizontal logical resolution and are used for
    // both axes.
    const double dotsPerMillimetre = device->logicalDpiX() / MillimetresPerInch;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0) {
            // A printer refuses a new layout while printing: sheets keep the first one's then.
            if (pages.at(i)->landscape != pages.at(i - 1)->landscape)
                device->setPageLayout(layoutOf(pages.at(i)));
            device->newPage();
        }
        paintPage(&painter, *pages.at(i), dotsPerMillimetre);
    }
    return painter.end();
}

QImage ReportPainter::render(const PreparedPage& page, double dotsPerInch)
{
    const double dotsPerMillimetre = dotsPerInch / MillimetresPerInch;
    // The image size is rounded up to whole pixels: an A4 portrait sheet at 96 dpi is 794 × 1123.
    const QSize size(int(std::ceil(page.paperSize.width() * dotsPerMillimetre)),
                     int(std::ceil(page.paperSize.height() * dotsPerMillimetre)));
    QImage image(size, QImage::Format_RGB32);
    // The image carries its resolution, so fonts sized in points come out at the same physical
    // size as on paper.
    const int dotsPerMetre = int(std::lround(dotsPerMillimetre * 1000));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(&painter, page, dotsPerMillimetre);
    return image;
}
