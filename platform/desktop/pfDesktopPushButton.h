// pfDesktopPushButton: a push button with its label, plain or flat with the label at its left.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>

// A person's click (the view, or Click in a test) reaches the click handler unless the button is disabled or
// hidden. The flat form, without a frame and with its label at the left, serves as a title bar that a person
// clicks (the rollouts' titles).
class pfDesktopPushButton final : public pfDesktopWindow
{
public:
    using ClickHandler = std::function<void(pfDesktopPushButton& button)>;

    pfDesktopPushButton(pfDesktopWindow* parent, int32_t id, bool flat = false);

    void SetClickHandler(ClickHandler handler) { m_ClickHandler = std::move(handler); }
    bool IsFlat() const { return m_Flat; }
    // A value the owner keeps with the button.
    void SetUserData(void* data) { m_UserData = data; }
    void* GetUserData() const { return m_UserData; }
    // A person clicks the button: true when the click handler was called.
    bool Click();

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    bool m_Flat = false;
    void* m_UserData = nullptr;
    ClickHandler m_ClickHandler;
};
