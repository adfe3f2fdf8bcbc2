// pfSdlWindow: the SDL form: SDL windows for the top-level windows, and SDL's events as messages and input.
#include "pfScanCode.h"
#include "pfWindow.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <SDL.h>

namespace pfWindowInternal {

// Connects the window layer to SDL: it starts video on demand, mirrors window records into SDL
// windows, and turns SDL events into queued messages or calls to the input functions.
// pfPeekMessage drives the pump, and pfGetMessage uses the wait when nothing is queued. Events
// name windows by SDL's number, which is looked up in the shared window records. Display queries
// start video themselves, so they work before a window exists.
bool SdlStartVideo()
{
    State& state = Get();
    // SDL counts subsystem starts, so the flag keeps them to one, matched by the single quit in
    // SdlStopVideo.
    if (state.m_SdlVideo)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return false;
    state.m_SdlVideo = true;
    // Makes SDL deliver SDL_TEXTINPUT events, the source of typed characters in SdlPumpEvents.
    SDL_StartTextInput();
    return true;
}

void SdlStopVideo()
{
    State& state = Get();
    if (!state.m_SdlVideo)
        return;
    SDL_StopTextInput();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // With nothing else of SDL in use, SDL ends whole, which also lets go of its desktop-bus connection.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0)
        SDL_Quit();
    state.m_SdlVideo = false;
}

bool SdlCreateWindow(WindowRecord& window)
{
    if (!SdlStartVideo())
    {
        SetError(pfERROR_NO_DISPLAY);
        return false;
    }
    // The window's place is where the program puts it; a size of 0 would be refused by SDL.
    window.m_Sdl =
        SDL_CreateWindow(window.m_Title.c_str(), window.m_X, window.m_Y, window.m_Width > 0 ? window.m_Width : 1,
                         window.m_Height > 0 ? window.m_Height : 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (window.m_Sdl == nullptr)
    {
        SetError(pfERROR_NO_DISPLAY);
        return false;
    }
    // Kept because SDL events carry this number and not the window pointer.
    window.m_SdlId = SDL_GetWindowID(window.m_Sdl);
    return true;
}

void SdlDestroyWindow(WindowRecord& window)
{
    SDL_DestroyWindow(window.m_Sdl);
    window.m_Sdl = nullptr;
    // Events still queued for the destroyed window then match no record.
    window.m_SdlId = 0;
}

void SdlShowWindow(WindowRecord& window, bool show, bool minimize)
{
    // Hiding takes precedence: minimize has no effect when show is false.
    if (!show)
        SDL_HideWindow(window.m_Sdl);
    else if (minimize)
        SDL_MinimizeWindow(window.m_Sdl);
    else
    {
        SDL_ShowWindow(window.m_Sdl);
        SDL_RestoreWindow(window.m_Sdl);
    }
}

void SdlMoveWindow(WindowRecord& window)
{
    SDL_SetWindowPosition(window.m_Sdl, window.m_X, window.m_Y);
    SDL_SetWindowSize(window.m_Sdl, window.m_Width > 0 ? window.m_Width : 1, window.m_Height > 0 ? window.m_Height : 1);
}

void SdlSetTitle(WindowRecord& window)
{
    SDL_SetWindowTitle(window.m_Sdl, window.m_Title.c_str());
}

static uintptr_t WindowOfSdl(uint32_t sdlId)
{
    for (auto& window : Get().m_Windows)
        if (window.second->m_SdlId == sdlId && sdlId != 0)
            return window.first;
    return 0;
}

static void HandleWindowEvent(const SDL_WindowEvent& event)
{
    const uintptr_t id = WindowOfSdl(event.windowID);
    WindowRecord* window = FindWindowById(id);
    if (window == nullptr)
        return;
    switch (event.event)
    {
    case SDL_WINDOWEVENT_CLOSE:
        PostTo(id, pfWM_CLOSE, 0, 0);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // The record is updated before the message is posted, so it already holds the new place
        // when the window handles the message.
        window->m_X = event.data1;
        window->m_Y = event.data2;
        PostTo(id, pfWM_MOVE, 0, pfMakeLParam(event.data1, event.data2));
        break;
    // SDL sends this for size changes made by the program as well as by the user.
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        window->m_Width = event.data1;
        window->m_Height = event.data2;
        PostTo(id, pfWM_SIZE, pfSIZE_RESTORED, pfMakeLParam(event.data1, event.data2));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->m_Minimized = true;
        PostTo(id, pfWM_SIZE, pfSIZE_MINIMIZED, 0);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        // SDL also reports a restore after a maximise; the flag limits this message to a return
        // from the minimised state.
        if (window->m_Minimized)
        {
            window->m_Minimized = false;
            PostTo(id, pfWM_SIZE, pfSIZE_RESTORED, pfMakeLParam(window->m_Width, window->m_Height));
        }
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        // Sets a flag instead of posting, so several exposures before the next paint collapse into
        // one pfWM_PAINT, given by pfPeekMessage once the queue is empty.
        window->m_NeedsPaint = true;
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
        FocusEvent(id, true);
        // SDL sends no set-cursor message: the window asks for its cursor when it gets the focus or the pointer.
        PostTo(id, pfWM_SETCURSOR, 0, 0);
        break;
    case SDL_WINDOWEVENT_ENTER:
        PostTo(id, pfWM_SETCURSOR, 0, 0);
        break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        FocusEvent(id, false);
        break;
    case SDL_WINDOWEVENT_LEAVE:
        MouseLeaveEvent(id);
        break;
    default:
        break;
    }
}

void SdlPumpEvents()
{
    SDL_Event event;
    // Empties SDL's queue completely; one pass may post several messages or none.
    while (SDL_PollEvent(&event) == 1)
    {
        switch (event.type)
        {
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Down and up share one path; the repeat flag marks downs that SDL generates while a
            // key is held.
            KeyEvent(event.key.keysym.scancode, event.type == SDL_KEYDOWN, event.key.repeat != 0);
            break;
        case SDL_TEXTINPUT:
            TextEvent(event.text.text);
            break;
        case SDL_MOUSEMOTION:
            MouseMoveEvent(WindowOfSdl(event.motion.windowID), event.motion.x, event.motion.y, event.motion.xrel,
                           event.motion.yrel);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Buttons are renumbered 0 left, 1 middle, 2 right; extra buttons become -1.
            const int32_t button = event.button.button == SDL_BUTTON_LEFT     ? 0
                                   : event.button.button == SDL_BUTTON_MIDDLE ? 1
                                   : event.button.button == SDL_BUTTON_RIGHT  ? 2
                                                                              : -1;
            MouseButtonEvent(WindowOfSdl(event.button.windowID), button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            // One wheel notch counts as 120, so two notches towards the user (y = -2) give -240.
            WheelEvent(WindowOfSdl(event.wheel.windowID), event.wheel.y * 120);
            break;
        default:
            break;
        }
    }
}

bool SdlWaitEvent()
{
    // The null argument leaves the event in SDL's queue for SdlPumpEvents to take. The wait ends
    // after 100 ms at the latest, and pfGetMessage then looks again.
    return SDL_WaitEventTimeout(nullptr, 100) >= 0;
}

static pfDisplayMode FromSdl(const SDL_DisplayMode& sdl)
{
    pfDisplayMode mode;
    mode.m_Width = static_cast<uint32_t>(sdl.w);
    mode.m_Height = static_cast<uint32_t>(sdl.h);
    // SDL counts only the colour bits of formats with an unused byte, so a 32-bit pixel without
    // alpha reports 24; it is given as 32. A 16-bit mode stays 16.
    mode.m_Bits = SDL_BITSPERPIXEL(sdl.format) == 24 ? 32 : SDL_BITSPERPIXEL(sdl.format);
    mode.m_Refresh = static_cast<uint32_t>(sdl.refresh_rate);
    return mode;
}

bool SdlDesktopMode(pfDisplayMode& mode)
{
    SDL_DisplayMode sdl;
    if (!SdlStartVideo() || SDL_GetDesktopDisplayMode(0, &sdl) != 0)
        return false;
    mode = FromSdl(sdl);
    return true;
}

uint32_t SdlModeCount()
{
    if (!SdlStartVideo())
        return 0;
    const int count = SDL_GetNumDisplayModes(0);
    // SDL reports failure as a negative count, which must not reach the unsigned result.
    return count > 0 ? static_cast<uint32_t>(count) : 0;
}

bool SdlMode(uint32_t index, pfDisplayMode& mode)
{
    SDL_DisplayMode sdl;
    if (!SdlStartVideo() || SDL_GetDisplayMode(0, static_cast<int>(index), &sdl) != 0)
        return false;
    mode = FromSdl(sdl);
    return true;
}

bool SdlSetFullscreen(WindowRecord& window, const pfDisplayMode* mode)
{
    // A null mode returns the window to windowed form.
    if (mode == nullptr)
        return SDL_SetWindowFullscreen(window.m_Sdl, 0) == 0;
    // The pixel format stays 0, which lets SDL use the desktop's.
    SDL_DisplayMode wanted{};
    wanted.w = static_cast<int>(mode->m_Width);
    wanted.h = static_cast<int>(mode->m_Height);
    wanted.refresh_rate = static_cast<int>(mode->m_Refresh);
    SDL_DisplayMode closest;
    // The mode must be set before going fullscreen, as SDL_WINDOW_FULLSCREEN switches the display
    // to the window's mode. No match, for instance a size larger than the display offers, gives
    // false and leaves the window as it was.
    if (SDL_GetClosestDisplayMode(0, &wanted, &closest) == nullptr ||
        SDL_SetWindowDisplayMode(window.m_Sdl, &closest) != 0)
        return false;
    return SDL_SetWindowFullscreen(window.m_Sdl, SDL_WINDOW_FULLSCREEN) == 0;
}

} // namespace pfWindowInternal
