// pfDesktopEditBox: a one-line text box, or a label when it is read-only.
#pragma once

#include "pfDesktopWindow.h"

#include <cstdint>
#include <functional>
#include <string>

// The box's text is its window text. A person's typing replaces it and reaches the change handler; the
// program's own text does not. A label shows its text and cannot be typed in.
class pfDesktopEditBox final : public pfDesktopWindow
{
public:
    using ChangeHandler = std::function<void(pfDesktopEditBox& box)>;

    pfDesktopEditBox(pfDesktopWindow* parent, int32_t id, bool label = false);

    void SetChangeHandler(ChangeHandler handler) { m_ChangeHandler = std::move(handler); }
    bool IsLabel() const { return m_Label; }
    // A person types the whole text (nothing for a label or a disabled box).
    void Type(const std::string& text);
    // Layer use: the text the view already shows.
    void ViewTyped(const std::string& text);

protected:
    pfDesktopView* MakeView(pfDesktopView* parentView) override;

private:
    bool m_Label = false;
    ChangeHandler m_ChangeHandler;
};
