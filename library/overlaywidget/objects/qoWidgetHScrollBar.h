// qoWidgetHScrollBar: the horizontal scroll bar, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A horizontal scroll bar (TYPE 5): so far the class with its type id; its own keys, parts and drawing come with the
// control.
class qoWidgetHScrollBar : public qoWidget
{
public:
    qoWidgetHScrollBar();
};
