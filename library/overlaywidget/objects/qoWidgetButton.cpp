// qoWidgetButton: the button's kind.
#include "qoWidgetButton.h"

qoWidgetButton::qoWidgetButton()
{
    SetType(Type_Button);
}
