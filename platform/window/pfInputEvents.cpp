// pfInputEvents: the way in of keys, text, mouse and focus, which the headless form and SDL's events share.
#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWideName.h"
#include "pfWindow.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include "pfHeadless.h"

#include <cstdlib>
#include <cstring>

namespace pfWindowInternal {

// Feeds keys, text, mouse and focus changes into the shared state and posts the matching window
// messages. Device state is updated before the window or focus is looked at, so polled devices see
// input that no window receives. Keys and text go to the focus window, moves and buttons to the
// window named by the caller, and the wheel to the focus window if there is one. Double clicks and
// mouse leave depend on what earlier events left in the window's record.
void KeyEvent(int32_t sdlScancode, bool down, bool repeat)
{
    State& state = Get();
    if (sdlScancode >= 0 && sdlScancode < 512)
        state.m_HeadlessKeys[sdlScancode] = down ? 1 : 0;
    const uint8_t virtualKey = pfVirtualKeyFromSdl(sdlScancode);
    if (virtualKey == 0)
        return;
    const uint8_t generic = pfGenericVirtualKey(virtualKey);
    // Read before the table changes. For a paired key this is the generic state, so pressing right
    // shift while left shift is held counts as already down.
    const bool wasDown = state.m_VirtualKeys[generic] != 0;
    state.m_VirtualKeys[virtualKey] = down ? 1 : 0;
    if (generic != virtualKey)
    {
        // The generic key is down while either of its two keys is.
        const uint8_t left = generic == pfVK_SHIFT ? pfVK_LSHIFT : generic == pfVK_CONTROL ? pfVK_LCONTROL : pfVK_LMENU;
        // Relies on the right key's code following the left one's. If both shifts are down and the
        // left goes up, 0 | 1 keeps the generic shift down.
        state.m_VirtualKeys[generic] = (state.m_VirtualKeys[left] | state.m_VirtualKeys[left + 1]) != 0 ? 1 : 0;
    }
    else
        state.m_VirtualKeys[generic] = down ? 1 : 0;
    if (state.m_Focus == 0)
        return;
    // Releasing the last alt key has already cleared pfVK_MENU, so the second test is what makes
    // that release a pfWM_SYSKEYUP.
    const bool alt = state.m_VirtualKeys[pfVK_MENU] != 0 || (generic == pfVK_MENU && !down);
    const bool control = state.m_VirtualKeys[pfVK_CONTROL] != 0;
    const bool system = (alt && !control) || generic == pfVK_F10;
    const uint32_t message = down ? (system ? pfWM_SYSKEYDOWN : pfWM_KEYDOWN) : (system ? pfWM_SYSKEYUP : pfWM_KEYUP);
    // The message carries the generic key. A release reports the previous state as down, and the
    // alt flag comes from the updated table.
    PostTo(state.m_Focus, message, generic,
           pfMakeKeyData(pfScanCodeFromSdl(sdlScancode), down ? (wasDown || repeat) : true, !down,
                         state.m_VirtualKeys[pfVK_MENU] != 0));
}

void TextEvent(const char* utf8)
{
    State& state = Get();
    if (utf8 == nullptr || state.m_Focus == 0)
        return;
    // A character that needs two 16-bit units arrives as two messages.
    const std::u16string text = pfUtf8ToWide(utf8);
    for (char16_t c : text)
        PostTo(state.m_Focus, pfWM_CHAR, c, 1);
}

void MouseMoveEvent(uintptr_t window, int32_t x, int32_t y, int32_t dx, int32_t dy)
{
    State& state = Get();
    // Acquired mice gather the motion even if the window is unknown or the position lies outside
    // it.
    for (auto& device : state.m_Devices)
        if (device.second->m_Kind == pfInputDeviceKind::Mouse && device.second->m_Acquired)
        {
            device.second->m_DX += dx;
            device.second->m_DY += dy;
        }
    WindowRecord* record = FindWindowById(window);
    if (record == nullptr)
        return;
    // Stored for outside positions too, since later button messages and relative moves start from
    // it.
    record->m_Mouse = pfPoint{x, y};
    // The far edges are exclusive: in a window 800 wide, x runs from 0 to 799.
    const bool inside = x >= 0 && y >= 0 && x < record->m_Width && y < record->m_Height;
    if (!inside)
    {
        // Only the step from inside to outside counts as leaving; further moves outside post
        // nothing.
        if (record->m_MouseInside)
            MouseLeaveEvent(window);
        return;
    }
    record->m_MouseInside = true;
    PostTo(window, pfWM_MOUSEMOVE, 0, pfMakeLParam(x, y));
}

void MouseLeaveEvent(uintptr_t window)
{
    WindowRecord* record = FindWindowById(window);
    if (record == nullptr)
        return;
    record->m_MouseInside = false;
    if (record->m_TrackLeave)
    {
        // One tracking request gives one message; the flag must be set again for the next.
        record->m_TrackLeave = false;
        PostTo(window, pfWM_MOUSELEAVE, 0, 0);
    }
}

void MouseButtonEvent(uintptr_t window, int32_t button, bool down)
{
    if (button < 0 || button > 2)
        return;
    State& state = Get();
    // The device numbers the buttons left, right, middle.
    static const int kDeviceButton[3] = {0, 2, 1};
    // The caller's middle button 1 becomes device button 2, and right 2 becomes 1.
    state.m_MouseButtons[kDeviceButton[button]] = down ? 1 : 0;
    WindowRecord* record = FindWindowById(window);
    if (record == nullptr)
        return;
    static const uint32_t kDown[3] = {pfWM_LBUTTONDOWN, pfWM_MBUTTONDOWN, pfWM_RBUTTONDOWN};
    static const uint32_t kUp[3] = {pfWM_LBUTTONUP, pfWM_MBUTTONUP, pfWM_RBUTTONUP};
    static const uint32_t kDouble[3] = {pfWM_LBUTTONDBLCLK, pfWM_MBUTTONDBLCLK, pfWM_RBUTTONDBLCLK};
    const intptr_t position = pfMakeLParam(record->m_Mouse.m_X, record->m_Mouse.m_Y);
    if (!down)
    {
        PostTo(window, kUp[button], 0, position);
        return;
    }
    const uint32_t now = Now();
    // Both limits are inclusive: a press 500 ms later and 2 pixels away still pairs, while 501 ms
    // or 3 pixels does not.
    const bool doubleClick =
        (record->m_Class->m_Style & pfCS_DBLCLKS) != 0 && record->m_LastDownButton == button &&
        now - record->m_LastDownTime <= pfDOUBLE_CLICK_TIME &&
        std::abs(record->m_Mouse.m_X - record->m_LastDownPoint.m_X) <= static_cast<int32_t>(pfDOUBLE_CLICK_DISTANCE) &&
        std::abs(record->m_Mouse.m_Y - record->m_LastDownPoint.m_Y) <= static_cast<int32_t>(pfDOUBLE_CLICK_DISTANCE);
    // The double-click message replaces the down message, so two quick clicks give down, up,
    // double, up.
    if (doubleClick)
    {
        // A third click starts over as a single click.
        record->m_LastDownButton = -1;
        PostTo(window, kDouble[button], 0, position);
        return;
    }
    // One press is remembered for all the buttons, so left, right, left gives three single clicks.
    record->m_LastDownButton = button;
    record->m_LastDownTime = now;
    record->m_LastDownPoint = record->m_Mouse;
    PostTo(window, kDown[button], 0, position);
}

void WheelEvent(uintptr_t window, int32_t delta)
{
    State& state = Get();
    for (auto& device : state.m_Devices)
        if (device.second->m_Kind == pfInputDeviceKind::Mouse && device.second->m_Acquired)
            device.second->m_DZ += delta;
    // The position sent is the target's own last mouse position, which may differ from that of the
    // window passed in.
    const uintptr_t target = state.m_Focus != 0 ? state.m_Focus : window;
    WindowRecord* record = FindWindowById(target);
    if (record != nullptr)
        PostTo(target, pfWM_MOUSEWHEEL, pfMakeWParam(0, static_cast<uint32_t>(delta)),
               pfMakeLParam(record->m_Mouse.m_X, record->m_Mouse.m_Y));
}

void FocusEvent(uintptr_t window, bool gained)
{
    State& state = Get();
    if (FindWindowById(window) == nullptr)
        return;
    if (gained)
    {
        pfSetFocus(HandleOf<pfWnd>(window));
        return;
    }
    const uintptr_t top = TopLevelOf(window);
    // The devices in foreground use of this window are lost, and the keys and buttons held go up unseen, as
    // they do for a program that another one took the keyboard from.
    for (auto& device : state.m_Devices)
        if (device.second->m_Acquired && (device.second->m_Flags & pfDISCL_FOREGROUND) != 0 &&
            TopLevelOf(device.second->m_Window) == top)
        {
            // The two flags change together so that the next pfInputGetState answers InputLost
            // once and NotAcquired after that. Devices in background use stay acquired.
            device.second->m_Acquired = false;
            device.second->m_Lost = true;
        }
    std::memset(state.m_HeadlessKeys, 0, sizeof(state.m_HeadlessKeys));
    std::memset(state.m_VirtualKeys, 0, sizeof(state.m_VirtualKeys));
    std::memset(state.m_MouseButtons, 0, sizeof(state.m_MouseButtons));
    // A loss reported for a window outside the focused top-level window leaves the focus where it
    // is.
    if (state.m_Focus != 0 && TopLevelOf(state.m_Focus) == top)
    {
        const uintptr_t previous = state.m_Focus;
        // Cleared before the message is sent, so a handler that looks at the focus already finds
        // none.
        state.m_Focus = 0;
        pfSendMessage(HandleOf<pfWnd>(previous), pfWM_KILLFOCUS, 0, 0);
    }
}

} // namespace pfWindowInternal
