// pfWindowSystem: the form the window layer runs in (SDL2 or headless), its clock, last error and main window.
#pragma once

#include "pfLastError.h"
#include "pfWindowTypes.h"

#include <cstdint>

// The window layer runs in one of two forms, chosen when it is first used and kept until pfWindowShutdown:
// - headless, when the setting VH_WINDOW is "headless" or there is no display (neither DISPLAY nor
//   WAYLAND_DISPLAY set): windows, menus, messages and input are the same model, without anything on a
//   screen; tests feed keys, buttons, moves and focus through pfHeadless.h;
// - SDL2 otherwise: each top-level window is an SDL window and the SDL events become the layer's messages and
//   input. When SDL cannot start its video, window creation fails (it never falls back silently).
bool pfWindowIsHeadless();
// Ends the form: destroys every window, menu and table, stops SDL's video when it ran, empties the queue.
// The next use chooses the form again (tests use it to switch between the two).
void pfWindowShutdown();

// The layer's millisecond clock (message times, double clicks, the tick count of its users). By default the
// time since the layer started; tests put in a source of their own (null returns to the default).
typedef uint32_t (*pfTickSource)();
pfTickSource pfSetTickSource(pfTickSource source);
uint32_t pfGetTickCount();

// The codes that every failing window operation leaves in the calling thread's last error, the one of the
// system layer (pfGetLastError and pfSetLastError), which other failing system calls also set.
enum : uint32_t
{
    pfERROR_NONE = 0,
    pfERROR_INVALID_WINDOW = 1400,
    pfERROR_INVALID_MENU = 1401,
    pfERROR_CLASS_EXISTS = 1410,
    pfERROR_CLASS_UNKNOWN = 1411,
    pfERROR_RESOURCE_MISSING = 1812,
    pfERROR_INVALID_PARAMETER = 87,
    pfERROR_NO_DISPLAY = 1460,
    pfERROR_INVALID_ACCEL = 1403,
};
// The text of an error code ("" for 0): the window operations' own texts for their codes, the system's text
// for any other code.
const char* pfFormatErrorText(uint32_t code);

// The program's instance (one per process) and the program-wide main window, which the window manager
// publishes when it makes it and the input devices bind to.
pfInstance pfGetModuleInstance();
void pfSetMainWindow(pfWnd window);
pfWnd pfGetMainWindow();
