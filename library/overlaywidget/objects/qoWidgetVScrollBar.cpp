// qoWidgetVScrollBar: the class's type id.
#include "qoWidgetVScrollBar.h"

qoWidgetVScrollBar::qoWidgetVScrollBar()
{
    SetType(Type_VScroll);
}
