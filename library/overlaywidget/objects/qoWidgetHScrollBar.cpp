// qoWidgetHScrollBar: the class's type id.
#include "qoWidgetHScrollBar.h"

qoWidgetHScrollBar::qoWidgetHScrollBar()
{
    SetType(Type_HScroll);
}
