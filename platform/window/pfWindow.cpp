// pfWindow: window classes and windows, their procedures, focus, painting and mouse tracking.
#include "pfWindow.h"

#include "pfMenu.h"
#include "pfMessage.h"
#include "pfWideName.h"
#include "pfWindowHost.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>

using namespace pfWindowInternal;

namespace {

std::string LowerName(const char* name)
{
    std::string lower = name != nullptr ? name : "";
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

uint32_t Register(const char* name, uint32_t style, pfWndProc proc, pfIcon icon, pfIcon smallIcon, pfCursor cursor,
                  pfBrush background, bool wide)
{
    Choose();
    if (proc == nullptr || name == nullptr || *name == '\0')
    {
        SetError(pfERROR_INVALID_PARAMETER);
        return 0;
    }
    State& state = Get();
    std::string key = LowerName(name);
    if (state.m_Classes.count(key) != 0)
    {
        SetError(pfERROR_CLASS_EXISTS);
        return 0;
    }
    auto record = std::make_unique<ClassRecord>();
    record->m_Name = name;
    record->m_Style = style;
    record->m_Proc = proc;
    record->m_Icon = icon;
    record->m_SmallIcon = smallIcon;
    record->m_Cursor = cursor;
    record->m_Background = background;
    record->m_Wide = wide;
    record->m_Atom = state.m_NextAtom++;
    const uint32_t atom = record->m_Atom;
    state.m_Classes[key] = std::move(record);
    return atom;
}

ClassRecord* FindClass(const char* name)
{
    auto& classes = Get().m_Classes;
    auto found = classes.find(LowerName(name));
    return found != classes.end() ? found->second.get() : nullptr;
}

pfWnd Create(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
             int32_t width, int32_t height, pfWnd parent, pfMenu menu, void* param, bool wide)
{
    Choose();
    State& state = Get();
    ClassRecord* windowClass = className != nullptr ? FindClass(className) : nullptr;
    if (windowClass == nullptr)
    {
        SetError(pfERROR_CLASS_UNKNOWN);
        return nullptr;
    }
    if (parent != nullptr && FindWindow(parent) == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return nullptr;
    }
    MenuRecord* menuRecord = nullptr;
    if (menu != nullptr)
    {
        menuRecord = FindMenu(menu);
        if (menuRecord == nullptr || menuRecord->m_Window != 0 || menuRecord->m_OwnerMenu != 0)
        {
            SetError(pfERROR_INVALID_MENU);
            return nullptr;
        }
    }
    auto record = std::make_unique<WindowRecord>();
    record->m_Id = state.m_NextId++;
    record->m_Class = windowClass;
    record->m_Proc = windowClass->m_Proc;
    record->m_Wide = wide;
    record->m_Title = title != nullptr ? title : "";
    record->m_X = x;
    record->m_Y = y;
    record->m_Width = std::max(0, width);
    record->m_Height = std::max(0, height);
    record->m_Style = style & ~pfWS_VISIBLE;
    record->m_ExStyle = exStyle;
    record->m_Parent = IdOf(parent);
    record->m_CreateParam = param;
    if (!state.m_Headless && parent == nullptr && !SdlCreateWindow(*record))
        return nullptr; // the SDL form set the last error
    const uintptr_t id = record->m_Id;
    WindowRecord* made = record.get();
    state.m_Windows[id] = std::move(record);
    if (state.m_Hosted && parent == nullptr && !HostCreateWindow(*made))
    {
        state.m_Windows.erase(id);
        SetError(pfERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (menuRecord != nullptr)
    {
        menuRecord->m_Window = id;
        FindWindowById(id)->m_Menu = IdOf(menu);
    }
    pfWnd handle = HandleOf<pfWnd>(id);
    if (pfSendMessage(handle, pfWM_CREATE, 0, reinterpret_cast<intptr_t>(param)) == -1)
    {
        pfDestroyWindow(handle);
        SetError(pfERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if ((style & pfWS_VISIBLE) != 0 && pfIsWindow(handle))
        pfShowWindow(handle, pfSW_SHOW);
    return pfIsWindow(handle) ? handle : nullptr;
}

} // namespace

uint32_t pfRegisterClass(const pfWindowClass& c)
{
    return Register(c.m_ClassName, c.m_Style, c.m_Proc, c.m_Icon, c.m_SmallIcon, c.m_Cursor, c.m_Background, false);
}

uint32_t pfRegisterClassW(const pfWindowClassW& c)
{
    if (c.m_ClassName == nullptr)
    {
        SetError(pfERROR_INVALID_PARAMETER);
        return 0;
    }
    const std::string name = pfWideToUtf8(c.m_ClassName);
    return Register(name.c_str(), c.m_Style, c.m_Proc, c.m_Icon, c.m_SmallIcon, c.m_Cursor, c.m_Background, true);
}

bool pfUnregisterClass(const char* className)
{
    State& state = Get();
    auto found = state.m_Classes.find(LowerName(className));
    if (found == state.m_Classes.end())
    {
        SetError(pfERROR_CLASS_UNKNOWN);
        return false;
    }
    for (auto& window : state.m_Windows)
        if (window.second->m_Class == found->second.get())
        {
            SetError(pfERROR_INVALID_PARAMETER);
            return false;
        }
    state.m_Classes.erase(found);
    return true;
}

bool pfIsClassRegistered(const char* className, bool* wide)
{
    ClassRecord* record = className != nullptr ? FindClass(className) : nullptr;
    if (record != nullptr && wide != nullptr)
        *wide = record->m_Wide;
    return record != nullptr;
}

pfIcon pfSetClassIcon(pfWnd window, pfIcon icon)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return nullptr;
    }
    pfIcon previous = record->m_Class->m_Icon;
    record->m_Class->m_Icon = icon;
    return previous;
}

pfIcon pfGetClassIcon(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_Class->m_Icon : nullptr;
}

pfWnd pfCreateWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                     int32_t width, int32_t height, pfWnd parent, pfMenu menu, pfInstance, void* param)
{
    return Create(exStyle, className, title, style, x, y, width, height, parent, menu, param, false);
}

pfWnd pfCreateWindowW(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style, int32_t x,
                      int32_t y, int32_t width, int32_t height, pfWnd parent, pfMenu menu, pfInstance, void* param)
{
    if (className == nullptr)
    {
        SetError(pfERROR_CLASS_UNKNOWN);
        return nullptr;
    }
    const std::string name = pfWideToUtf8(className);
    const std::string text = title != nullptr ? pfWideToUtf8(title) : std::string();
    return Create(exStyle, name.c_str(), text.c_str(), style, x, y, width, height, parent, menu, param, true);
}

bool pfDestroyWindow(pfWnd window)
{
    State& state = Get();
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    if (record->m_Destroying)
        return true;
    record->m_Destroying = true;
    const uintptr_t id = record->m_Id;
    if (state.m_Focus == id)
    {
        state.m_Focus = 0;
        pfSendMessage(window, pfWM_KILLFOCUS, 0, 0);
    }
    pfSendMessage(window, pfWM_DESTROY, 0, 0);
    // The children go after their parent was told.
    std::vector<uintptr_t> children;
    for (auto& other : state.m_Windows)
        if (other.second->m_Parent == id)
            children.push_back(other.first);
    for (uintptr_t child : children)
        pfDestroyWindow(HandleOf<pfWnd>(child));
    record = FindWindowById(id);
    if (record == nullptr)
        return true;
    if (record->m_Menu != 0)
    {
        MenuRecord* menu = FindMenu(HandleOf<pfMenu>(record->m_Menu));
        if (menu != nullptr)
            menu->m_Window = 0;
        pfDestroyMenu(HandleOf<pfMenu>(record->m_Menu));
    }
    if (record->m_Sdl != nullptr)
        SdlDestroyWindow(*record);
    if (record->m_Host != nullptr)
    {
        pfWindowHost* host = record->m_Host;
        record->m_Host = nullptr;
        host->HostDetach();
    }
    for (auto& device : state.m_Devices)
        if (device.second->m_Window == id)
        {
            device.second->m_Window = 0;
            device.second->m_Acquired = false;
        }
    // Messages still waiting for the window go with it.
    std::erase_if(state.m_Queue, [id](const pfMsg& msg) { return IdOf(msg.m_Window) == id; });
    if (state.m_MainWindow == id)
        state.m_MainWindow = 0;
    state.m_Windows.erase(id);
    return true;
}

bool pfIsWindow(pfWnd window)
{
    return FindWindow(window) != nullptr;
}

bool pfIsWindowUnicode(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr && record->m_Wide;
}

bool pfIsWindowVisible(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr && record->m_Visible;
}

pfWnd pfGetParent(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? HandleOf<pfWnd>(record->m_Parent) : nullptr;
}

void* pfGetCreateParam(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_CreateParam : nullptr;
}

pfWndProc pfSetWindowProc(pfWnd window, pfWndProc proc)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr || proc == nullptr)
    {
        SetError(record == nullptr ? pfERROR_INVALID_WINDOW : pfERROR_INVALID_PARAMETER);
        return nullptr;
    }
    pfWndProc previous = record->m_Proc;
    record->m_Proc = proc;
    return previous;
}

