// pfDesktopWorkArea: the part of the screen that windows may cover (without the desktop's panels).
#pragma once

#include "pfDesktopTypes.h"

// The work area of the first display in the wx form; false headless (or stopped), where there is no screen
// and the caller chooses its own.
bool pfDesktopGetWorkArea(pfDesktopRect& area);
