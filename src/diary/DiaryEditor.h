#pragma once

#include <QTextEdit>

// The rich-text editor of one diary tab. Pictures come in through the clipboard (pasted or
// dropped) and become images of the document; web addresses are shown as links and a left click
// on one opens it with the system's handler.
class DiaryEditor : public QTextEdit
{
    Q_OBJECT

public:
    explicit DiaryEditor(QWidget* parent = nullptr);

    // The web address under a point of the viewport, empty when there is none.
    QString addressAt(const QPoint& point) const;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int m_images = 0;
    QPoint m_pressedAt;
};
