// qiInputDx8: the keyboard and mouse read once a frame, the current and the previous frame side by side.
#pragma once

#include "qiInputCallbacks.h"
#include "qiMouseState.h"

#include <cstdint>

// Reads the keyboard and the mouse once a frame into one of two records of each kind, used alternately, so
// that a key or button that went down or up is found by comparing the current record with the previous one;
// every change is also sent to an optional callback. A device that cannot be made or set up is absent: its
// state stays zero and nothing of it is read or sent. The devices are process-wide and bound to the
// program's main window for foreground use: while the window lacks the focus the keyboard reads as all keys
// up and the mouse gives no new reading.
class qiInputDx8
{
public:
    typedef void (*UpdateFunction)(qiMouseState* mouse, uint8_t* keys, qiThirdDeviceState* third);

    enum : uint32_t
    {
        KeyCount = 256,
        MemoryCategory = 32,
    };

    // Releases any devices left from before, clears the state, makes the devices asked for and runs one
    // Update so that the published state is valid at once.
    qiInputDx8(bool mouse, bool keyboard, bool thirdDevice);
    virtual ~qiInputDx8();
    qiInputDx8(const qiInputDx8&) = delete;
    qiInputDx8& operator=(const qiInputDx8&) = delete;

    // Makes the program's one input object, publishes it and registers it as a singleton of the core.
    static qiInputDx8* Create(bool mouse, bool keyboard, bool thirdDevice);
    static qiInputDx8* Get() { return s_Input; }

    bool InitMouse();
    bool InitKeyboard();
    // One frame of input: read, publish, flip, the per-update callback, then the events.
    void Update();
    // Unacquires and releases the keyboard, then the mouse; clears the published current mouse pointer.
    static void ReleaseDevices();

    void SetUpdateCallback(UpdateFunction function) { m_UpdateCallback = function; }
    qiInputCallbacks& GetCallbacks() { return m_Callbacks; }
    void SetAxisScale(float scale) { m_AxisScale = scale; }
    float GetAxisScale() const { return m_AxisScale; }

    bool HasMouse() const { return m_MousePresent; }
    bool HasKeyboard() const { return m_KeyboardPresent; }
    bool HasThirdDevice() const { return m_ThirdPresent; }
    uint32_t GetCurrentIndex() const { return m_Current; }

    // The published state (set by every Update): a key k went down when current[k] is 1 and previous[k] 0.
    static qiMouseState* s_CurrentMouse;
    static qiMouseState* s_PreviousMouse;
    static uint8_t* s_CurrentKeys;
    static uint8_t* s_PreviousKeys;
    static qiThirdDeviceState* s_CurrentThird;
    static qiThirdDeviceState* s_PreviousThird;

private:
    void ReadMouse(qiMouseState& state, const qiMouseState& other);
    void ReadKeyboard(uint8_t* keys);
    void SendEvents();

    static qiInputDx8* s_Input;

    UpdateFunction m_UpdateCallback = nullptr;
    bool m_MousePresent = false;
    qiMouseState m_Mouse[2];
    float m_AxisScale = 1.0f;
    bool m_KeyboardPresent = false;
    uint8_t m_Keys[2][KeyCount] = {};
    bool m_ThirdPresent = false;
    qiThirdDeviceState m_Third[2];
    uint32_t m_Current = 0;
    qiInputCallbacks m_Callbacks;
};
