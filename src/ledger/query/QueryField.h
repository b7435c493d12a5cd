#pragma once

#include <QLineEdit>

// A text field of the advanced query. A click into a field of several values selects the value
// under the caret with its ";", so that one key press removes it.
class QueryField : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};
