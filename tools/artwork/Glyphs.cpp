/*
 * Draws small icons into a box the caller chooses, as outlines with an optional translucent fill.
 * Each public function first calls begin, which saves the painter, maps a 16 x 16 grid onto the
 * box and sets a rounded pen with no brush. The function then draws its shapes in grid units,
 * filling some of them with the lighter colour from soft. Finally it calls restore, which undoes
 * begin's save, so every begin must be matched by exactly one restore.
 */
#include "Glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace Glyphs {
namespace {

// Glyphs are drawn on a 16 x 16 grid and scaled into the box.
void begin(QPainter& p, const QRectF& box, const QColor& color)
{
    // Paired with the restore at the end of every glyph function; without that pair the scale and
    // pen below would carry over into whatever the caller draws next, such as a button's text.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(box.topLeft());
    // A 16 x 16 box gives a scale of 1, and a 32 x 24 box gives 2 and 1.5, so a box that is not
    // square stretches the glyph. The 1.4 pen width is in grid units too, so strokes grow with the
    // box.
    p.scale(box.width() / 16.0, box.height() / 16.0);
    QPen pen(color, 1.4);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
}

QColor soft(const QColor& color)
{
    QColor c = color;
    // Replaces whatever alpha the colour had with 70 of 255, giving the same hue at a light,
    // translucent fill.
    c.setAlpha(70);
    return c;
}

} // namespace

void ledger(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    p.setBrush(soft(color));
    p.drawRoundedRect(QRectF(2.5, 1.5, 11, 13), 1.5, 1.5);
    p.setBrush(Qt::NoBrush);
    // Drawn after the brush is cleared, so it is only stroked; x 5 lies inside the page, which
    // spans 2.5 to 13.5.
    p.drawLine(QPointF(5, 1.5), QPointF(5, 14.5));
    for (qreal y : {5.0, 8.0, 11.0})
        p.drawLine(QPointF(7, y), QPointF(11.5, y));
    p.restore();
}

void budget(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    p.setBrush(soft(color));
    p.drawEllipse(QPointF(8, 8), 6.2, 6.2);
    p.setBrush(Qt::NoBrush);
    // Two strokes meet at the centre, then come a stem and two cross bars, the same ¥ shape that
    // drawCoin prints.
    p.drawLine(QPointF(5.5, 4.5), QPointF(8, 8));
    p.drawLine(QPointF(10.5, 4.5), QPointF(8, 8));
    p.drawLine(QPointF(8, 8), QPointF(8, 12));
    p.drawLine(QPointF(5.8, 8.8), QPointF(10.2, 8.8));
    p.drawLine(QPointF(5.8, 10.8), QPointF(10.2, 10.8));
    p.restore();
}

void charts(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    // The baseline is drawn before a brush is set; each bar below ends at y 14.5 (8 + 6.5, 4 +
    // 10.5, 6.5 + 8), so all three stand on it.
    p.drawLine(QPointF(1.5, 14.5), QPointF(14.5, 14.5));
    p.setBrush(soft(color));
    p.drawRect(QRectF(3, 8, 2.6, 6.5));
    p.drawRect(QRectF(6.8, 4, 2.6, 10.5));
    p.drawRect(QRectF(10.6, 6.5, 2.6, 8));
    p.restore();
}

void reports(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    QPainterPath page;
    page.moveTo(3, 1.5);
    // The outline skips the top-right corner, cutting it diagonally from (10, 1.5) to (13, 4.5);
    // the polyline below draws the fold.
    page.lineTo(10, 1.5);
    page.lineTo(13, 4.5);
    page.lineTo(13, 14.5);
    page.lineTo(3, 14.5);
    page.closeSubpath();
    p.setBrush(soft(color));
    p.drawPath(page);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(10, 1.5), QPointF(10, 4.5), QPointF(13, 4.5)}));
    for (qreal y : {7.0, 9.5, 12.0})
        p.drawLine(QPointF(5.5, y), QPointF(10.5, y));
    p.restore();
}

void diary(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    p.setBrush(soft(color));
    QPainterPath pen;
    pen.moveTo(11, 2);
    pen.lineTo(14, 5);
    pen.lineTo(6, 13);
    pen.lineTo(2.5, 13.5);
    pen.lineTo(3, 10);
    pen.closeSubpath();
    p.drawPath(pen);
    // A line is never filled, so the soft brush still being set has no effect here.
    p.drawLine(QPointF(9.5, 3.5), QPointF(12.5, 6.5));
    p.restore();
}

void contacts(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    p.setBrush(soft(color));
    p.drawEllipse(QPointF(8, 5.2), 3.2, 3.2);
    QPainterPath body;
    body.moveTo(2.5, 14.5);
    // The curve gives rounded shoulders, and closeSubpath adds the flat bottom edge at y 14.5.
    body.cubicTo(2.5, 9, 13.5, 9, 13.5, 14.5);
    body.closeSubpath();
    p.drawPath(body);
    p.restore();
}

void reminders(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    p.setBrush(soft(color));
    QPainterPath bell;
    bell.moveTo(3, 12);
    bell.cubicTo(4.5, 10.5, 4, 8, 4.2, 6.5);
    bell.cubicTo(4.5, 2, 11.5, 2, 11.8, 6.5);
    bell.cubicTo(12, 8, 11.5, 10.5, 13, 12);
    bell.closeSubpath();
    p.drawPath(bell);
    p.setBrush(Qt::NoBrush);
    // Qt arc angles are in sixteenths of a degree, counter-clockwise from three o'clock, so
    // starting at 180° and sweeping 180° draws the lower half, below the bell's rim.
    p.drawArc(QRectF(6.3, 11.8, 3.4, 3), 180 * 16, 180 * 16);
    p.drawLine(QPointF(8, 1), QPointF(8, 2.6));
    p.restore();
}

void system(QPainter& p, const QRectF& box, const QColor& color)
{
    begin(p, box, color);
    QPainterPath gear;
    const int teeth = 8;
    // Sixteen points at π/8 steps alternate between radius 6.8 (tooth tips, even i) and 5.2
    // (gaps), giving 8 teeth; i = 0 starts at (14.8, 8).
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal angle = i * M_PI / teeth;
        const qreal radius = (i % 2 == 0) ? 6.8 : 5.2;
        const QPointF point(8 + radius * qCos(angle), 8 + radius * qSin(angle));
        if (i == 0)
            gear.moveTo(point);
        else
            gear.lineTo(point);
    }
    gear.closeSubpath();
    p.setBrush(soft(color));
    p.drawPath(gear);
    p.setBrush(Qt::NoBrush);
    // Drawn with no brush, so the centre hole is only an outline over the filled gear.
    p.drawEllipse(QPointF(8, 8), 2.2, 2.2);
    p.restore();
}

} // namespace Glyphs
