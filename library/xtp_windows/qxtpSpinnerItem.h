// qxtpSpinnerItem: an integer row with an up-down button that steps the value by clicks or by dragging.
#pragma once

#include "qxtpNumberItem.h"

#include <cstdint>

// The button shows while the item is selected and not read-only, over the right 15 pixels of the row. An
// arrow click adds its step to the value; holding the left button on it and moving the mouse adds the
// distance moved upward since the last move. Each new value goes through the value-changed hook as "%d".
class qxtpSpinnerItem : public qxtpNumberItem
{
public:
    explicit qxtpSpinnerItem(const qkString& caption, int64_t value = 0);

    // The value ends 17 pixels before the cell's right edge, where the button stands.
    qxtpRect GetValueRect() const override;
    void OnSelect() override;
    void OnDeselect() override;
    bool IsSpinShown() const { return m_SpinShown; }
    // An arrow click: the pending edit first, then the value plus the step; ignored while dragging.
    void OnSpinClick(int32_t delta);
    // A mouse move over the button at a screen height; leftOnly when the left button alone is held.
    void OnSpinMouseMove(int32_t screenY, bool leftOnly);
    bool IsDragging() const { return m_DragOrigin != -1; }

private:
    void Send(int64_t value);

    bool m_SpinShown = false;
    int32_t m_DragOrigin = -1;
};
