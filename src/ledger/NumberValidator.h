#pragma once

#include <QValidator>

// What may be typed into a number box: an optional minus, at most wholeDigits digits before the
// point and decimals after it, and nothing a double could not hold exactly. A refused edit leaves
// the text as it was; refusal() then says why, so the box can tell the user.
class NumberValidator : public QValidator
{
    Q_OBJECT
public:
    NumberValidator(int wholeDigits, int decimals, QObject* parent = nullptr);

    State validate(QString& input, int& pos) const override;
    // Why the last refused text was refused; empty before any refusal.
    QString refusal() const { return m_refusal; }
    // A text the program put into the box, taken as it is even when it could not be typed.
    void setShownText(const QString& text) { m_shownText = text; }

private:
    QString refusalOf(const QString& input) const;

    int m_wholeDigits;
    int m_decimals;
    QString m_shownText;
    mutable QString m_refusal;
};