pfWndProc pfGetWindowProc(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_Proc : nullptr;
}

intptr_t pfSetWindowUserData(pfWnd window, intptr_t value)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return 0;
    }
    intptr_t previous = record->m_UserData;
    record->m_UserData = value;
    return previous;
}

intptr_t pfGetWindowUserData(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_UserData : 0;
}

intptr_t pfCallWindowProc(pfWndProc proc, pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    if (proc == nullptr)
        return pfDefWindowProc(window, message, wparam, lparam);
    return proc(window, message, wparam, lparam);
}

intptr_t pfDefWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return 0;
    switch (message)
    {
    case pfWM_CLOSE:
        pfDestroyWindow(window);
        return 0;
    case pfWM_SYSCOMMAND:
        if (wparam == pfSC_CLOSE)
            pfPostMessage(window, pfWM_CLOSE, 0, 0);
        else if (wparam == pfSC_MINIMIZE)
            pfShowWindow(window, pfSW_MINIMIZE);
        else if (wparam == pfSC_RESTORE)
            pfShowWindow(window, pfSW_RESTORE);
        return 0;
    case pfWM_PAINT:
        record->m_NeedsPaint = false;
        return 0;
    default:
        return 0;
    }
}

intptr_t pfDefWindowProcW(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

bool pfShowWindow(pfWnd window, int32_t showCommand)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    const bool wasVisible = record->m_Visible;
    const bool wasMinimized = record->m_Minimized;
    const bool show = showCommand != pfSW_HIDE;
    const bool minimize = showCommand == pfSW_MINIMIZE || showCommand == pfSW_SHOWMINIMIZED;
    record->m_Visible = show;
    record->m_Minimized = minimize;
    if (show)
        record->m_NeedsPaint = true;
    if (show)
        record->m_Style |= pfWS_VISIBLE;
    else
        record->m_Style &= ~pfWS_VISIBLE;
    if (record->m_Sdl != nullptr)
        SdlShowWindow(*record, show, minimize);
    if (record->m_Host != nullptr)
        record->m_Host->HostShow(show && !minimize);
    if (minimize && !wasMinimized)
        pfSendMessage(window, pfWM_SIZE, pfSIZE_MINIMIZED, 0);
    else if (wasMinimized && show && !minimize)
        pfSendMessage(window, pfWM_SIZE, pfSIZE_RESTORED, pfMakeLParam(record->m_Width, record->m_Height));
    return wasVisible;
}

