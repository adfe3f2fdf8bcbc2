// qiInputCallbacks: the fifteen event callbacks of the input module.
#pragma once

#include <cstdint>

// Called by qiInputDx8::Update for each change between the previous and the current frame; a null slot is
// skipped. Slots 3, 4, 7, 8, 11 and 12 are never called.
struct qiInputCallbacks
{
    typedef void (*MoveFunction)(int32_t x, int32_t y, int32_t dx, int32_t dy, int32_t dwheel);
    typedef void (*ButtonFunction)(int32_t x, int32_t y);
    typedef void (*KeyFunction)(int32_t scanCode);

    MoveFunction m_Move = nullptr;         // 0: position or wheel changed
    ButtonFunction m_LeftDown = nullptr;   // 1
    ButtonFunction m_LeftUp = nullptr;     // 2
    ButtonFunction m_Unused3 = nullptr;    // 3
    ButtonFunction m_Unused4 = nullptr;    // 4
    ButtonFunction m_MiddleDown = nullptr; // 5
    ButtonFunction m_MiddleUp = nullptr;   // 6
    ButtonFunction m_Unused7 = nullptr;    // 7
    ButtonFunction m_Unused8 = nullptr;    // 8
    ButtonFunction m_RightDown = nullptr;  // 9
    ButtonFunction m_RightUp = nullptr;    // 10
    ButtonFunction m_Unused11 = nullptr;   // 11
    ButtonFunction m_Unused12 = nullptr;   // 12
    KeyFunction m_KeyDown = nullptr;       // 13
    KeyFunction m_KeyUp = nullptr;         // 14
};
