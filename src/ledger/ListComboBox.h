#pragma once

#include "common/NoWheelComboBox.h"

// A drop-down list whose items are filled afresh each time it drops down.
class ListComboBox : public NoWheelComboBox
{
    Q_OBJECT
public:
    using NoWheelComboBox::NoWheelComboBox;

    void showPopup() override
    {
        emit aboutToDropDown();
        NoWheelComboBox::showPopup();
    }

signals:
    void aboutToDropDown();
};
