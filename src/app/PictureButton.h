#pragma once

#include <QAbstractButton>
#include <QPixmap>

// A button drawn from a strip of three equal frames side by side: normal, highlighted and pressed.
// The mouse highlights it while inside; it stays highlighted on leaving when it was highlighted
// on entering or has been marked as kept since.
class PictureButton : public QAbstractButton
{
    Q_OBJECT
public:
    PictureButton(const QString& stripPath, const QString& toolTip, QWidget* parent = nullptr);

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on);
    // The current highlight survives the mouse leaving (a click that chose this picture).
    void keepHighlight() { m_keep = true; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    QPixmap m_strip;
    QSize m_frameSize;
    bool m_highlighted = false;
    bool m_keep = false;
};
