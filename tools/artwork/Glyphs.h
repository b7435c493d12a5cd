#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// Small line drawings for the navigation buttons, each filling a square box.
namespace Glyphs {

void ledger(QPainter& p, const QRectF& box, const QColor& color);
void budget(QPainter& p, const QRectF& box, const QColor& color);
void charts(QPainter& p, const QRectF& box, const QColor& color);
void reports(QPainter& p, const QRectF& box, const QColor& color);
void diary(QPainter& p, const QRectF& box, const QColor& color);
void contacts(QPainter& p, const QRectF& box, const QColor& color);
void reminders(QPainter& p, const QRectF& box, const QColor& color);
void system(QPainter& p, const QRectF& box, const QColor& color);

} // namespace Glyphs
