#pragma once

#include <QLabel>

// A sunken pane of the bottom bar. It asks for its preferred width, yields room down to a few
// characters when the window is narrow, and then shows its text cut short with "…" and in full as
// its tool tip; text() keeps the full text.
class StatusPane : public QLabel
{
    Q_OBJECT
public:
    StatusPane(const QString& text, int preferredWidth, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect textRoom() const;

    int m_preferredWidth;
};
