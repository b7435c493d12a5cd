#pragma once

#include <QSpinBox>
#include <QWheelEvent>

// A spin box whose number changes only by typing or its arrows, never by the mouse wheel.
class NoWheelSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    void wheelEvent(QWheelEvent* event) override { event->ignore(); }
};
