/*
 * Lets the line edit handle the release first, then turns a plain left click, in a field holding a
 * ";", into a selection of one value.
 */
#include "ledger/query/QueryField.h"

#include "ledger/query/store/QueryFieldText.h"

#include <QMouseEvent>

void QueryField::mouseReleaseEvent(QMouseEvent* event)
{
    QLineEdit::mouseReleaseEvent(event);
    // A drag that selected text keeps its own selection.
    if (event->button() != Qt::LeftButton || hasSelectedText() ||
        !text().trimmed().contains(QLatin1Char(';')))
        return;
    const QueryFieldText::Span span = QueryFieldText::valueAround(text(), cursorPosition());
    setSelection(span.start, span.length);
}