bool pfUpdateWindow(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    if (record->m_NeedsPaint && record->m_Visible)
        pfSendMessage(window, pfWM_PAINT, 0, 0);
    return true;
}

bool pfMoveWindow(pfWnd window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    width = std::max(0, width);
    height = std::max(0, height);
    const bool moved = record->m_X != x || record->m_Y != y;
    const bool sized = record->m_Width != width || record->m_Height != height;
    record->m_X = x;
    record->m_Y = y;
    record->m_Width = width;
    record->m_Height = height;
    if (repaint)
        record->m_NeedsPaint = true;
    if (record->m_Sdl != nullptr)
        SdlMoveWindow(*record);
    if (record->m_Host != nullptr)
        record->m_Host->HostMove(x, y, width, height);
    if (moved)
        pfSendMessage(window, pfWM_MOVE, 0, pfMakeLParam(x, y));
    if (sized && pfIsWindow(window))
        pfSendMessage(window, pfWM_SIZE, pfSIZE_RESTORED, pfMakeLParam(width, height));
    return true;
}

bool pfGetClientRect(pfWnd window, pfRect& rect)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    rect = pfRect{0, 0, record->m_Width, record->m_Height};
    return true;
}

bool pfGetWindowRect(pfWnd window, pfRect& rect)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    pfRect grown{0, 0, record->m_Width, record->m_Height};
    pfAdjustWindowRect(grown, record->m_Style, record->m_Menu != 0);
    rect = pfRect{record->m_X, record->m_Y, record->m_X + grown.m_Right - grown.m_Left,
                  record->m_Y + grown.m_Bottom - grown.m_Top};
    return true;
}

