#include "ledger/NumberEdit.h"

#include "data/Format.h"

#include <QRegularExpressionValidator>

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,9}(\\.[0-9]{0,4})?")), this));
}

bool NumberEdit::hasNumber() const
{
    bool ok = false;
    text().toDouble(&ok);
    return ok;
}

double NumberEdit::value() const
{
    bool ok = false;
    const double number = text().toDouble(&ok);
    return ok ? number : 0;
}

void NumberEdit::setValue(double value)
{
    setText(formatNumber(value));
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
