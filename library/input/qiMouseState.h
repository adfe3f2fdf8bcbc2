// qiMouseState: the mouse as the input module publishes it: position, wheel and three buttons.
#pragma once

#include <cstdint>

// x and y never go below 0 and have no upper bound; the wheel is the movement of the last read; each button
// byte is 1 while the button is down.
struct qiMouseState
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Wheel = 0;
    uint8_t m_Left = 0;
    uint8_t m_Middle = 0;
    uint8_t m_Right = 0;
};

// The state of the third device, which the module never creates: always zero.
struct qiThirdDeviceState
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Z = 0;
    uint8_t m_Buttons[32] = {};
};
