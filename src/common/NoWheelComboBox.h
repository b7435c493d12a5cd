#pragma once

#include <QComboBox>
#include <QWheelEvent>

// A combo box whose selection changes only by an explicit choice, never by the mouse wheel.
class NoWheelComboBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};
