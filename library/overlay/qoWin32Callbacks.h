// qoWin32Callbacks: the table of functions an owner places in a window object to receive its events.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

class qoWin32;

// Twelve entries, each taking the object first; a null entry is skipped. The event entry receives the event
// code and four values (values without meaning are -1).
struct qoWin32Callbacks
{
    void (*m_Paint)(qoWin32* object, pfDC dc) = nullptr;
    void (*m_Timer)(qoWin32* object, uint32_t timer) = nullptr;
    void (*m_Move)(qoWin32* object, int32_t x, int32_t y) = nullptr;
    void (*m_Size)(qoWin32* object, uint32_t sizeType, int32_t width, int32_t height) = nullptr;
    void (*m_Create)(qoWin32* object) = nullptr;
    void (*m_Destroy)(qoWin32* object) = nullptr;
    void (*m_Command)(qoWin32* object, uint32_t command, uint32_t notification, pfWnd control) = nullptr;
    void (*m_ControlCommand)(qoWin32* object, uint32_t command, pfWnd control) = nullptr;
    void (*m_ButtonDown)(qoWin32* object, int32_t button, int32_t x, int32_t y) = nullptr;
    void (*m_ButtonUp)(qoWin32* object, int32_t button, int32_t x, int32_t y) = nullptr;
    void (*m_Focus)(qoWin32* object, int32_t gained) = nullptr;
    void (*m_Event)(qoWin32* object, int32_t code, intptr_t value1, intptr_t value2, intptr_t value3,
                    intptr_t value4) = nullptr;
};

// The event codes of qoWin32::OnEvent.
enum : int32_t
{
    qoEVENT_KEY_DOWN = 0,
    qoEVENT_KEY_UP = 1,
    qoEVENT_SYSKEY_DOWN = 2,
    qoEVENT_SYSKEY_UP = 3,
    qoEVENT_CHAR = 4,
    qoEVENT_SYSCHAR = 5,
    qoEVENT_SYSDEADCHAR = 6,
    qoEVENT_CHECK_CHANGED = 7,
    qoEVENT_SELECTION_CHANGED = 10,
    qoEVENT_TREE_SELECTION = 11,
    qoEVENT_TAB_SELECTION = 12,
};

// Buttons of OnButtonDown and OnButtonUp.
enum : int32_t
{
    qoBUTTON_LEFT = 0,
    qoBUTTON_MIDDLE = 1,
    qoBUTTON_RIGHT = 2,
};
