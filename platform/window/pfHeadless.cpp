// pfHeadless: the person's actions for the headless form, through the same way in as SDL's events.
#include "pfHeadless.h"

#include "pfMessage.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

using namespace pfWindowInternal;

namespace {

// Turns simulated user actions into calls of the shared input event functions. The pfHeadless
// calls pass through HeadlessWindow, which refuses them outside the headless form and sets an
// error for an unknown handle; a null handle checks the form alone. The pfInject calls skip the
// form check and need just a known window. Moves are given as positions, and the relative motion
// is worked out from the window's last mouse position.
bool HeadlessWindow(pfWnd window)
{
    if (!pfWindowIsHeadless())
        return false;
    if (window != nullptr && FindWindow(window) == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    return true;
}

} // namespace

bool pfHeadlessKey(int32_t sdlScancode, bool down)
{
    if (!HeadlessWindow(nullptr))
        return false;
    // Read before KeyEvent overwrites the same table entry; a second down without an up between
    // them counts as a repeat.
    const bool wasDown = sdlScancode >= 0 && sdlScancode < 512 && Get().m_HeadlessKeys[sdlScancode] != 0;
    KeyEvent(sdlScancode, down, down && wasDown);
    return true;
}

bool pfHeadlessText(const char* text)
{
    if (!HeadlessWindow(nullptr))
        return false;
    TextEvent(text);
    return true;
}

bool pfHeadlessMouseMove(pfWnd window, int32_t x, int32_t y)
{
    if (window == nullptr || !HeadlessWindow(window))
        return false;
    // With the last position at (10, 20), a move to (15, 18) passes the movement (5, -2).
    const pfPoint last = FindWindow(window)->m_Mouse;
    MouseMoveEvent(IdOf(window), x, y, x - last.m_X, y - last.m_Y);
    return true;
}

bool pfHeadlessMouseButton(pfWnd window, int32_t button, bool down)
{
    if (window == nullptr || !HeadlessWindow(window) || button < 0 || button > 2)
        return false;
    MouseButtonEvent(IdOf(window), button, down);
    return true;
}

bool pfInjectMouseMove(pfWnd window, int32_t x, int32_t y)
{
    WindowRecord* record = window != nullptr ? FindWindow(window) : nullptr;
    if (record == nullptr)
        return false;
    const pfPoint last = record->m_Mouse;
    MouseMoveEvent(IdOf(window), x, y, x - last.m_X, y - last.m_Y);
    return true;
}

bool pfInjectMouseButton(pfWnd window, int32_t button, bool down)
{
    if (window == nullptr || FindWindow(window) == nullptr || button < 0 || button > 2)
        return false;
    MouseButtonEvent(IdOf(window), button, down);
    return true;
}

bool pfHeadlessWheel(pfWnd window, int32_t notches)
{
    if (window == nullptr || !HeadlessWindow(window))
        return false;
    // The sign gives the direction: -2 notches become -240.
    WheelEvent(IdOf(window), notches * 120);
    return true;
}

bool pfHeadlessFocus(pfWnd window, bool gained)
{
    if (window == nullptr || !HeadlessWindow(window))
        return false;
    FocusEvent(IdOf(window), gained);
    return true;
}

bool pfHeadlessClose(pfWnd window)
{
    if (window == nullptr || !HeadlessWindow(window))
        return false;
    // The request is posted as a message, so a true result does not mean that the window has
    // closed.
    return pfPostMessage(window, pfWM_CLOSE, 0, 0);
}
