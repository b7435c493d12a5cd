#pragma once

#include <QFrame>
#include <QPoint>

class QListWidget;

// The borderless list the advanced query's pop-up buttons open under their row. A click on a
// value hands it on and the list stays open for further picks; it closes as soon as another
// window becomes active, and moves when dragged by its margin.
class QueryPopupList : public QFrame
{
    Q_OBJECT
public:
    explicit QueryPopupList(QWidget* parent = nullptr);

    // Shows the values with the list's top at the row's bottom and its right edge 20 pixels
    // beyond the row's right end (row in global coordinates), and makes the list the active window.
    void showValues(const QStringList& values, const QRect& row);
    QStringList values() const;
    QListWidget* list() const { return m_list; }

signals:
    void picked(const QString& value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QListWidget* m_list;
    bool m_dragging = false;
    QPoint m_grab;
};
