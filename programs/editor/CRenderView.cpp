// CRenderView: the three input routes of the 3-D view and the resize of the engine's back buffer.
#include "CRenderView.h"

#include "fwkFrameWnd.h"
#include "pfMessage.h"
#include "pfScanCode.h"
#include "pfWindow.h"
#include "qgEngineDx.h"

namespace {

// Routes the 3-D view's input messages and keeps the engine's video mode in step with the window.
// PreTranslateMessage drops what IsViewInput refuses, unpacks the position and wheel step, then
// asks the callbacks in Routes in a fixed order: customization, carpet, and last the world through
// fwkFrameWnd::FrameWindowProc. The first two end the message, while the impostor step only
// listens on the way to the world. Sizes take a separate path, from Resize to ResizeEngine. The
// window methods do nothing until Attach has given a window.
bool IsViewInput(uint32_t message)
{
    switch (message)
    {
    case pfWM_KEYDOWN:
    case pfWM_KEYUP:
    case pfWM_CHAR:
    case pfWM_MOUSEMOVE:
    case pfWM_LBUTTONDOWN:
    case pfWM_LBUTTONUP:
    case pfWM_LBUTTONDBLCLK:
    case pfWM_RBUTTONDOWN:
    case pfWM_RBUTTONUP:
    case pfWM_RBUTTONDBLCLK:
    case pfWM_MBUTTONDOWN:
    case pfWM_MBUTTONUP:
    case pfWM_MBUTTONDBLCLK:
    case pfWM_MOUSEWHEEL:
    case pfWM_MOUSELEAVE:
        return true;
    default:
        return false;
    }
}

// The cast through int16_t keeps the sign: 0xFFFF becomes -1 and not 65535, so a position left of
// the window's origin stays negative.
int32_t LowWord(intptr_t value)
{
    return int16_t(uint16_t(uintptr_t(value) & 0xFFFF));
}

// Also unpacks the wheel step: a wParam of 0xFF880000 gives 0xFF88, which is -120, a turn
// backwards.
int32_t HighWord(intptr_t value)
{
    return int16_t(uint16_t((uintptr_t(value) >> 16) & 0xFFFF));
}

// Null for a key that is not an arrow, so the caller can leave the flags untouched.
uint8_t* ArrowFlag(CRenderView::CarpetInput& input, uintptr_t key)
{
    switch (key)
    {
    case pfVK_UP:
        return &input.m_ArrowUp;
    case pfVK_DOWN:
        return &input.m_ArrowDown;
    case pfVK_LEFT:
        return &input.m_ArrowLeft;
    case pfVK_RIGHT:
        return &input.m_ArrowRight;
    default:
        return nullptr;
    }
}

} // namespace

CRenderView::CRenderView() = default;

CRenderView::~CRenderView() = default;

