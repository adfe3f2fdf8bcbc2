// pfWindowSystem: the choice of form, the layer's state, clock, last error, instance and main window.
#include "pfWindowSystem.h"

#include "pfAsyncInput.h"
#include "pfSettings.h"
#include "pfWindow.h"
#include "pfWindowInternal.h"

#include <chrono>
#include <strings.h>

namespace pfWindowInternal {

// Keeps the window layer's shared State and the functions that rest on it: the choice of form, the
// lookup of handles, the clock and the teardown. Choose settles the form once, and it holds until
// pfWindowShutdown puts a fresh State in place. Lookups turn a handle back into its number and
// search the maps, giving null for an unknown one. The tick source lies outside the State, so a
// shutdown leaves it set.
State& Get()
{
    // Never deleted, so code running during static destruction can still reach it.
    static State* s_State = new State();
    return *s_State;
}

void Choose()
{
    State& state = Get();
    if (state.m_Chosen)
        return;
    state.m_Chosen = true;
    const char* setting = pfGetSetting("VH_WINDOW");
    const char* x11 = pfGetSetting("DISPLAY");
    const char* wayland = pfGetSetting("WAYLAND_DISPLAY");
    const bool display = (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0');
    // An empty display variable counts as unset. A setting other than "headless" cannot force SDL:
    // without a display the form is headless all the same.
    state.m_Headless = (setting != nullptr && strcasecmp(setting, "headless") == 0) || !display;
    // A hosted layer draws no window of its own: the host's toolkit shows them.
    state.m_Hosted = HostMakerSet();
    if (state.m_Hosted)
        state.m_Headless = true;
}

static uint32_t DefaultTicks()
{
    // The first call starts the count at 0. The 32-bit value wraps after about 49.7 days; unsigned
    // differences stay right across the wrap.
    static const auto s_Start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - s_Start).count());
}

static pfTickSource s_TickSource = nullptr;

uint32_t Now()
{
    return s_TickSource != nullptr ? s_TickSource() : DefaultTicks();
}

void SetError(uint32_t code)
{
    pfSetLastError(code);
}

uintptr_t IdOf(const void* handle)
{
    return reinterpret_cast<uintptr_t>(handle);
}

WindowRecord* FindWindowById(uintptr_t id)
{
    if (id == 0)
        return nullptr;
    auto& windows = Get().m_Windows;
    auto found = windows.find(id);
    return found != windows.end() ? found->second.get() : nullptr;
}

WindowRecord* FindWindow(pfWnd window)
{
    return FindWindowById(IdOf(window));
}

MenuRecord* FindMenu(pfMenu menu)
{
    auto& menus = Get().m_Menus;
    auto found = menus.find(IdOf(menu));
    return found != menus.end() ? found->second.get() : nullptr;
}

// Climbs the parent links: for 7 inside 5 inside 3, it returns 3. An unknown id, or a parent
// without a record, gives 0.
uintptr_t TopLevelOf(uintptr_t id)
{
    WindowRecord* window = FindWindowById(id);
    while (window != nullptr && window->m_Parent != 0)
    {
        id = window->m_Parent;
        window = FindWindowById(id);
    }
    return window != nullptr ? id : 0;
}

} // namespace pfWindowInternal

using namespace pfWindowInternal;

bool pfWindowIsHeadless()
{
    Choose();
    // A hosted layer has m_Headless set too, so it is ruled out here.
    return Get().m_Headless && !Get().m_Hosted;
}

void pfWindowShutdown()
{
    State& state = Get();
    // Top-level windows first: destroying one takes its children with it.
    while (!state.m_Windows.empty())
    {
        uintptr_t id = TopLevelOf(state.m_Windows.begin()->first);
        if (id == 0)
            id = state.m_Windows.begin()->first;
        // A window that refuses destruction is erased directly; otherwise the loop would meet it
        // again forever.
        if (!pfDestroyWindow(HandleOf<pfWnd>(id)))
            state.m_Windows.erase(id);
    }
    // Must come before the reset, which drops the pointer to the SDL cursor.
    pfClearColorCursor();
    if (state.m_SdlVideo)
        SdlStopVideo();
    const uintptr_t nextId = state.m_NextId;
    // With m_NextId at 12, numbering goes on from 12, not 1; m_NextAtom does restart at 1.
    state = State();
    // Handles are never used twice, also across forms.
    state.m_NextId = nextId;
}

pfTickSource pfSetTickSource(pfTickSource source)
{
    pfTickSource previous = s_TickSource;
    s_TickSource = source;
    return previous;
}

uint32_t pfGetTickCount()
{
    return Now();
}

const char* pfFormatErrorText(uint32_t code)
{
    switch (code)
    {
    case pfERROR_NONE:
        return "";
    case pfERROR_INVALID_WINDOW:
        return "Invalid window handle.";
    case pfERROR_INVALID_MENU:
        return "Invalid menu handle.";
    case pfERROR_CLASS_EXISTS:
        return "Class already exists.";
    case pfERROR_CLASS_UNKNOWN:
        return "Cannot find window class.";
    case pfERROR_RESOURCE_MISSING:
        return "The specified resource name cannot be found in the image file.";
    case pfERROR_INVALID_PARAMETER:
        return "The parameter is incorrect.";
    case pfERROR_NO_DISPLAY:
        return "The display could not be opened.";
    case pfERROR_INVALID_ACCEL:
        return "Invalid accelerator table handle.";
    default:
        break;
    }
    // One buffer per thread: the next code without a text above may overwrite it.
    static thread_local char s_Text[256];
    return pfGetErrorText(code, s_Text, sizeof(s_Text));
}

pfInstance pfGetModuleInstance()
{
    // One program instance per process; any non-null value serves.
    static int s_Instance = 0;
    return reinterpret_cast<pfInstance>(&s_Instance);
}

void pfSetMainWindow(pfWnd window)
{
    // Stored without a lookup; null stores 0.
    Get().m_MainWindow = IdOf(window);
}

pfWnd pfGetMainWindow()
{
    return HandleOf<pfWnd>(Get().m_MainWindow);
}
