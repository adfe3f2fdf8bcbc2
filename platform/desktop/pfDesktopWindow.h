// pfDesktopWindow: the model every desktop window and control shares: place, text, state, children, keys, timers.
#pragma once

#include "pfDesktopTypes.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class pfDesktopView;

// A window is a model that holds what the program and a person see of it; when the desktop runs on a display
// a wx view shows it, and headless none is made and the model works alone. A child is owned by its parent
// (made with new and the parent, deleted with it); a top-level window is owned by whoever made it.
class pfDesktopWindow
{
public:
    // Sees a key before the window handles it; true keeps it from the window.
    using KeyHandler = std::function<bool(pfDesktopWindow& window, const pfDesktopKey& key)>;
    // Called for every tick of the window's timers.
    using TimerHandler = std::function<void(pfDesktopWindow& window, uint32_t timerId)>;
    // Called when the window gains (true) or loses the focus.
    using FocusHandler = std::function<void(pfDesktopWindow& window, bool gained)>;

    virtual ~pfDesktopWindow();
    pfDesktopWindow(const pfDesktopWindow&) = delete;
    pfDesktopWindow& operator=(const pfDesktopWindow&) = delete;

    int32_t GetId() const { return m_Id; }
    pfDesktopWindow* GetParent() const { return m_Parent; }
    // The first window with that identifier among the children, their children and so on (depth first).
    pfDesktopWindow* FindChild(int32_t id) const;
    size_t GetChildCount() const { return m_Children.size(); }
    pfDesktopWindow* GetChild(size_t index) const { return index < m_Children.size() ? m_Children[index] : nullptr; }

    const std::string& GetText() const { return m_Text; }
    virtual void SetText(const std::string& text);
    // The text a person sees in a small box while the pointer rests over the window; empty for none.
    const std::string& GetToolTip() const { return m_ToolTip; }
    void SetToolTip(const std::string& text);
    bool IsEnabled() const { return m_Enabled; }
    void Enable(bool enabled);
    bool IsShown() const { return m_Shown; }
    void Show(bool shown);
    const pfDesktopRect& GetRect() const { return m_Rect; }
    // Moves and sizes the window (a child within its parent's client area).
    virtual void Move(int32_t x, int32_t y, int32_t width, int32_t height);

    // The focus: one window of the program at a time. A window that is disabled or hidden does not take it.
    bool SetFocus();
    bool HasFocus() const;
    static pfDesktopWindow* GetFocus();
    void SetFocusHandler(FocusHandler handler) { m_FocusHandler = std::move(handler); }
    // Called when the window goes (its kind's own part already gone): an owner frees what it kept with it.
    void SetDestroyHandler(std::function<void()> handler) { m_DestroyHandler = std::move(handler); }

    // A key a person pressed while the window had the focus (the view, or a test in the headless form): the
    // desktop's key hook and then the key handler see it first; unless it keeps it, the window's own handling follows.
    // True when handled.
    bool Key(const pfDesktopKey& key);
    void SetKeyHandler(KeyHandler handler) { m_KeyHandler = std::move(handler); }

    // Timers tick on the desktop's clock while its loop runs (pfDesktopApp). Setting a timer that exists
    // restarts it with the new interval; false for an interval of 0.
    bool SetTimer(uint32_t timerId, uint32_t intervalMs);
    bool KillTimer(uint32_t timerId);
    bool HasTimer(uint32_t timerId) const;
    // How many times the timer ticked since it was set.
    uint64_t GetTimerTicks(uint32_t timerId) const;
    void SetTimerHandler(TimerHandler handler) { m_TimerHandler = std::move(handler); }

    // The wx view, or null in the headless form (and for a window whose view could not be made).
    pfDesktopView* GetView() const { return m_View; }

    // Layer use: the view tells the model what a person changed, without being told back.
    void ViewMoved(const pfDesktopRect& rect);
    void ViewFocus(bool gained);
    // Layer use: the timers due at that time (each restarts from it), and one tick of a timer.
    void TakeDueTimers(uint32_t now, std::vector<uint32_t>& timerIds);
    void TimerTick(uint32_t timerId);

protected:
    pfDesktopWindow(pfDesktopWindow* parent, int32_t id);
    // Makes the view; each kind of window calls Realise at the end of its constructor.
    void Realise();
    virtual pfDesktopView* MakeView(pfDesktopView* parentView) = 0;
    // The window's own handling of a key that the key handler let through.
    virtual bool OnKey(const pfDesktopKey& key);
    virtual void OnMoved() {}
    void Changed(uint32_t what, int32_t first = 0, int32_t second = 0);
    // The text changes without the view being told (a kind that tells its view of the change itself).
    void StoreText(std::string text) { m_Text = std::move(text); }

private:
    struct Timer
    {
        uint32_t m_Id = 0;
        uint32_t m_Interval = 0;
        uint32_t m_Start = 0;
        uint64_t m_Ticks = 0;
    };

    int32_t m_Id = 0;
    pfDesktopWindow* m_Parent = nullptr;
    std::vector<pfDesktopWindow*> m_Children;
    std::string m_Text;
    std::string m_ToolTip;
    bool m_Enabled = true;
    bool m_Shown = true;
    pfDesktopRect m_Rect;
    std::vector<Timer> m_Timers;
    KeyHandler m_KeyHandler;
    TimerHandler m_TimerHandler;
    FocusHandler m_FocusHandler;
    std::function<void()> m_DestroyHandler;
    pfDesktopView* m_View = nullptr;
    bool m_Realised = false;
};
