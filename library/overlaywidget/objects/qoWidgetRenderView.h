// qoWidgetRenderView: the render view, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A render view (TYPE 10): so far the class with its type id; its own keys, parts and drawing come with the control.
class qoWidgetRenderView : public qoWidget
{
public:
    qoWidgetRenderView();
};
