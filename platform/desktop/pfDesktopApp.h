// pfDesktopApp: the desktop's start and end, its form (wx on a display, or headless), its loop and its clock.
#pragma once

#include "pfDesktopTypes.h"

#include <cstdint>
#include <functional>
#include <string>

class pfDesktopWindow;

// The program keeps its own main and its own loop; the desktop layer starts wxWidgets beside it (no wx main)
// and runs wx's events from the program's loop:
// - DispatchPending, called by the program's loop once a frame, handles every wx event that waits, the calls
//   posted to the desktop, and the timers that are due; it never waits;
// - RunNestedLoop runs the same until EndNestedLoop is called (or the program is asked to quit), calling the
//   loop hook on every pass so that the program's own windows keep going (a debugger's break loop uses it).
//
// The form is chosen at Start: headless when the setting VH_DESKTOP is "headless" or there is no display
// (neither DISPLAY nor WAYLAND_DISPLAY set), wx otherwise. Headless, the windows are models without views and
// work the same; a nested loop there ends by itself as soon as one pass finds nothing to do (nobody is there
// to end it), so a test posts what a person would do before it runs the loop.
class pfDesktopApp
{
public:
    // What RunNestedLoop gives besides the code handed to EndNestedLoop.
    enum : int32_t
    {
        LoopNothingLeft = -1000,
        LoopQuit = -1001,
    };

    // Starts the desktop in its form; true when running (also when it already was). False when the wx form
    // cannot start wx on the display (the layer then stays stopped: it never falls back silently).
    static bool Start();
    static bool IsStarted();
    static bool IsHeadless();
    // Ends the form: windows still open are the caller's to delete first; posted calls and the hooks are
    // dropped; wx is cleaned up. The next Start
    // chooses the form again (tests switch forms with it).
    static void Shutdown();

    // One pass of the desktop's events; the number of things handled (events, posted calls, timer ticks).
    static uint32_t DispatchPending();
    static int32_t RunNestedLoop();
    static void EndNestedLoop(int32_t code);
    static uint32_t GetNestedDepth();
    // The program asks to quit: every nested loop ends with LoopQuit, and IsQuitRequested tells the program.
    static void RequestQuit();
    static bool IsQuitRequested();
    static void ClearQuit();
    // Called on every pass of a nested loop: the program's own loop step (its windows, its messages). Gives
    // the hook it replaces, so that a nested loop's owner can put it back.
    using LoopHook = std::function<void()>;
    static LoopHook SetLoopHook(LoopHook hook);

    // Sees every key of every desktop window before the window's own key handler (a break loop's step keys
    // work whichever window has the focus); true keeps the key from the window. Gives the hook it replaces.
    using KeyHook = std::function<bool(pfDesktopWindow& window, const pfDesktopKey& key)>;
    static KeyHook SetKeyHook(KeyHook hook);

    // Runs a call at the next pass of the desktop's loop, in order of posting. Headless tests post what a
    // person would do this way before a nested loop runs.
    static void Post(std::function<void()> call);

    // The desktop's millisecond clock, which the timers follow: by default the time since the process began;
    // tests put in a source of their own (null returns to the default).
    using TickSource = uint32_t (*)();
    static TickSource SetTickSource(TickSource source);
    static uint32_t GetTickCount();

    // The clipboard's text (the system's in the wx form, the desktop's own headless).
    static std::string GetClipboardText();
    static void SetClipboardText(const std::string& text);
};
