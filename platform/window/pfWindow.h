// pfWindow: window classes, windows and their procedures, focus, painting and mouse tracking.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

// A window class: the procedure and look shared by the windows made with its name.
struct pfWindowClass
{
    uint32_t m_Style = 0;
    pfWndProc m_Proc = nullptr;
    pfInstance m_Instance = nullptr;
    pfIcon m_Icon = nullptr;
    pfCursor m_Cursor = nullptr;
    pfBrush m_Background = nullptr;
    pfIcon m_SmallIcon = nullptr;
    const char* m_ClassName = nullptr;
};

// The wide twin: the same with a 16-bit class name.
struct pfWindowClassW
{
    uint32_t m_Style = 0;
    pfWndProc m_Proc = nullptr;
    pfInstance m_Instance = nullptr;
    pfIcon m_Icon = nullptr;
    pfCursor m_Cursor = nullptr;
    pfBrush m_Background = nullptr;
    pfIcon m_SmallIcon = nullptr;
    const char16_t* m_ClassName = nullptr;
};

// Registers a class; 0 (last error set) for a null procedure, an empty name or a name already registered;
// else a non-zero class number. Names compare without regard to case.
uint32_t pfRegisterClass(const pfWindowClass& windowClass);
uint32_t pfRegisterClassW(const pfWindowClassW& windowClass);
bool pfUnregisterClass(const char* className);
// Whether a class of that name is registered, and whether it was registered wide.
bool pfIsClassRegistered(const char* className, bool* wide);
// Sets the class's icon (the class of the window); the previous icon.
pfIcon pfSetClassIcon(pfWnd window, pfIcon icon);
pfIcon pfGetClassIcon(pfWnd window);

// Creates a window of a registered class: it receives pfWM_CREATE through its class procedure (a result of
// -1 refuses the creation) and is visible when the style holds pfWS_VISIBLE. A top-level window of the SDL
// form gets an SDL window (hidden until shown). Null, last error set, for an unknown class, a parent that is
// no window, a menu that is no menu, or when the SDL window cannot be made. The size is the window's client
// size; the position its place on the screen (or in the parent).
pfWnd pfCreateWindow(uint32_t exStyle, const char* className, const char* title, uint32_t style, int32_t x, int32_t y,
                     int32_t width, int32_t height, pfWnd parent, pfMenu menu, pfInstance instance, void* param);
pfWnd pfCreateWindowW(uint32_t exStyle, const char16_t* className, const char16_t* title, uint32_t style, int32_t x,
                      int32_t y, int32_t width, int32_t height, pfWnd parent, pfMenu menu, pfInstance instance,
                      void* param);
// Destroys the window and its children: each receives pfWM_DESTROY (the parent first), loses its focus, its
// menu is destroyed with it, and its handle stops naming a window. False for a handle that is no window.
bool pfDestroyWindow(pfWnd window);
bool pfIsWindow(pfWnd window);
bool pfIsWindowUnicode(pfWnd window);
bool pfIsWindowVisible(pfWnd window);
pfWnd pfGetParent(pfWnd window);
// The creation parameter handed to pfCreateWindow.
void* pfGetCreateParam(pfWnd window);

// Replaces the window's procedure; the previous one, or null (last error set) for a handle that is no window.
pfWndProc pfSetWindowProc(pfWnd window, pfWndProc proc);
pfWndProc pfGetWindowProc(pfWnd window);
// A pointer-sized value the window keeps for its owner; the previous value.
intptr_t pfSetWindowUserData(pfWnd window, intptr_t value);
intptr_t pfGetWindowUserData(pfWnd window);
// Calls a procedure; a null procedure gives the default procedure's answer.
intptr_t pfCallWindowProc(pfWndProc proc, pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
// The default answers: pfWM_CLOSE destroys the window, pfWM_SYSCOMMAND pfSC_CLOSE posts pfWM_CLOSE,
// pfWM_PAINT validates the window; everything else gives 0.
intptr_t pfDefWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);
intptr_t pfDefWindowProcW(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam);

// Shows, hides, minimises or restores; the previous visibility. Minimising sends pfWM_SIZE pfSIZE_MINIMIZED.
bool pfShowWindow(pfWnd window, int32_t showCommand);
// Sends pfWM_PAINT at once when the window needs painting; false for a handle that is no window.
bool pfUpdateWindow(pfWnd window);
// Moves and sizes; sends pfWM_MOVE and pfWM_SIZE when they change; repaints when asked.
bool pfMoveWindow(pfWnd window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint);
bool pfGetClientRect(pfWnd window, pfRect& rect);
// The window's rectangle on the screen: its position and its client size grown by its style's frame.
bool pfGetWindowRect(pfWnd window, pfRect& rect);
// The SDL window behind a top-level window of the SDL form (an SDL_Window), null in the headless form.
void* pfGetNativeWindow(pfWnd window);
bool pfGetWindowPos(pfWnd window, pfPoint& position);
bool pfSetWindowText(pfWnd window, const char* text);
// Copies the title (UTF-8) into the buffer, cut to its size; the title's full length.
uint32_t pfGetWindowText(pfWnd window, char* buffer, uint32_t size);
// Brings a top-level window to the top; false for a handle that is no window.
bool pfBringWindowToTop(pfWnd window);
// The window style bits; pfSetWindowStyle replaces them and returns the previous ones.
uint32_t pfGetWindowStyle(pfWnd window);
uint32_t pfSetWindowStyle(pfWnd window, uint32_t style);
// The size of the window for a client size with that style: a menu bar adds pfMENU_BAR_HEIGHT.
enum : int32_t
{
    pfMENU_BAR_HEIGHT = 20,
    pfCAPTION_HEIGHT = 24,
    pfFRAME_WIDTH = 4,
};
bool pfAdjustWindowRect(pfRect& rect, uint32_t style, bool menu);

// Keyboard focus: the window that receives key messages. pfSetFocus sends pfWM_KILLFOCUS to the window that
// had it and pfWM_SETFOCUS to the new one; the previous focus window.
pfWnd pfSetFocus(pfWnd window);
pfWnd pfGetFocus();

// Painting: a window needs painting after pfInvalidateRect, a move that asks for it or being shown; the queue
// then gives it pfWM_PAINT when nothing else waits. pfBeginPaint validates the window.
bool pfInvalidateRect(pfWnd window, bool erase);
bool pfNeedsPaint(pfWnd window);
pfDC pfBeginPaint(pfWnd window);
bool pfEndPaint(pfWnd window, pfDC dc);
pfDC pfGetDC(pfWnd window);
bool pfReleaseDC(pfWnd window, pfDC dc);
// The window a device context belongs to.
pfWnd pfWindowOfDC(pfDC dc);

// Mouse tracking: after pfTrackMouseLeave, the window receives one pfWM_MOUSELEAVE when the mouse next
// leaves it (the request then ends). False for a handle that is no window.
bool pfTrackMouseLeave(pfWnd window);

// The number of windows that exist.
uint32_t pfGetWindowCount();
