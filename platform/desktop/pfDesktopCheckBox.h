// pfDesktopCheckBox: a check box with its label and its check mark.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>

// A person's click toggles the mark and reaches the click handler; the program's own setting does not.
class pfDesktopCheckBox final : public pfDesktopWindow
{
public:
    using ClickHandler = std::function<void(pfDesktopCheckBox& box, bool checked)>;

    pfDesktopCheckBox(pfDesktopWindow* parent, int32_t id);

    void SetClickHandler(ClickHandler handler) { m_ClickHandler = std::move(handler); }
    bool IsChecked() const { return m_Checked; }
    void SetChecked(bool checked);
    // A person clicks the box (nothing while it is disabled).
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
