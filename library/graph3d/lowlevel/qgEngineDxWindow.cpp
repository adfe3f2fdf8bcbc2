// qgEngineDxWindow: the engine's own render window, its style switch and its window procedure.
#include "qgEngineDx.h"

#include "pfMenu.h"
#include "pfMessage.h"
#include "pfWindow.h"
#include "pfWindowSystem.h"
#include "qkReportError.h"

namespace {

// Creates the engine's render window and turns its messages into engine state. CreateEngineWindow
// registers the class with EngineWindowProc, which forwards to the static WindowProc; that finds
// the engine through Get() and updates its activity flags, mouse position and wheel. Most messages
// then still reach the default procedure. AdjustWindowStyle later reapplies the style that fits
// m_ActualWindowed.
const char* const s_ClassName = "QKLib Example";
constexpr uint32_t s_WindowedStyle = 0x90CE0000;
constexpr uint32_t s_FullScreenStyle = 0x90080000;

intptr_t EngineWindowProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return qgEngineDx::WindowProc(window, message, wparam, lparam);
}

} // namespace

bool qgEngineDx::CreateEngineWindow()
{
    pfWindowClass windowClass;
    windowClass.m_Style = 0x40;
    windowClass.m_Proc = EngineWindowProc;
    windowClass.m_Instance = pfGetModuleInstance();
    windowClass.m_ClassName = s_ClassName;
    // A class left from an earlier start stays registered; its procedure is the same.
    if (pfRegisterClass(windowClass) != 0)
        m_ClassRegistered = true;
    // Kept in a member because AdjustWindowStyle sets it again in windowed mode.
    m_WindowStyle = m_ActualWindowed ? s_WindowedStyle : s_FullScreenStyle;
    int32_t x = 0, y = 0, width = m_Config.m_FullScreenWidth, height = m_Config.m_FullScreenHeight;
    if (m_ActualWindowed)
    {
        x = m_Config.m_WindowX;
        y = m_Config.m_WindowY;
        width = m_Config.m_WindowWidth;
        height = m_Config.m_WindowHeight;
    }
    // The window layer sizes windows by their client area, which is the back buffer's size.
    pfWnd window = pfCreateWindow(0, s_ClassName, m_WindowTitle.c_str(), m_WindowStyle, x, y, width, height, nullptr,
                                  nullptr, pfGetModuleInstance(), nullptr);
    if (window == nullptr)
    {
        m_LastError = ERR_WINDOW;
        return false;
    }
    m_Window = window;
    pfSetMainWindow(window);
    // A focus window chosen earlier is kept; otherwise the render window takes that part.
    if (m_FocusWindow == nullptr)
        m_FocusWindow = window;
    ReadWindowRects();
    return true;
}

void qgEngineDx::AdjustWindowStyle()
{
    pfWnd window = static_cast<pfWnd>(m_Window);
    if (window == nullptr)
        return;
    if (m_ActualWindowed)
        pfSetWindowStyle(window, m_WindowStyle);
    else
    {
        pfSetWindowStyle(window, s_FullScreenStyle);
        // The menu is taken away as well, as it would cover part of a full screen window.
        pfSetMenu(window, nullptr);
    }
}

intptr_t qgEngineDx::WindowProc(void* handle, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    pfWnd window = static_cast<pfWnd>(handle);
    qgEngineDx* engine = Get();
    // Messages can arrive while no engine exists, for instance during creation or teardown.
    if (engine == nullptr)
        return pfDefWindowProc(window, message, wparam, lparam);
    // The two helpers call back only on a real change, so several messages about the same switch
    // lead to one callback. The flag is set before the call, so a callback that causes further
    // messages does not run again.
    auto activate = [engine] {
        if (!engine->m_Active)
        {
            engine->m_Active = true;
            if (engine->m_OnActivate != nullptr)
                engine->m_OnActivate();
        }
    };
    auto deactivate = [engine] {
        if (engine->m_Active)
        {
            engine->m_Active = false;
            if (engine->m_OnDeactivate != nullptr)
                engine->m_OnDeactivate();
        }
    };
    switch (message)
    {
    case pfWM_DESTROY:
        pfPostQuitMessage(0);
        return 0;
    case pfWM_SETFOCUS:
        activate();
        break;
    case pfWM_KILLFOCUS:
        // Marks the mouse position as unknown until the next move message.
        engine->m_MouseX = -1;
        break;
    case pfWM_SIZE:
        // Every size message makes the device usable except the two cases below that clear the
        // flag again.
        engine->m_DeviceActive = true;
        switch (wparam)
        {
        case pfSIZE_MINIMIZED:
            deactivate();
            engine->m_DeviceActive = false;
            break;
        case pfSIZE_MAXIMIZED:
            activate();
            break;
        case pfSIZE_MAXHIDE:
            engine->m_DeviceActive = false;
            break;
        case pfSIZE_RESTORED:
        case pfSIZE_MAXSHOW:
            break;
        default:
            qkReportError(qkERR_FAILED, "qgWindowDx", 109, nullptr, "Mais c koi donc ce message WM_SIZE a la con");
            break;
        }
        break;
    case pfWM_CANCELMODE:
        deactivate();
        break;
    case pfWM_NCACTIVATE:
        if (wparam == 0)
            deactivate();
        else
            activate();
        break;
    case pfWM_SYSCOMMAND:
        // In full screen these commands are swallowed, because moving, sizing, the menu key or
        // monitor saving would disturb the picture.
        if ((wparam == pfSC_SIZE || wparam == pfSC_MOVE || wparam == pfSC_MAXIMIZE || wparam == pfSC_KEYMENU ||
             wparam == pfSC_MONITORPOWER) &&
            !engine->m_ActualWindowed)
            return 1;
        break;
    case pfWM_MOUSEMOVE:
        // The low word is x and the high word is y: 0x006400C8 gives 200 and 100.
        engine->m_MouseX = int32_t(uint32_t(lparam) & 0xFFFF);
        engine->m_MouseY = int32_t((uint32_t(lparam) >> 16) & 0xFFFF);
        break;
    case pfWM_MOUSEWHEEL:
        // The high word is signed: 0xFF88 becomes -120, a turn towards the user.
        engine->m_WheelDelta = int32_t(int16_t(uint16_t((wparam >> 16) & 0xFFFF)));
        break;
    default:
        break;
    }
    return pfDefWindowProc(window, message, wparam, lparam);
}
