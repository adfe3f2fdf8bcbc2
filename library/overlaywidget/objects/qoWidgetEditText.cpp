// qoWidgetEditText: the class's type id.
#include "qoWidgetEditText.h"

qoWidgetEditText::qoWidgetEditText()
{
    SetType(Type_Edit);
}
