// pfDesktopApp: starts wx beside the program's own main, runs its events from the program's loop, and ticks timers.
#include "pfDesktopApp.h"

#include "pfDesktopWindow.h"
#include "pfDesktopWx.h"
#include "pfSettings.h"

#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/evtloop.h>
#include <wx/init.h>

#include <algorithm>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

namespace {

// The wx application object: the program's main stays in control, so it only gives wx its instance.
class pfDesktopWxApp : public wxApp
{
public:
    bool OnInit() override { return true; }
};

enum class Form
{
    Stopped,
    Headless,
    Wx,
};

Form g_Form = Form::Stopped;
wxGUIEventLoop* g_Loop = nullptr;
std::vector<pfDesktopWindow*> g_Windows;
std::deque<std::function<void()>> g_Posted;
pfDesktopApp::LoopHook g_LoopHook;
pfDesktopApp::KeyHook g_KeyHook;
std::vector<int32_t> g_EndCodes;
std::vector<bool> g_EndRequested;
bool g_Quit = false;
pfDesktopApp::TickSource g_TickSource = nullptr;
std::string g_Clipboard;

uint32_t DefaultTicks()
{
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

bool WantsHeadless()
{
    const char* setting = pfGetSetting("VH_DESKTOP");
    if (setting != nullptr && std::strcmp(setting, "headless") == 0)
        return true;
    const char* x11 = pfGetSetting("DISPLAY");
    const char* wayland = pfGetSetting("WAYLAND_DISPLAY");
    return (x11 == nullptr || *x11 == '\0') && (wayland == nullptr || *wayland == '\0');
}

bool IsLive(pfDesktopWindow* window)
{
    return std::find(g_Windows.begin(), g_Windows.end(), window) != g_Windows.end();
}

// Runs the calls posted before this pass; calls they post wait for the next pass.
uint32_t RunPosted()
{
    size_t count = g_Posted.size();
    uint32_t done = 0;
    while (count-- > 0 && !g_Posted.empty())
    {
        std::function<void()> call = std::move(g_Posted.front());
        g_Posted.pop_front();
        if (call)
            call();
        ++done;
    }
    return done;
}

// Ticks every timer that is due; a window deleted by a tick's handler is skipped from then on.
uint32_t RunTimers()
{
    const uint32_t now = pfDesktopApp::GetTickCount();
    struct Due
    {
        pfDesktopWindow* m_Window;
        uint32_t m_Id;
    };
    std::vector<Due> due;
    std::vector<uint32_t> ids;
    for (pfDesktopWindow* window : g_Windows)
    {
        ids.clear();
        window->TakeDueTimers(now, ids);
        for (uint32_t id : ids)
            due.push_back({window, id});
    }
    uint32_t done = 0;
    for (const Due& d : due)
        if (IsLive(d.m_Window) && d.m_Window->HasTimer(d.m_Id))
        {
            d.m_Window->TimerTick(d.m_Id);
            ++done;
        }
    return done;
}

uint32_t RunWx()
{
    if (g_Form != Form::Wx || g_Loop == nullptr)
        return 0;
    uint32_t done = 0;
    while (g_Loop->Pending())
    {
        g_Loop->Dispatch();
        ++done;
    }
    if (wxTheApp != nullptr)
        wxTheApp->ProcessPendingEvents();
    g_Loop->ProcessIdle();
    return done;
}

} // namespace

void pfDesktopRegisterWindow(pfDesktopWindow* window)
{
    g_Windows.push_back(window);
}

void pfDesktopUnregisterWindow(pfDesktopWindow* window)
{
    g_Windows.erase(std::remove(g_Windows.begin(), g_Windows.end(), window), g_Windows.end());
}

bool pfDesktopRunKeyHook(pfDesktopWindow& window, const pfDesktopKey& key)
{
    if (!g_KeyHook)
        return false;
    // From a copy, as the loop hook: what the hook calls may set another in its place.
    const pfDesktopApp::KeyHook hook = g_KeyHook;
    return hook(window, key);
}

bool pfDesktopWxRunning()
{
    return g_Form == Form::Wx;
}

bool pfDesktopApp::Start()
{
    if (g_Form != Form::Stopped)
        return true;
    g_Quit = false;
    if (WantsHeadless())
    {
        g_Form = Form::Headless;
        return true;
    }
    wxApp::SetInstance(new pfDesktopWxApp);
    static int argc = 1;
    static char name[] = "Varnholm";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv))
    {
        std::fprintf(stderr, "pfDesktopApp: wx could not start on the display\n");
        wxEntryCleanup();
        return false;
    }
    // GTK takes the user's locale at its start; number text stays locale-free, as everywhere in the program.
    std::setlocale(LC_NUMERIC, "C");
    if (wxTheApp == nullptr || !wxTheApp->CallOnInit())
    {
        wxEntryCleanup();
        return false;
    }
    // wx's windows expect a running loop; the desktop's passes drive this one.
    g_Loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(g_Loop);
    g_Form = Form::Wx;
    return true;
}

