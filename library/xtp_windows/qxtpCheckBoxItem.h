// qxtpCheckBoxItem: a grid row of a boolean value, a check box showing "0" or "1".
#pragma once

#include "qxtpPropertyGridItem.h"

// An empty text or "0" unticks it, any other text ticks it. A click on the box or a double click on the row of
// an item that is not read-only toggles it through the value-changed hook.
class qxtpCheckBoxItem : public qxtpPropertyGridItem
{
public:
    explicit qxtpCheckBoxItem(const qkString& caption, bool value = false);

    bool SetValue(const qkString& text) override;
    void SetChecked(bool checked);
    bool IsChecked() const { return m_Checked; }
    // A person's toggle (nothing on a read-only item).
    void Toggle();
    // The value starts 17 pixels in, after the box; a click within the 15 pixels before the value rectangle
    // toggles, and so does a double click anywhere on the row.
    qxtpRect GetValueRect() const override;
    void OnLButtonDown(int32_t x, int32_t y) override;
    void OnLButtonDblClk() override;

private:
    bool m_Checked = false;
};