bool CRenderView::PreTranslateMessage(const pfMsg& msg)
{
    if (!IsViewInput(msg.m_Message))
        return false;
    // Unpacked for every kind of message, but x and y mean something only for mouse messages and
    // delta only for the wheel; the branches below use them only there.
    const int32_t x = LowWord(msg.m_LParam);
    const int32_t y = HighWord(msg.m_LParam);
    const int32_t delta = HighWord(intptr_t(msg.m_WParam));
    // Each callback is tested before its call because an empty std::function throws when called. A
    // missing predicate counts as "not active".
    if (m_Routes.m_CustomizeActive && m_Routes.m_CustomizeActive())
    {
        if (msg.m_Message == pfWM_MOUSEMOVE)
        {
            if (m_Routes.m_CustomizeMouseMove)
                m_Routes.m_CustomizeMouseMove(x, y, m_Previous[0], m_Previous[1]);
            // Stored after the callback, which needs the old position to work out the movement.
            // Before the first recorded move it gets -1, -1.
            m_Previous[0] = x;
            m_Previous[1] = y;
        }
        else if (msg.m_Message == pfWM_MOUSEWHEEL && m_Routes.m_CustomizeWheel)
            m_Routes.m_CustomizeWheel(delta, x, y);
        // Taken even when no callback ran: keys and buttons are swallowed too, so the world does
        // not react while customization is active.
        return true;
    }
    if (m_Routes.m_CarpetVisible && m_Routes.m_CarpetVisible())
    {
        // Stands in when no flags are attached, so the cases can write without testing the
        // pointer; what they write is dropped on return.
        CarpetInput none;
        CarpetInput& input = m_Routes.m_CarpetInput != nullptr ? *m_Routes.m_CarpetInput : none;
        switch (msg.m_Message)
        {
        case pfWM_LBUTTONDOWN:
            // Set before the callback, so that the click handler already finds the button down.
            input.m_Left = 1;
            if (m_Routes.m_CarpetLeftClick)
                m_Routes.m_CarpetLeftClick();
            break;
        case pfWM_RBUTTONDOWN:
            input.m_Right = 1;
            if (m_Routes.m_CarpetRightClick)
                m_Routes.m_CarpetRightClick();
            break;
        case pfWM_MBUTTONDOWN:
            input.m_Middle = 1;
            break;
        case pfWM_LBUTTONUP:
            input.m_Left = 0;
            break;
        case pfWM_RBUTTONUP:
            input.m_Right = 0;
            break;
        case pfWM_MBUTTONUP:
            input.m_Middle = 0;
            break;
        case pfWM_KEYDOWN:
        case pfWM_KEYUP:
            if (uint8_t* flag = ArrowFlag(input, msg.m_WParam))
                *flag = msg.m_Message == pfWM_KEYDOWN ? 1 : 0;
            break;
        case pfWM_MOUSEMOVE:
            if (m_Routes.m_CarpetMouseMove)
                m_Routes.m_CarpetMouseMove(x, y, m_Previous[0], m_Previous[1]);
            m_Previous[0] = x;
            m_Previous[1] = y;
            break;
        case pfWM_MOUSEWHEEL:
            if (m_Routes.m_CarpetWheel)
                m_Routes.m_CarpetWheel(delta, x, y);
            break;
        default:
            break;
        }
        return true;
    }
    // No return in this branch: the palette only notes the cursor and the click, and the world
    // still gets the message. The click flag is only ever set to 1 here, so clearing it falls to
    // its owner.
    if (m_Routes.m_ImpostorVisible && m_Routes.m_ImpostorVisible())
    {
        if (msg.m_Message == pfWM_MOUSEMOVE)
        {
            if (m_Routes.m_ImpostorCursor != nullptr)
            {
                m_Routes.m_ImpostorCursor[0] = float(x);
                m_Routes.m_ImpostorCursor[1] = float(y);
            }
            m_Previous[0] = x;
            m_Previous[1] = y;
        }
        else if (msg.m_Message == pfWM_LBUTTONDOWN && m_Routes.m_ImpostorClick != nullptr)
            *m_Routes.m_ImpostorClick = 1;
    }
    fwkFrameWnd::FrameWindowProc(msg.m_Window, msg.m_Message, msg.m_WParam, msg.m_LParam);
    return true;
}

void CRenderView::Resize(uint32_t /*type*/, int32_t width, int32_t height)
{
    // A minimised window reports 0 by 0; the last real size then stays in m_BackBuffer.
    if (width == 0 || height == 0)
        return;
    // Recorded before the engine is asked, so the size is kept even when ResizeEngine returns
    // early for want of a started engine.
    m_BackBuffer[0] = float(width);
    m_BackBuffer[1] = float(height);
    ResizeEngine(width, height);
}

void CRenderView::ResizeEngine(int32_t width, int32_t height)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !engine->IsStarted())
        return;
    const qgDisplayModeDx mode = engine->GetCurrentMode();
    // Skips a needless mode change: with the mode at 1024 by 768, a second 1024 by 768 ends here,
    // while 1024 by 700 goes on to ChangeResolution.
    if (mode.m_Width == uint32_t(width) && mode.m_Height == uint32_t(height))
        return;
    engine->ChangeResolution(uint32_t(width), uint32_t(height), mode.m_Format, 0);
}

void CRenderView::Show(bool shown)
{
    if (m_Window != nullptr)
        pfShowWindow(m_Window, shown ? pfSW_SHOW : pfSW_HIDE);
}

void CRenderView::MoveTo(int32_t x, int32_t y)
{
    // The window keeps its size: its client area, which is what the layer sizes.
    pfRect rect;
    if (m_Window != nullptr && pfGetClientRect(m_Window, rect))
        pfMoveWindow(m_Window, x, y, rect.m_Right - rect.m_Left, rect.m_Bottom - rect.m_Top, true);
}

void CRenderView::SetClientSize(int32_t width, int32_t height)
{
    // pfMoveWindow sets place and size together, so the present place is read first and handed
    // back unchanged.
    pfPoint at;
    if (m_Window != nullptr && pfGetWindowPos(m_Window, at))
        pfMoveWindow(m_Window, at.m_X, at.m_Y, width, height, true);
}

void CRenderView::Focus()
{
    if (m_Window != nullptr)
        pfSetFocus(m_Window);
}
