// pfDesktopWorkArea: the first display's client area, as wx reads it from the window system.
#include "pfDesktopWorkArea.h"

#include "pfDesktopWx.h"

#include <wx/display.h>

bool pfDesktopGetWorkArea(pfDesktopRect& area)
{
    if (!pfDesktopWxRunning() || wxDisplay::GetCount() == 0)
        return false;
    const wxRect rect = wxDisplay(0u).GetClientArea();
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    area = {rect.x, rect.y, rect.width, rect.height};
    return true;
}
