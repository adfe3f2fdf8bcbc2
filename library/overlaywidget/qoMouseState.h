// qoMouseState: the pointer state that the widget manager keeps and hands to the widgets with every mouse event.
#pragma once

#include <cstdint>

// The cursor's place in screen pixels (-1, -1 while no place is known yet), its movement since the place before,
// the wheel's turn (non-zero only while a wheel event is delivered) and, per physical button (0 left, 1 middle,
// 2 right), whether it is held and whether its press was the second of a double click.
struct qoMouseState
{
    int32_t m_X = -1;
    int32_t m_Y = -1;
    int32_t m_DeltaX = 0;
    int32_t m_DeltaY = 0;
    int32_t m_Wheel = 0;
    uint8_t m_Down[8] = {};
    uint8_t m_DoubleClick[8] = {};

    bool IsAnyButtonDown() const
    {
        for (uint8_t down : m_Down)
            if (down != 0)
                return true;
        return false;
    }
};
