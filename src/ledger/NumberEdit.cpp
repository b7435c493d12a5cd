/*
 * A line edit whose validator refuses bad keystrokes and reports the reason through refused.
 * setValue keeps the exact double behind the formatted text and has the validator accept that text
 * unchecked until the user changes it.
 */
#include "ledger/NumberEdit.h"

#include "data/Format.h"
#include "ledger/NumberValidator.h"

NumberEdit::NumberEdit(const QString& caption, QWidget* parent)
    : QLineEdit(parent), m_caption(caption), m_validator(new NumberValidator(wholeDigits, decimals, this))
{
    setValidator(m_validator);
    connect(this, &QLineEdit::inputRejected, this,
            [this] { emit refused(m_caption + m_validator->refusal()); });
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        // Any other text ends the kept value. value() then parses the text, and the validator
        // checks it by its rules again.
        if (text != m_shownText) {
            m_shownText.clear();
            m_validator->setShownText(QString());
        }
    });
}

bool NumberEdit::hasNumber() const
{
    bool ok = false;
    text().toDouble(&ok);
    return ok;
}

double NumberEdit::value() const
{
    if (!m_shownText.isEmpty() && text() == m_shownText)
        return m_shownValue;
    bool ok = false;
    const double number = text().toDouble(&ok);
    return ok ? number : 0;
}

void NumberEdit::setValue(double value)
{
    m_shownValue = value;
    m_shownText = formatNumber(value);
    m_validator->setShownText(m_shownText);
    setText(m_shownText);
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusMoved();
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit focusMoved();
}
