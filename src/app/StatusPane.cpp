/*
 * A label that paints its own frame and text, so a pane narrower than its text shows the text cut
 * at the right with an ellipsis and offers the whole text as a tool tip only then. The size hints
 * let the layout give the pane at least its preferred width when there is room, and shrink it to
 * 64 pixels, or to the label's own minimum if that is less, when there is not. textRoom is the one
 * measure that both the tool tip test and the painting use, so the two always agree on when the
 * text is cut.
 */
#include "app/StatusPane.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace {

// Room a pane keeps however narrow the window; the version pane stays whole within it.
constexpr int smallestWidth = 64;

} // namespace

StatusPane::StatusPane(const QString& text, int preferredWidth, QWidget* parent)
    : QLabel(text, parent), m_preferredWidth(preferredWidth)
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
}

QSize StatusPane::sizeHint() const
{
    const QSize hint = QLabel::sizeHint();
    // For example, a preferred width of 200 with a label hint of 120 asks for 200, while a hint of
    // 250 asks for 250.
    return {std::max(hint.width(), m_preferredWidth), hint.height()};
}

QSize StatusPane::minimumSizeHint() const
{
    const QSize whole = QLabel::minimumSizeHint();
    return {std::min(whole.width(), smallestWidth), whole.height()};
}

QRect StatusPane::textRoom() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

bool StatusPane::event(QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return QLabel::event(event);
    // Only a pane too narrow for its text explains itself.
    if (fontMetrics().horizontalAdvance(text()) > textRoom().width())
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
    else
        QToolTip::hideText();
    return true;
}

void StatusPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    drawFrame(&painter);
    const QRect room = textRoom();
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    painter.drawText(room, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, room.width()));
}
