#pragma once

#include <QFrame>

class QLineEdit;

// The find bar of a DataGrid, shown under its rows: a text, "查找下一个" and a close button.
// Enter or the button asks for the next match; Escape closes the bar.
class GridFindBar : public QFrame
{
    Q_OBJECT
public:
    explicit GridFindBar(QWidget* parent);

    QString text() const;
    // Shows the bar with its text selected and focused.
    void open();

signals:
    void findNextRequested(const QString& text);
    void closed();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void requestNext();

    QLineEdit* m_text;
};
