// pfWindowInternal: the state the files of the window layer share, outside its interface.
#pragma once

#include "pfAccelerator.h"
#include "pfAsyncInput.h"
#include "pfDisplayMode.h"
#include "pfInputDevice.h"
#include "pfResource.h"
#include "pfWindowTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
class pfWindowHost;

namespace pfWindowInternal {

struct ClassRecord
{
    std::string m_Name;
    uint32_t m_Style = 0;
    pfWndProc m_Proc = nullptr;
    pfIcon m_Icon = nullptr;
    pfIcon m_SmallIcon = nullptr;
    pfCursor m_Cursor = nullptr;
    pfBrush m_Background = nullptr;
    bool m_Wide = false;
    uint32_t m_Atom = 0;
};

struct WindowRecord
{
    uintptr_t m_Id = 0;
    ClassRecord* m_Class = nullptr;
    pfWndProc m_Proc = nullptr;
    bool m_Wide = false;
    std::string m_Title;
    int32_t m_X = 0, m_Y = 0, m_Width = 0, m_Height = 0;
    uint32_t m_Style = 0;
    uint32_t m_ExStyle = 0;
    bool m_Visible = false;
    bool m_Minimized = false;
    bool m_NeedsPaint = false;
    bool m_TrackLeave = false;
    bool m_MouseInside = false;
    bool m_Destroying = false;
    bool m_Fullscreen = false;
    pfDisplayMode m_FullscreenMode;
    uintptr_t m_Parent = 0;
    uintptr_t m_Menu = 0;
    intptr_t m_UserData = 0;
    void* m_CreateParam = nullptr;
    SDL_Window* m_Sdl = nullptr;
    uint32_t m_SdlId = 0;
    // The other toolkit's window that shows it (hosted windows only).
    pfWindowHost* m_Host = nullptr;
    pfPoint m_Mouse;
    // The last button-down, for double clicks: button, time and place.
    int32_t m_LastDownButton = -1;
    uint32_t m_LastDownTime = 0;
    pfPoint m_LastDownPoint;
};

struct MenuItem
{
    uint32_t m_Flags = 0;
    uint32_t m_Command = 0;
    uintptr_t m_Popup = 0;
    std::string m_Text;
};

struct MenuRecord
{
    uintptr_t m_Id = 0;
    bool m_IsPopup = false;
    uintptr_t m_OwnerMenu = 0; // the menu whose item holds this popup
    uintptr_t m_Window = 0;    // the window whose bar it is
    std::vector<MenuItem> m_Items;
};

struct DeviceRecord
{
    pfInputDeviceKind m_Kind = pfInputDeviceKind::Keyboard;
    uintptr_t m_Window = 0;
    uint32_t m_Flags = 0;
    bool m_Acquired = false;
    bool m_Lost = false;
    // The mouse's movement and wheel since its previous read.
    int32_t m_DX = 0, m_DY = 0, m_DZ = 0;
};

// Everything of the layer, made on first use and reset by pfWindowShutdown.
struct State
{
    bool m_Chosen = false;
    bool m_Headless = true;
    bool m_SdlVideo = false;
    // Set while a host maker is: the layer runs its headless form, and top-level windows are hosted.
    bool m_Hosted = false;
    uintptr_t m_NextId = 1;
    uint32_t m_NextAtom = 1;
    std::map<std::string, std::unique_ptr<ClassRecord>> m_Classes; // key: lower-cased name
    std::map<uintptr_t, std::unique_ptr<WindowRecord>> m_Windows;
    std::map<uintptr_t, std::unique_ptr<MenuRecord>> m_Menus;
    std::map<uintptr_t, std::vector<pfAccel>> m_Accels;
    std::map<uintptr_t, std::unique_ptr<DeviceRecord>> m_Devices;
    std::deque<pfMsg> m_Queue;
    bool m_QuitPending = false;
    int32_t m_QuitCode = 0;
    uintptr_t m_Focus = 0;
    uintptr_t m_MainWindow = 0;
    uint8_t m_VirtualKeys[256] = {};
    uint8_t m_HeadlessKeys[512] = {};
    uint8_t m_MouseButtons[4] = {};
    // The system cursor's display count (shown at 0 or more).
    int32_t m_CursorCount = 0;
    // The program's colour cursor (its image and hotspot; the SDL cursor made of it in the SDL form) and whether
    // the window hides the system cursor by itself, whatever the count says.
    pfColorCursorImage m_ColorCursor;
    SDL_Cursor* m_SdlColorCursor = nullptr;
    bool m_CursorHidden = false;
};

State& Get();
// Chooses the form on first use.
void Choose();
uint32_t Now();
void SetError(uint32_t code);

uintptr_t IdOf(const void* handle);
template <class H> H HandleOf(uintptr_t id)
{
    return reinterpret_cast<H>(id);
}
WindowRecord* FindWindow(pfWnd window);
WindowRecord* FindWindowById(uintptr_t id);
MenuRecord* FindMenu(pfMenu menu);
// The top-level window that holds the window (itself when it has no parent).
uintptr_t TopLevelOf(uintptr_t id);

// The ways in of the input, shared by the headless form and the SDL events.
void KeyEvent(int32_t sdlScancode, bool down, bool repeat);
void TextEvent(const char* utf8);
void MouseMoveEvent(uintptr_t window, int32_t x, int32_t y, int32_t dx, int32_t dy);
void MouseLeaveEvent(uintptr_t window);
void MouseButtonEvent(uintptr_t window, int32_t button, bool down);
void WheelEvent(uintptr_t window, int32_t delta);
void FocusEvent(uintptr_t window, bool gained);
void PostTo(uintptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// The hosted form (pfWindowHost.cpp): the new top-level window's host; false when the maker refuses it.
bool HostCreateWindow(WindowRecord& window);
bool HostMakerSet();

// The SDL form (pfSdlWindow.cpp): video start and stop, windows, events, modes.
bool SdlStartVideo();
void SdlStopVideo();
bool SdlCreateWindow(WindowRecord& window);
void SdlDestroyWindow(WindowRecord& window);
void SdlShowWindow(WindowRecord& window, bool show, bool minimize);
void SdlMoveWindow(WindowRecord& window);
void SdlSetTitle(WindowRecord& window);
void SdlPumpEvents();
bool SdlKeyboardState(uint8_t* keys256);
bool SdlDesktopMode(pfDisplayMode& mode);
uint32_t SdlModeCount();
bool SdlMode(uint32_t index, pfDisplayMode& mode);
bool SdlSetFullscreen(WindowRecord& window, const pfDisplayMode* mode);
bool SdlWaitEvent();

} // namespace pfWindowInternal
