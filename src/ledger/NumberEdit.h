#pragma once

#include <QLineEdit>

// The number boxes of the record windows (unit price, quantity): only a plain decimal number can
// be typed, at most nine digits before the point and four after it, so that every text that is
// a number gives a finite product; reports when it gains or loses the focus.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    // True when the text reads as a number; value() is then that number, otherwise 0.
    bool hasNumber() const;
    double value() const;
    void setValue(double value);

signals:
    void focusMoved();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};
