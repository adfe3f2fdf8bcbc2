// pfDesktopRadioButton: one of a group of buttons of which one is checked.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>

// The radio buttons that follow one another among their parent's children form a group, as a dialog lays them
// out. A person's click checks the button, unchecks the others of its group and reaches the click handler;
// the program's own setting checks or unchecks only the one button.
class pfDesktopRadioButton final : public pfDesktopWindow
{
public:
    using ClickHandler = std::function<void(pfDesktopRadioButton& button)>;

    pfDesktopRadioButton(pfDesktopWindow* parent, int32_t id);

    void SetClickHandler(ClickHandler handler) { m_ClickHandler = std::move(handler); }
    bool IsChecked() const { return m_Checked; }
    void SetChecked(bool checked);
    // A person clicks the button (nothing while it is disabled).
    void Click();

    enum : uint32_t
    {
        ChangeChecked = 100,
    };

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    bool m_Checked = false;
    ClickHandler m_ClickHandler;
};
