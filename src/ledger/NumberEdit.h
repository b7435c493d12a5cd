#pragma once

#include "ledger/store/AmountLimits.h"

#include <QLineEdit>

class NumberValidator;

// The number boxes of the record windows (unit price, quantity): only a plain decimal number can
// be typed, at most twelve digits before the point and four after it. A refused key leaves the
// text as it was and is told through refused(), never dropped without a word. A value the
// program shows is kept exactly, and taken on Enter, until the user changes its text.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    static constexpr int wholeDigits = AmountLimits::wholeDigits;
    static constexpr int decimals = AmountLimits::decimals;

    // caption names the box in refusal messages ("单价").
    explicit NumberEdit(const QString& caption, QWidget* parent = nullptr);

    // True when the text reads as a number; value() is then that number, otherwise 0.
    bool hasNumber() const;
    double value() const;
    void setValue(double value);

signals:
    void focusMoved();
    // An edit was refused; message says why, with the box's caption ("单价最多12位整数").
    void refused(const QString& message);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    QString m_caption;
    NumberValidator* m_validator;
    // What setValue() showed, and the exact value behind that text.
    QString m_shownText;
    double m_shownValue = 0;
};
