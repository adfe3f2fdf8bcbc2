// pfDisplayMode: the display's modes and full-screen windows, headless or through SDL.
#include "pfDisplayMode.h"

#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

using namespace pfWindowInternal;

namespace {

// Answers queries about display modes and moves windows in and out of full screen. Queries for the
// desktop mode and the mode list call Choose first, then use either the fixed table below or the
// Sdl functions, depending on m_Headless. pfSetFullscreen checks a request against that list and
// keeps the chosen mode in the window's record, where pfGetCurrentMode and the screen size
// functions find it.
const pfDisplayMode kHeadlessModes[] = {
    {1920, 1080, 32, 60}, {1280, 1024, 32, 60}, {1280, 720, 32, 60},
    {1024, 768, 32, 60},  {800, 600, 32, 60},   {640, 480, 32, 60},
};

// The arguments are not interchangeable: a is the request, and a refresh of 0 in it fits whatever
// rate b has.
bool SameMode(const pfDisplayMode& a, const pfDisplayMode& b)
{
    return a.m_Width == b.m_Width && a.m_Height == b.m_Height && a.m_Bits == b.m_Bits &&
           (a.m_Refresh == b.m_Refresh || a.m_Refresh == 0);
}

} // namespace

bool pfGetDesktopMode(pfDisplayMode& mode)
{
    Choose();
    if (Get().m_Headless)
    {
        // The first table entry doubles as the desktop mode, so the table's order matters.
        mode = kHeadlessModes[0];
        return true;
    }
    return SdlDesktopMode(mode);
}

uint32_t pfGetDisplayModeCount()
{
    Choose();
    if (Get().m_Headless)
        return sizeof(kHeadlessModes) / sizeof(kHeadlessModes[0]);
    return SdlModeCount();
}

bool pfGetDisplayMode(uint32_t index, pfDisplayMode& mode)
{
    Choose();
    if (Get().m_Headless)
    {
        if (index >= pfGetDisplayModeCount())
            return false;
        mode = kHeadlessModes[index];
        return true;
    }
    return SdlMode(index, mode);
}

bool pfGetCurrentMode(pfDisplayMode& mode)
{
    for (auto& window : Get().m_Windows)
        if (window.second->m_Fullscreen)
        {
            mode = window.second->m_FullscreenMode;
            return true;
        }
    return pfGetDesktopMode(mode);
}

int32_t pfGetScreenWidth()
{
    pfDisplayMode mode;
    return pfGetCurrentMode(mode) ? static_cast<int32_t>(mode.m_Width) : 0;
}

int32_t pfGetScreenHeight()
{
    pfDisplayMode mode;
    return pfGetCurrentMode(mode) ? static_cast<int32_t>(mode.m_Height) : 0;
}

bool pfSetFullscreen(pfWnd window, const pfDisplayMode* mode)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr || record->m_Parent != 0)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    pfDisplayMode chosen;
    if (mode != nullptr)
    {
        bool offered = false;
        const uint32_t count = pfGetDisplayModeCount();
        // The loop stops at the match, so chosen keeps the offered mode with its real rate:
        // headless, a request for 800x600, 32 bits, refresh 0 gives {800, 600, 32, 60}.
        for (uint32_t i = 0; i < count && !offered; ++i)
            offered = pfGetDisplayMode(i, chosen) && SameMode(*mode, chosen);
        if (!offered)
        {
            SetError(pfERROR_INVALID_PARAMETER);
            return false;
        }
    }
    // A failed SDL switch returns before the record changes, so pfGetCurrentMode goes on reporting
    // the earlier state.
    if (record->m_Sdl != nullptr && !SdlSetFullscreen(*record, mode != nullptr ? &chosen : nullptr))
        return false;
    record->m_Fullscreen = mode != nullptr;
    record->m_FullscreenMode = mode != nullptr ? chosen : pfDisplayMode();
    return true;
}

bool pfIsFullscreen(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr && record->m_Fullscreen;
}
