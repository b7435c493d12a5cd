/*
 * A fixed 33-pixel band that paints one picture scaled to cover its whole area. load replaces the
 * picture only when the file reads. Until a picture loads, the band is filled with the palette's
 * Mid colour.
 */
#include "app/HeaderBand.h"

#include <QPainter>
#include <algorithm>

HeaderBand::HeaderBand(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("headerBand"));
    setFixedHeight(33);
}

bool HeaderBand::load(const QString& path)
{
    QPixmap picture;
    if (!picture.load(path) || picture.isNull())
        return false;
    m_picture = picture;
    update();
    return true;
}

void HeaderBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_picture.isNull()) {
        painter.fillRect(rect(), palette().color(QPalette::Mid));
        return;
    }
    // Fill the band at the picture's proportions, anchored at the left where the pictures put their motif.
    const qreal scale = std::max(qreal(height()) / m_picture.height(), qreal(width()) / m_picture.width());
    const QSizeF size(m_picture.width() * scale, m_picture.height() * scale);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(QRectF(QPointF(0, (height() - size.height()) / 2), size), m_picture, m_picture.rect());
}
