// qoWidgetGroup: the group, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A group (TYPE 4): so far the class with its type id; its own keys, parts and drawing come with the control.
class qoWidgetGroup : public qoWidget
{
public:
    qoWidgetGroup();
};
