// qoWidgetVScrollBar: the vertical scroll bar, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A vertical scroll bar (TYPE 6): so far the class with its type id; its own keys, parts and drawing come with the
// control.
class qoWidgetVScrollBar : public qoWidget
{
public:
    qoWidgetVScrollBar();
};
