// qoGraphicCurve: the class's type id.
#include "qoGraphicCurve.h"

qoGraphicCurve::qoGraphicCurve()
{
    SetType(Type_Curve);
}
