// qoWidgetEditText: the edit box, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// An edit box (TYPE 2): so far the class with its type id; its own keys, parts and drawing come with the control.
class qoWidgetEditText : public qoWidget
{
public:
    qoWidgetEditText();
};
