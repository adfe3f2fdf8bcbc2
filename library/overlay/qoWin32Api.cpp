// qoWin32Api: the guarded window calls of the overlay layer.
#include "qoWin32Api.h"

#include "pfMenu.h"
#include "qkShowLastError.h"

namespace {

// Passes the result through unchanged, so the caller can still test it after the box. The failure
// is a separate argument because its sign differs by type: false, a null procedure or an atom of
// 0.
template <class T> T Shown(T result, bool failed)
{
    if (failed)
        qkShowLastError();
    return result;
}

} // namespace

bool qoWin32Api::IsWindow(pfWnd window)
{
    // No box here: false is an ordinary answer, and qoWin32::Destroy relies on asking quietly
    // about a window that may be gone.
    return pfIsWindow(window);
}

pfMenu qoWin32Api::GetMenu(pfWnd window)
{
    // Null can simply mean a window without a menu, so it is not shown as an error.
    return pfGetMenu(window);
}

bool qoWin32Api::SetMenu(pfWnd window, pfMenu menu)
{
    const bool ok = pfSetMenu(window, menu);
    return Shown(ok, !ok);
}

bool qoWin32Api::MoveWindow(pfWnd window, int32_t x, int32_t y, int32_t width, int32_t height, bool repaint)
{
    const bool ok = pfMoveWindow(window, x, y, width, height, repaint);
    return Shown(ok, !ok);
}

bool qoWin32Api::DestroyMenu(pfMenu menu)
{
    const bool ok = pfDestroyMenu(menu);
    return Shown(ok, !ok);
}

bool qoWin32Api::UpdateWindow(pfWnd window)
{
    const bool ok = pfUpdateWindow(window);
    return Shown(ok, !ok);
}

bool qoWin32Api::ShowWindow(pfWnd window, int32_t showCommand)
{
    // In Win32 this answer tells whether the window was visible before, not whether the call
    // worked, so it can't be tested as a failure.
    return pfShowWindow(window, showCommand);
}

pfWndProc qoWin32Api::SetWindowProc(pfWnd window, pfWndProc proc)
{
    pfWndProc previous = pfSetWindowProc(window, proc);
    return Shown(previous, previous == nullptr);
}

uint32_t qoWin32Api::RegisterClass(const pfWindowClass& windowClass)
{
    const uint32_t atom = pfRegisterClass(windowClass);
    return Shown(atom, atom == 0);
}

uint32_t qoWin32Api::RegisterClassW(const pfWindowClassW& windowClass)
{
    const uint32_t atom = pfRegisterClassW(windowClass);
    return Shown(atom, atom == 0);
}
