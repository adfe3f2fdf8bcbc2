// pfMessage: the message queue: posting, sending, peeking, translating, dispatching and quit.
#include "pfMessage.h"

#include "pfScanCode.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

using namespace pfWindowInternal;

namespace pfWindowInternal {

// Keeps one queue in the shared State and hands it out in a fixed order: posted messages first,
// then a pending quit, then paint requests. Window events and translated keys enter through
// PostTo, while pfSendMessage skips the queue and calls the window procedure directly. A program
// loops over pfGetMessage, pfTranslateMessage and pfDispatchMessage until pfGetMessage answers
// false.
void PostTo(uintptr_t window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    State& state = Get();
    pfMsg msg;
    msg.m_Window = HandleOf<pfWnd>(window);
    msg.m_Message = message;
    msg.m_WParam = wparam;
    msg.m_LParam = lparam;
    msg.m_Time = Now();
    WindowRecord* record = FindWindowById(window);
    if (record != nullptr)
        msg.m_Point = record->m_Mouse;
    state.m_Queue.push_back(msg);
}

} // namespace pfWindowInternal

bool pfPostMessage(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    Choose();
    if (window != nullptr && FindWindow(window) == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return false;
    }
    PostTo(IdOf(window), message, wparam, lparam);
    return true;
}

intptr_t pfSendMessage(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    WindowRecord* record = FindWindow(window);
    if (record == nullptr)
    {
        SetError(pfERROR_INVALID_WINDOW);
        return 0;
    }
    // Nothing reads the record after this copy, so the procedure may destroy its own window during
    // the call.
    pfWndProc proc = record->m_Proc;
    return proc != nullptr ? proc(window, message, wparam, lparam) : 0;
}

void pfPostQuitMessage(int32_t exitCode)
{
    State& state = Get();
    // Quit is a flag, not a queue entry, so messages posted later still come out before it. A
    // second call before it is taken replaces the code.
    state.m_QuitPending = true;
    state.m_QuitCode = exitCode;
}

bool pfPeekMessage(pfMsg& msg, bool remove)
{
    Choose();
    State& state = Get();
    if (!state.m_Headless && state.m_SdlVideo)
        SdlPumpEvents();
    if (!state.m_Queue.empty())
    {
        msg = state.m_Queue.front();
        if (remove)
            state.m_Queue.pop_front();
        return true;
    }
    if (state.m_QuitPending)
    {
        msg = pfMsg();
        msg.m_Message = pfWM_QUIT;
        // The cast through intptr_t keeps the sign: exit code -1 becomes a value with all bits
        // set.
        msg.m_WParam = static_cast<uintptr_t>(static_cast<intptr_t>(state.m_QuitCode));
        msg.m_Time = Now();
        if (remove)
            state.m_QuitPending = false;
        return true;
    }
    // Reached when the queue is empty and no quit is pending. The flag is not cleared here, so the
    // same window is reported again until it has been painted.
    for (auto& window : state.m_Windows)
        if (window.second->m_NeedsPaint && window.second->m_Visible && !window.second->m_Destroying)
        {
            msg = pfMsg();
            msg.m_Window = HandleOf<pfWnd>(window.first);
            msg.m_Message = pfWM_PAINT;
            msg.m_Time = Now();
            return true;
        }
    return false;
}

bool pfGetMessage(pfMsg& msg)
{
    for (;;)
    {
        if (pfPeekMessage(msg, true))
            return msg.m_Message != pfWM_QUIT;
        State& state = Get();
        if (state.m_Headless || !state.m_SdlVideo || !SdlWaitEvent())
        {
            msg = pfMsg();
            return false;
        }
    }
}

bool pfTranslateMessage(const pfMsg& msg)
{
    if (msg.m_Message != pfWM_KEYDOWN && msg.m_Message != pfWM_SYSKEYDOWN)
        return false;
    uint32_t character = 0;
    switch (msg.m_WParam)
    {
    case pfVK_BACK:
        character = 8;
        break;
    case pfVK_TAB:
        character = 9;
        break;
    case pfVK_RETURN:
        character = 13;
        break;
    case pfVK_ESCAPE:
        character = 27;
        break;
    default:
        return false;
    }
    // The character goes to the back of the queue, behind messages already waiting. Return in
    // pfWM_KEYDOWN posts pfWM_CHAR with 13; in pfWM_SYSKEYDOWN it posts pfWM_SYSCHAR.
    PostTo(IdOf(msg.m_Window), msg.m_Message == pfWM_KEYDOWN ? pfWM_CHAR : pfWM_SYSCHAR, character, msg.m_LParam);
    return true;
}

intptr_t pfDispatchMessage(const pfMsg& msg)
{
    if (msg.m_Window == nullptr)
        return 0;
    return pfSendMessage(msg.m_Window, msg.m_Message, msg.m_WParam, msg.m_LParam);
}

uint32_t pfGetQueueLength()
{
    // A pending quit and windows waiting for paint are not counted.
    return static_cast<uint32_t>(Get().m_Queue.size());
}

int16_t pfGetKeyState(uint32_t virtualKey)
{
    if (virtualKey > 255)
        return 0;
    // The high bit makes the result negative (-32768), so callers can test for a value below 0.
    return Get().m_VirtualKeys[virtualKey] != 0 ? static_cast<int16_t>(0x8000) : 0;
}
