// qoWin32Api: the guarded window calls of the overlay layer, which show the last-error box when they fail.
#pragma once

#include "pfWindow.h"
#include "pfWindowTypes.h"

// Each forwards to the window layer's call of the same name; where noted, a failure shows the last-error box
// (qkShowLastError) before the failure is returned.
class qoWin32Api
{
public:
    static bool IsWindow(pfWnd window);
    static pfMenu GetMenu(pfWnd window);
    // Shown on failure.
    static bool SetMenu(pfWnd window, pfMenu menu);
    static bool MoveWindow(pfWnd window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
    static bool DestroyMenu(pfMenu menu);
    static bool UpdateWindow(pfWnd window);
    // Not shown.
    static bool ShowWindow(pfWnd window, int32_t showCommand);
    // Sets the window procedure; shown when the answer is null.
    static pfWndProc SetWindowProc(pfWnd window, pfWndProc proc);
    // Shown when the answer is 0.
    static uint32_t RegisterClass(const pfWindowClass& windowClass);
    static uint32_t RegisterClassW(const pfWindowClassW& windowClass);
};
