// pfWindowHost: hosted top-level windows: their making by the host maker, and the host's events as the layer's input.
#include "pfWindowHost.h"

#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

using namespace pfWindowInternal;

namespace {

pfWindowHostMaker& Maker()
{
    static pfWindowHostMaker* s_Maker = new pfWindowHostMaker();
    return *s_Maker;
}

// The record of a hosted window, null (with the last error) for anything else.
WindowRecord* Hosted(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr || record->m_Host == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return nullptr;
    }
    return record;
}

} // namespace

namespace pfWindowInternal {

bool HostMakerSet()
{
    return static_cast<bool>(Maker());
}

bool HostCreateWindow(WindowRecord& window)
{
    if (!Maker())
        return false;
    window.m_Host =
        Maker()(HandleOf<pfWnd>(window.m_Id), window.m_Title, window.m_X, window.m_Y, window.m_Width, window.m_Height);
    return window.m_Host != nullptr;
}

} // namespace pfWindowInternal

void pfSetWindowHostMaker(pfWindowHostMaker maker)
{
    Maker() = std::move(maker);
    State& state = Get();
    if (state.m_Chosen)
    {
        state.m_Hosted = HostMakerSet();
        if (state.m_Hosted)
            state.m_Headless = true;
    }
}

bool pfIsWindowHosted()
{
    Choose();
    return Get().m_Hosted;
}

pfWindowHost* pfGetWindowHost(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_Host : nullptr;
}

bool pfHostKey(pfWnd window, uint8_t virtualKey, bool down, bool repeat)
{
    if (Hosted(window) == nullptr)
        return false;
    const int32_t sdl = pfSdlFromVirtualKey(virtualKey);
    if (sdl < 0)
        return false;
    KeyEvent(sdl, down, repeat);
    return true;
}

bool pfHostText(pfWnd window, const char* utf8)
{
    if (Hosted(window) == nullptr)
        return false;
    TextEvent(utf8);
    return true;
}

bool pfHostMouseMove(pfWnd window, int32_t x, int32_t y)
{
    WindowRecord* record = Hosted(window);
    if (record == nullptr)
        return false;
    const pfPoint last = record->m_Mouse;
    MouseMoveEvent(IdOf(window), x, y, x - last.m_X, y - last.m_Y);
    return true;
}

bool pfHostMouseButton(pfWnd window, int32_t button, bool down)
{
    if (Hosted(window) == nullptr || button < 0 || button > 2)
        return false;
    MouseButtonEvent(IdOf(window), button, down);
    return true;
}

bool pfHostMouseLeave(pfWnd window)
{
    if (Hosted(window) == nullptr)
        return false;
    MouseLeaveEvent(IdOf(window));
    return true;
}

bool pfHostWheel(pfWnd window, int32_t delta)
{
    if (Hosted(window) == nullptr)
        return false;
    WheelEvent(IdOf(window), delta);
    return true;
}

bool pfHostFocus(pfWnd window, bool gained)
{
    if (Hosted(window) == nullptr)
        return false;
    FocusEvent(IdOf(window), gained);
    return true;
}

bool pfHostSized(pfWnd window, int32_t width, int32_t height)
{
    WindowRecord* record = Hosted(window);
    if (record == nullptr || width < 0 || height < 0)
        return false;
    if (record->m_Width == width && record->m_Height == height)
        return true;
    record->m_Width = width;
    record->m_Height = height;
    PostTo(IdOf(window), pfWM_SIZE, pfSIZE_RESTORED, pfMakeLParam(width, height));
    return true;
}

bool pfHostClose(pfWnd window)
{
    if (Hosted(window) == nullptr)
        return false;
    PostTo(IdOf(window), pfWM_CLOSE, 0, 0);
    return true;
}

bool pfHostExposed(pfWnd window)
{
    WindowRecord* record = Hosted(window);
    if (record == nullptr)
        return false;
    record->m_NeedsPaint = true;
    return true;
}
