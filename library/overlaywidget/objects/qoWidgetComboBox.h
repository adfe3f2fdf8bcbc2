// qoWidgetComboBox: the combo box, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A combo box (TYPE 8): so far the class with its type id; its own keys, parts and drawing come with the control.
class qoWidgetComboBox : public qoWidget
{
public:
    qoWidgetComboBox();
};
