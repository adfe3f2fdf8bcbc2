// qoGraphicCurve: the curve widget, made by the widget factory from its TYPE.
#pragma once

#include "qoWidget.h"

// A curve widget (TYPE 9, written back as GRAPHIC): so far the class with its type id; its own keys, parts and drawing
// come with the control.
class qoGraphicCurve : public qoWidget
{
public:
    qoGraphicCurve();
};
