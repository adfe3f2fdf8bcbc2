// qoWin32Window: the object of the program's main window and its menu.
#include "qoWin32Window.h"

#include "pfWindow.h"
#include "qkMem.h"
#include "qkShowLastError.h"
#include "qoWin32Api.h"
#include "qoWin32Manager.h"
#include "qoWin32Menu.h"

// Creates the program's main window and ties two things to it: a menu holder and the identifier of
// an attached child. Creation ends in Attach, which runs only when the platform returned a handle.
// A menu change goes through ReleaseMenu first, so the object has one holder at most. Move and
// size events run the base handling and then LayoutAttached, which finds the child through the
// window manager.
qoWin32Window::qoWin32Window()
{
    m_Kind = KindWindow;
    m_StateValue = -1;
}

qoWin32Window::~qoWin32Window()
{
    ReleaseMenu();
}

bool qoWin32Window::CreateMain(pfInstance instance, const char* title, int32_t x, int32_t y, int32_t width,
                               int32_t height, bool visible, const char* className, uint32_t style, uint32_t exStyle,
                               pfMenu menu)
{
    pfWnd window = pfCreateWindow(exStyle, className, title, visible ? style | pfWS_VISIBLE : style, x, y, width,
                                  height, nullptr, menu, instance, nullptr);
    if (window == nullptr)
    {
        // The error box comes straight after the failed call, before another platform call can
        // replace the last error.
        qkShowLastError();
        return false;
    }
    Attach(window, nullptr);
    return true;
}

bool qoWin32Window::CreateMainW(pfInstance instance, const char16_t* title, int32_t x, int32_t y, int32_t width,
                                int32_t height, bool visible, const char16_t* className, uint32_t style,
                                uint32_t exStyle, pfMenu menu)
{
    pfWnd window = pfCreateWindowW(exStyle, className, title, visible ? style | pfWS_VISIBLE : style, x, y, width,
                                   height, nullptr, menu, instance, nullptr);
    if (window == nullptr)
    {
        qkShowLastError();
        return false;
    }
    Attach(window, nullptr);
    return true;
}

void qoWin32Window::ReleaseMenu()
{
    if (m_MenuHolder != nullptr)
    {
        qkDELETE(m_MenuHolder);
        // Cleared because SetMenu and the destructor both come through here; a stale pointer would
        // be deleted twice.
        m_MenuHolder = nullptr;
    }
}

bool qoWin32Window::SetMenu(uint32_t resourceId)
{
    // The old holder goes first: overwriting the pointer would leak it along with the menu it
    // owns.
    ReleaseMenu();
    // Without a holder the window keeps no menu; the answer is true either way, as the holder's set-up answers.
    m_MenuHolder = qkNEW(29, qoWin32Menu);
    if (m_MenuHolder == nullptr)
        return true;
    return m_MenuHolder->Setup(m_Window, resourceId);
}

pfMenu qoWin32Window::GetMenu() const
{
    return m_MenuHolder != nullptr ? m_MenuHolder->GetMenu() : nullptr;
}

void qoWin32Window::LayoutAttached()
{
    if (m_StateValue == -1)
        return;
    // The child is looked up by identifier on each event, so no pointer to it is held between
    // events.
    qoWin32Manager* manager = qoWin32Manager::Get();
    qoWin32* attached = manager != nullptr ? manager->GetObject(m_StateValue) : nullptr;
    // A control that lays itself out along its parent does so on this call.
    if (attached != nullptr)
        qoWin32Api::MoveWindow(attached->GetWindow(), 0, 0, 0, 0, false);
}

void qoWin32Window::OnMove(int32_t x, int32_t y)
{
    qoWin32::OnMove(x, y);
    LayoutAttached();
}

void qoWin32Window::OnSize(uint32_t sizeType, int32_t width, int32_t height)
{
    qoWin32::OnSize(sizeType, width, height);
    LayoutAttached();
}