void* pfGetNativeWindow(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? static_cast<void*>(record->m_Sdl) : nullptr;
}

bool pfGetWindowPos(pfWnd window, pfPoint& position)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    position = pfPoint{record->m_X, record->m_Y};
    return true;
}

bool pfSetWindowText(pfWnd window, const char* text)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    record->m_Title = text != nullptr ? text : "";
    if (record->m_Sdl != nullptr)
        SdlSetTitle(*record);
    if (record->m_Host != nullptr)
        record->m_Host->HostSetTitle(record->m_Title);
    return true;
}

uint32_t pfGetWindowText(pfWnd window, char* buffer, uint32_t size)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
        return 0;
    if (buffer != nullptr && size > 0)
    {
        const size_t count = std::min<size_t>(record->m_Title.size(), size - 1);
        std::memcpy(buffer, record->m_Title.data(), count);
        buffer[count] = 0;
    }
    return static_cast<uint32_t>(record->m_Title.size());
}

bool pfBringWindowToTop(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    return true;
}

uint32_t pfGetWindowStyle(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? record->m_Style : 0;
}

uint32_t pfSetWindowStyle(pfWnd window, uint32_t style)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return 0;
    }
    const uint32_t previous = record->m_Style;
    record->m_Style = (style & ~pfWS_VISIBLE) | (record->m_Visible ? uint32_t(pfWS_VISIBLE) : 0u);
    return previous;
}

bool pfAdjustWindowRect(pfRect& rect, uint32_t style, bool menu)
{
    // A child or a popup without a caption has no frame; the others have a frame and a caption.
    if ((style & (pfWS_CHILD | pfWS_POPUP)) == 0 || (style & pfWS_CAPTION) == pfWS_CAPTION)
    {
        rect.m_Left -= pfFRAME_WIDTH;
        rect.m_Right += pfFRAME_WIDTH;
        rect.m_Top -= pfFRAME_WIDTH + pfCAPTION_HEIGHT;
        rect.m_Bottom += pfFRAME_WIDTH;
    }
    if (menu)
        rect.m_Top -= pfMENU_BAR_HEIGHT;
    return true;
}

pfWnd pfSetFocus(pfWnd window)
{
    State& state = Get();
    if (window != nullptr && FindWindow(window) == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return nullptr;
    }
    const uintptr_t previous = state.m_Focus;
    const uintptr_t next = IdOf(window);
    if (previous == next)
        return HandleOf<pfWnd>(previous);
    state.m_Focus = next;
    if (previous != 0 && FindWindowById(previous) != nullptr)
        pfSendMessage(HandleOf<pfWnd>(previous), pfWM_KILLFOCUS, next, 0);
    if (next != 0 && FindWindowById(next) != nullptr)
        pfSendMessage(window, pfWM_SETFOCUS, previous, 0);
    return HandleOf<pfWnd>(previous);
}

pfWnd pfGetFocus()
{
    return HandleOf<pfWnd>(Get().m_Focus);
}

bool pfInvalidateRect(pfWnd window, bool)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    record->m_NeedsPaint = true;
    return true;
}

bool pfNeedsPaint(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr && record->m_NeedsPaint;
}

// A device context names its window; painting itself belongs to the render layer.
pfDC pfBeginPaint(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return nullptr;
    }
    record->m_NeedsPaint = false;
    return HandleOf<pfDC>(record->m_Id);
}

bool pfEndPaint(pfWnd window, pfDC dc)
{
    return pfIsWindow(window) && IdOf(dc) == IdOf(window);
}

pfDC pfGetDC(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    return record != nullptr ? HandleOf<pfDC>(record->m_Id) : nullptr;
}

bool pfReleaseDC(pfWnd window, pfDC dc)
{
    return pfIsWindow(window) && IdOf(dc) == IdOf(window);
}

pfWnd pfWindowOfDC(pfDC dc)
{
    return FindWindowById(IdOf(dc)) != nullptr ? HandleOf<pfWnd>(IdOf(dc)) : nullptr;
}

bool pfTrackMouseLeave(pfWnd window)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    record->m_TrackLeave = true;
    return true;
}

uint32_t pfGetWindowCount()
{
    return static_cast<uint32_t>(Get().m_Windows.size());
}
