// qoWidgetButton: the button control, with its mode and its state.
#pragma once

#include "qoWidget.h"

#include <cstdint>

// A button (TYPE 1). Its state is -1 until set; state 2 is pushed. The mode says how it behaves on clicks
// (mode 1 stays down once pushed).
class qoWidgetButton : public qoWidget
{
public:
    qoWidgetButton();

    int32_t GetButtonMode() const { return m_ButtonMode; }
    void SetButtonMode(int32_t mode) { m_ButtonMode = mode; }
    int32_t GetButtonState() const { return m_ButtonState; }
    // Stores the state; the look follows it when the button is drawn.
    void SetButtonState(int32_t state) { m_ButtonState = state; }
    bool IsPushed() const { return m_ButtonState == 2; }

private:
    int32_t m_ButtonMode = 0;
    int32_t m_ButtonState = -1;
};
