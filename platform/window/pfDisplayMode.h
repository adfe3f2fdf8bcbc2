// pfDisplayMode: the display's modes, the desktop mode and full-screen windows.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

struct pfDisplayMode
{
    uint32_t m_Width = 0;
    uint32_t m_Height = 0;
    uint32_t m_Bits = 0;
    uint32_t m_Refresh = 0;
};

// The desktop's mode. Headless: 1920 x 1080, 32 bits, 60 Hz; SDL: the first display's desktop mode.
bool pfGetDesktopMode(pfDisplayMode& mode);
// The modes the display offers, largest first (headless: 1920x1080, 1280x1024, 1280x720, 1024x768, 800x600,
// 640x480, all 32 bits at 60 Hz).
uint32_t pfGetDisplayModeCount();
bool pfGetDisplayMode(uint32_t index, pfDisplayMode& mode);
// The mode in use: the full-screen mode of a full-screen window, else the desktop's.
bool pfGetCurrentMode(pfDisplayMode& mode);
// The screen's size in the mode in use.
int32_t pfGetScreenWidth();
int32_t pfGetScreenHeight();
// Makes the window full screen in a mode the display offers (null mode: back to a window, the desktop mode).
// False, changing nothing, for a window that is no top-level window or a mode the display does not offer.
bool pfSetFullscreen(pfWnd window, const pfDisplayMode* mode);
bool pfIsFullscreen(pfWnd window);
