// pfDesktopWindow: the shared model of desktop windows: children, texts, state, focus, keys and timers.
#include "pfDesktopWindow.h"

#include "pfDesktopApp.h"
#include "pfDesktopView.h"
#include "pfDesktopWx.h"

#include <algorithm>

namespace {

pfDesktopWindow* g_Focus = nullptr;

} // namespace

pfDesktopWindow::pfDesktopWindow(pfDesktopWindow* parent, int32_t id) : m_Id(id), m_Parent(parent)
{
    if (m_Parent != nullptr)
        m_Parent->m_Children.push_back(this);
    pfDesktopRegisterWindow(this);
}

pfDesktopWindow::~pfDesktopWindow()
{
    if (m_DestroyHandler)
    {
        std::function<void()> handler = std::move(m_DestroyHandler);
        handler();
    }
    // Children first, while their parent's view still exists for theirs to leave.
    while (!m_Children.empty())
        delete m_Children.back();
    if (g_Focus == this)
        g_Focus = nullptr;
    if (m_View != nullptr)
    {
        m_View->Detach();
        m_View = nullptr;
    }
    if (m_Parent != nullptr)
    {
        auto& siblings = m_Parent->m_Children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    pfDesktopUnregisterWindow(this);
}

void pfDesktopWindow::Realise()
{
    if (m_Realised)
        return;
    m_Realised = true;
    if (!pfDesktopWxRunning())
        return;
    pfDesktopView* parentView = m_Parent != nullptr ? m_Parent->m_View : nullptr;
    // A child of a window without a view has none either: there is nothing to show it in.
    if (m_Parent != nullptr && parentView == nullptr)
        return;
    m_View = MakeView(parentView);
}

pfDesktopWindow* pfDesktopWindow::FindChild(int32_t id) const
{
    for (pfDesktopWindow* child : m_Children)
        if (child->m_Id == id)
            return child;
    for (pfDesktopWindow* child : m_Children)
        if (pfDesktopWindow* found = child->FindChild(id))
            return found;
    return nullptr;
}

void pfDesktopWindow::SetText(const std::string& text)
{
    if (text == m_Text)
        return;
    m_Text = text;
    Changed(pfDesktopChangeText);
}

void pfDesktopWindow::Enable(bool enabled)
{
    if (enabled == m_Enabled)
        return;
    m_Enabled = enabled;
    if (!enabled && g_Focus == this)
        ViewFocus(false);
    Changed(pfDesktopChangeEnabled);
}

void pfDesktopWindow::SetToolTip(const std::string& text)
{
    if (text == m_ToolTip)
        return;
    m_ToolTip = text;
    Changed(pfDesktopChangeToolTip);
}

void pfDesktopWindow::Show(bool shown)
{
    if (shown == m_Shown)
        return;
    m_Shown = shown;
    if (!shown && g_Focus == this)
        ViewFocus(false);
    Changed(pfDesktopChangeShown);
}

void pfDesktopWindow::Move(int32_t x, int32_t y, int32_t width, int32_t height)
{
    const pfDesktopRect rect{x, y, std::max(width, 0), std::max(height, 0)};
    if (rect.m_X == m_Rect.m_X && rect.m_Y == m_Rect.m_Y && rect.m_Width == m_Rect.m_Width &&
        rect.m_Height == m_Rect.m_Height)
        return;
    m_Rect = rect;
    Changed(pfDesktopChangeRect);
    OnMoved();
}

void pfDesktopWindow::ViewMoved(const pfDesktopRect& rect)
{
    if (rect.m_X == m_Rect.m_X && rect.m_Y == m_Rect.m_Y && rect.m_Width == m_Rect.m_Width &&
        rect.m_Height == m_Rect.m_Height)
        return;
    m_Rect = rect;
    OnMoved();
}

bool pfDesktopWindow::SetFocus()
{
    if (!m_Enabled || !m_Shown)
        return false;
    if (g_Focus == this)
        return true;
    ViewFocus(true);
    Changed(pfDesktopChangeFocus);
    return true;
}

void pfDesktopWindow::ViewFocus(bool gained)
{
    if (gained)
    {
        if (g_Focus == this)
            return;
        pfDesktopWindow* previous = g_Focus;
        g_Focus = this;
        if (previous != nullptr && previous->m_FocusHandler)
            previous->m_FocusHandler(*previous, false);
        if (m_FocusHandler)
            m_FocusHandler(*this, true);
    }
    else if (g_Focus == this)
    {
        g_Focus = nullptr;
        if (m_FocusHandler)
            m_FocusHandler(*this, false);
    }
}

bool pfDesktopWindow::HasFocus() const
{
    return g_Focus == this;
}

pfDesktopWindow* pfDesktopWindow::GetFocus()
{
    return g_Focus;
}

bool pfDesktopWindow::Key(const pfDesktopKey& key)
{
    if (pfDesktopRunKeyHook(*this, key))
        return true;
    if (m_KeyHandler && m_KeyHandler(*this, key))
        return true;
    return OnKey(key);
}

bool pfDesktopWindow::OnKey(const pfDesktopKey&)
{
    return false;
}

bool pfDesktopWindow::SetTimer(uint32_t timerId, uint32_t intervalMs)
{
    if (intervalMs == 0)
        return false;
    const uint32_t now = pfDesktopApp::GetTickCount();
    for (Timer& timer : m_Timers)
        if (timer.m_Id == timerId)
        {
            timer.m_Interval = intervalMs;
            timer.m_Start = now;
            timer.m_Ticks = 0;
            return true;
        }
    m_Timers.push_back({timerId, intervalMs, now, 0});
    return true;
}

bool pfDesktopWindow::KillTimer(uint32_t timerId)
{
    const auto found =
        std::find_if(m_Timers.begin(), m_Timers.end(), [timerId](const Timer& t) { return t.m_Id == timerId; });
    if (found == m_Timers.end())
        return false;
    m_Timers.erase(found);
    return true;
}

bool pfDesktopWindow::HasTimer(uint32_t timerId) const
{
    return std::any_of(m_Timers.begin(), m_Timers.end(), [timerId](const Timer& t) { return t.m_Id == timerId; });
}

uint64_t pfDesktopWindow::GetTimerTicks(uint32_t timerId) const
{
    for (const Timer& timer : m_Timers)
        if (timer.m_Id == timerId)
            return timer.m_Ticks;
    return 0;
}

void pfDesktopWindow::TakeDueTimers(uint32_t now, std::vector<uint32_t>& timerIds)
{
    for (Timer& timer : m_Timers)
        if (now - timer.m_Start >= timer.m_Interval)
        {
            timer.m_Start = now;
            timerIds.push_back(timer.m_Id);
        }
}

void pfDesktopWindow::TimerTick(uint32_t timerId)
{
    for (Timer& timer : m_Timers)
        if (timer.m_Id == timerId)
        {
            ++timer.m_Ticks;
            break;
        }
    if (m_TimerHandler)
        m_TimerHandler(*this, timerId);
}

void pfDesktopWindow::Changed(uint32_t what, int32_t first, int32_t second)
{
    if (m_View != nullptr)
        m_View->Update(what, first, second);
}
