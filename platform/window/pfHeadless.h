// pfHeadless: what a person would do to the headless form: keys, text, mouse moves, buttons, wheel, focus.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// Each call does what the SDL form does for the matching SDL event, so that the rest of the layer cannot tell
// the two apart: it posts the messages a window would get and updates the keyboard and mouse devices. False
// for a handle that is no window (or outside the headless form).

// A key by its SDL scancode: the keyboard state changes, and the focus window (when there is one) gets
// pfWM_KEYDOWN / pfWM_KEYUP (pfWM_SYSKEYDOWN / UP while alt is down without control, and for F10), with the
// previous-state bit set for a repeated down.
bool pfHeadlessKey(int32_t sdlScancode, bool down);
// Typed text (UTF-8): one pfWM_CHAR per 16-bit character to the focus window.
bool pfHeadlessText(const char* text);
// The mouse at a position of the window's client area: pfWM_MOUSEMOVE, and the movement for the mouse
// device. A position outside the client area ends a tracked window's stay with pfWM_MOUSELEAVE.
bool pfHeadlessMouseMove(pfWnd window, int32_t x, int32_t y);
// A button (0 left, 1 middle, 2 right) at the last position: down, up, or a double click when the window's
// class asks for double clicks and the same button went down within the double-click time and distance.
bool pfHeadlessMouseButton(pfWnd window, int32_t button, bool down);
// A test's mouse in either form (headless, or a window of the display): the same moves and buttons as above,
// through the same way in as a person's, for a window of the layer. False for a handle that is no window.
bool pfInjectMouseMove(pfWnd window, int32_t x, int32_t y);
bool pfInjectMouseButton(pfWnd window, int32_t button, bool down);
// The wheel by notches (120 each): pfWM_MOUSEWHEEL to the focus window, and the device's wheel.
bool pfHeadlessWheel(pfWnd window, int32_t notches);
// The window gains or loses the focus as a person switching programs would do: it gets pfWM_SETFOCUS or
// pfWM_KILLFOCUS, and the input devices bound to it for foreground use are lost when it goes.
bool pfHeadlessFocus(pfWnd window, bool gained);
// The window's close button.
bool pfHeadlessClose(pfWnd window);

// The double-click rules: the time in milliseconds, and the distance in pixels either way.
enum : uint32_t
{
    pfDOUBLE_CLICK_TIME = 500,
    pfDOUBLE_CLICK_DISTANCE = 2,
};
