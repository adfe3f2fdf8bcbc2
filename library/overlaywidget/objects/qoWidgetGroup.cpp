// qoWidgetGroup: the class's type id.
#include "qoWidgetGroup.h"

qoWidgetGroup::qoWidgetGroup()
{
    SetType(Type_Group);
}
