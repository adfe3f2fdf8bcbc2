// qoWin32Base: the base of the window objects.
#include "qoWin32Base.h"

qoWin32Base::~qoWin32Base()
{
    ClearChildren();
}

void qoWin32Base::Destroy()
{
    ClearChildren();
}
