/*
 * Draws one frame of a three-frame strip picture, choosing the frame from the pressed and
 * highlighted states. Hover highlights the button, and m_keep decides whether leaving clears that
 * highlight.
 */
#include "app/PictureButton.h"

#include <QPainter>

PictureButton::PictureButton(const QString& stripPath, const QString& toolTip, QWidget* parent)
    : QAbstractButton(parent), m_strip(stripPath), m_frameSize(m_strip.width() / 3, m_strip.height())
{
    setToolTip(toolTip);
    setAccessibleName(toolTip);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void PictureButton::setHighlighted(bool on)
{
    if (m_highlighted == on)
        return;
    m_highlighted = on;
    update();
}

QSize PictureButton::sizeHint() const
{
    // A 40 by 40 frame at device pixel ratio 2 yields a 20 by 20 logical size.
    return m_frameSize / m_strip.devicePixelRatio();
}

void PictureButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Pressed takes precedence over highlighted. Frame 2 starts at x = 2 × frame width.
    const int frame = isDown() ? 2 : (m_highlighted ? 1 : 0);
    const QRect source(QPoint(frame * m_frameSize.width(), 0), m_frameSize);
    QRect target(QPoint(0, 0), sizeHint());
    // The picture is centred when the button is larger than its hint.
    target.moveCenter(rect().center());
    if (!isEnabled())
        painter.setOpacity(0.35);
    painter.drawPixmap(target, m_strip, source);
}

void PictureButton::enterEvent(QEnterEvent* event)
{
    QAbstractButton::enterEvent(event);
    if (!isEnabled())
        return;
    // The state before hovering is remembered, so a button the mouse merely passes over loses its
    // highlight on leaving.
    m_keep = m_highlighted;
    setHighlighted(true);
}

void PictureButton::leaveEvent(QEvent* event)
{
    QAbstractButton::leaveEvent(event);
    if (!m_keep)
        setHighlighted(false);
}
