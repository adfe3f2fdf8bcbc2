// pfDesktopPanel: a plain child window that holds other windows: a dialog's client, a page of a tab control.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>

// Children are placed by pixels in it. The mouse wheel turned over it reaches the wheel handler (the owner
// scrolls what the panel holds). A panel made as a page of a tab control is placed and shown by the tab
// control in the wx form; its model's place and visibility are the owner's record of them.
class pfDesktopPanel final : public pfDesktopWindow
{
public:
    // delta: the wheel's turn, 120 a notch, positive away from the person.
    using WheelHandler = std::function<void(pfDesktopPanel& panel, int32_t delta)>;

    pfDesktopPanel(pfDesktopWindow* parent, int32_t id);

    void SetWheelHandler(WheelHandler handler) { m_WheelHandler = std::move(handler); }
    // A person turns the wheel over the panel: true when the wheel handler was called.
    bool Wheel(int32_t delta);
    // A value the owner keeps with the panel (a dialog's user object).
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    // The background in the system colour of an active window's border (a filter bar's), not the dialog's.
    void SetActiveBorderBackground(bool on);
    bool HasActiveBorderBackground() const { return m_ActiveBorder; }

    enum : uint32_t
    {
        ChangeBackground = 100,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    void* m_UserData = nullptr;
    bool m_ActiveBorder = false;
    WheelHandler m_WheelHandler;
};