bool pfDesktopApp::IsStarted()
{
    return g_Form != Form::Stopped;
}

bool pfDesktopApp::IsHeadless()
{
    return g_Form == Form::Headless;
}

void pfDesktopApp::Shutdown()
{
    g_Posted.clear();
    g_LoopHook = nullptr;
    g_KeyHook = nullptr;
    g_EndCodes.clear();
    g_EndRequested.clear();
    g_Quit = false;
    if (g_Form == Form::Wx)
    {
        // Windows deleted by their owners are destroyed by wx at its next idle time.
        RunWx();
        RunWx();
        // The text control offers its selection as the primary selection; the program lets go of it before
        // wx ends, so that the offered text is freed.
        wxTheClipboard->UsePrimarySelection(true);
        if (wxTheClipboard->Open())
        {
            wxTheClipboard->Clear();
            wxTheClipboard->Close();
        }
        wxTheClipboard->UsePrimarySelection(false);
        wxEventLoopBase::SetActive(nullptr);
        delete g_Loop;
        g_Loop = nullptr;
        wxEntryCleanup();
    }
    g_Form = Form::Stopped;
}

uint32_t pfDesktopApp::DispatchPending()
{
    if (g_Form == Form::Stopped)
        return 0;
    uint32_t done = RunWx();
    done += RunPosted();
    done += RunTimers();
    return done;
}

int32_t pfDesktopApp::RunNestedLoop()
{
    if (g_Form == Form::Stopped)
        return LoopNothingLeft;
    g_EndRequested.push_back(false);
    g_EndCodes.push_back(0);
    const size_t depth = g_EndRequested.size();
    int32_t result = LoopNothingLeft;
    for (;;)
    {
        const uint32_t done = DispatchPending();
        // The hook runs from a copy: what it calls may run a nested loop of its own, whose owner sets a hook
        // in its place while it runs.
        if (g_LoopHook)
        {
            const LoopHook hook = g_LoopHook;
            hook();
        }
        if (g_EndRequested[depth - 1])
        {
            result = g_EndCodes[depth - 1];
            break;
        }
        if (g_Quit)
        {
            result = LoopQuit;
            break;
        }
        if (g_Form == Form::Headless)
        {
            if (done == 0 && g_Posted.empty())
                break;
        }
        else if (done == 0 && g_Loop != nullptr)
        {
            // Nothing waited: sleep in wx until an event comes, but never so long that timers are late.
            g_Loop->DispatchTimeout(10);
        }
    }
    g_EndRequested.pop_back();
    g_EndCodes.pop_back();
    return result;
}

void pfDesktopApp::EndNestedLoop(int32_t code)
{
    if (g_EndRequested.empty())
        return;
    g_EndRequested.back() = true;
    g_EndCodes.back() = code;
}

uint32_t pfDesktopApp::GetNestedDepth()
{
    return static_cast<uint32_t>(g_EndRequested.size());
}

void pfDesktopApp::RequestQuit()
{
    g_Quit = true;
}

bool pfDesktopApp::IsQuitRequested()
{
    return g_Quit;
}

void pfDesktopApp::ClearQuit()
{
    g_Quit = false;
}

pfDesktopApp::LoopHook pfDesktopApp::SetLoopHook(LoopHook hook)
{
    LoopHook previous = std::move(g_LoopHook);
    g_LoopHook = std::move(hook);
    return previous;
}

pfDesktopApp::KeyHook pfDesktopApp::SetKeyHook(KeyHook hook)
{
    KeyHook previous = std::move(g_KeyHook);
    g_KeyHook = std::move(hook);
    return previous;
}

void pfDesktopApp::Post(std::function<void()> call)
{
    g_Posted.push_back(std::move(call));
}

pfDesktopApp::TickSource pfDesktopApp::SetTickSource(TickSource source)
{
    TickSource previous = g_TickSource;
    g_TickSource = source;
    return previous;
}

uint32_t pfDesktopApp::GetTickCount()
{
    return g_TickSource != nullptr ? g_TickSource() : DefaultTicks();
}

std::string pfDesktopApp::GetClipboardText()
{
    if (g_Form == Form::Wx && wxTheClipboard->Open())
    {
        std::string text;
        if (wxTheClipboard->IsSupported(wxDF_TEXT))
        {
            wxTextDataObject data;
            wxTheClipboard->GetData(data);
            text = pfDesktopFromWx(data.GetText());
        }
        wxTheClipboard->Close();
        return text;
    }
    return g_Clipboard;
}

void pfDesktopApp::SetClipboardText(const std::string& text)
{
    g_Clipboard = text;
    if (g_Form == Form::Wx && wxTheClipboard->Open())
    {
        wxTheClipboard->SetData(new wxTextDataObject(pfDesktopToWx(text)));
        wxTheClipboard->Close();
    }
}
