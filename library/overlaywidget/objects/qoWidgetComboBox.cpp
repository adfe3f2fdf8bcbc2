// qoWidgetComboBox: the class's type id.
#include "qoWidgetComboBox.h"

qoWidgetComboBox::qoWidgetComboBox()
{
    SetType(Type_Combo);
}
