// qiInputDx8: the keyboard and mouse read once a frame, with the events of their changes.
#include "qiInputDx8.h"

#include "pfInputDevice.h"
#include "pfWindowSystem.h"
#include "qkGlobals.h"
#include "qkMem.h"
#include "qsError.h"

#include <cstring>

namespace {

// The process-wide devices, kept outside the input object.
bool s_InputCreated = false;
pfInputDevice s_Keyboard = nullptr;
pfInputDevice s_Mouse = nullptr;

// Acquire answers InputLost only while a loss is being reported; a bound keeps a device that answered it
// without end from holding the frame.
constexpr int kMaxReacquire = 16;

} // namespace

qiInputDx8* qiInputDx8::s_Input = nullptr;
// These point into the record pairs of the object that last ran Update, so they must not be used
// after it is gone.
qiMouseState* qiInputDx8::s_CurrentMouse = nullptr;
qiMouseState* qiInputDx8::s_PreviousMouse = nullptr;
uint8_t* qiInputDx8::s_CurrentKeys = nullptr;
uint8_t* qiInputDx8::s_PreviousKeys = nullptr;
qiThirdDeviceState* qiInputDx8::s_CurrentThird = nullptr;
qiThirdDeviceState* qiInputDx8::s_PreviousThird = nullptr;

qiInputDx8::qiInputDx8(bool mouse, bool keyboard, bool thirdDevice)
{
    // The device handles are process-wide, so those of an earlier object are released before new
    // ones overwrite them.
    ReleaseDevices();
    // The third device is asked for by the argument but never made.
    (void)thirdDevice;
    s_InputCreated = true;
    if (mouse)
        m_MousePresent = InitMouse();
    if (keyboard)
        m_KeyboardPresent = InitKeyboard();
    // A first read publishes the state pointers, so they are set by the time the constructor
    // returns.
    Update();
}

// ReleaseDevices has already cleared s_CurrentMouse, so the key pointer is what tells whether the
// published state is this object's. Both key arrays are tested because Update alternates between
// them.
qiInputDx8::~qiInputDx8()
{
    ReleaseDevices();
    // The published state pointed into this object.
    if (s_CurrentKeys == m_Keys[0] || s_CurrentKeys == m_Keys[1])
    {
        s_CurrentMouse = s_PreviousMouse = nullptr;
        s_CurrentKeys = s_PreviousKeys = nullptr;
        s_CurrentThird = s_PreviousThird = nullptr;
    }
    if (s_Input == this)
        s_Input = nullptr;
}

qiInputDx8* qiInputDx8::Create(bool mouse, bool keyboard, bool thirdDevice)
{
    qiInputDx8* input = qkNEW(MemoryCategory, qiInputDx8, mouse, keyboard, thirdDevice);
    if (input == nullptr)
        return nullptr;
    s_Input = input;
    qkGlobals::AddSingleton(input);
    return input;
}

bool qiInputDx8::InitMouse()
{
    pfInputResult result = pfInputCreateDevice(pfInputDeviceKind::Mouse, &s_Mouse);
    if (result != pfInputResult::Ok)
    {
        qsError::Error(result, "qiInputDx8::InitMouse () : g_pDI->CreateDevice ()");
        return false;
    }
    if (pfInputSetCooperativeLevel(s_Mouse, pfGetMainWindow(), pfDISCL_NONEXCLUSIVE | pfDISCL_FOREGROUND) !=
        pfInputResult::Ok)
        return false;
    // The result is not checked: if the mouse is not acquired yet, ReadMouse tries again after a
    // failed read.
    pfInputAcquire(s_Mouse);
    return true;
}

bool qiInputDx8::InitKeyboard()
{
    pfInputResult result = pfInputCreateDevice(pfInputDeviceKind::Keyboard, &s_Keyboard);
    if (result != pfInputResult::Ok)
    {
        qsError::Error(result, "qiInputDx8::InitKeyboard () : g_pDI->CreateDevice ()");
        return false;
    }
    result = pfInputSetCooperativeLevel(s_Keyboard, pfGetMainWindow(),
                                        pfDISCL_NOWINKEY | pfDISCL_FOREGROUND | pfDISCL_NONEXCLUSIVE);
    if (result != pfInputResult::Ok)
    {
        qsError::Error(result, "qiInputDx8::InitKeyboard () : g_pKeyboardDx8->SetCooperativeLevel ()");
        return false;
    }
    pfInputAcquire(s_Keyboard);
    return true;
}

// The device gives movement, not a place, so the position is a running sum: the scaled movement
// added to the previous frame's record.
void qiInputDx8::ReadMouse(qiMouseState& state, const qiMouseState& other)
{
    pfMouseDeviceState raw;
    if (pfInputGetState(s_Mouse, sizeof(raw), &raw) != pfInputResult::Ok)
    {
        pfInputResult acquired = pfInputResult::InputLost;
        // Only InputLost earns another try; any other result ends the loop at once.
        for (int tries = 0; tries < kMaxReacquire && acquired == pfInputResult::InputLost; ++tries)
            acquired = pfInputAcquire(s_Mouse);
        // The record keeps what it held.
        if (acquired != pfInputResult::Ok || pfInputGetState(s_Mouse, sizeof(raw), &raw) != pfInputResult::Ok)
            return;
    }
    // With a scale of 1.5 and a previous x of 100, a movement of 5 gives 7 + 100 = 107 and one of
    // -5 gives 93, as the cast drops the fraction. The position is held at 0 from below and has no
    // upper limit here.
    state.m_X = static_cast<int32_t>(static_cast<float>(raw.m_X) * m_AxisScale) + other.m_X;
    state.m_Y = static_cast<int32_t>(static_cast<float>(raw.m_Y) * m_AxisScale) + other.m_Y;
    state.m_Wheel = raw.m_Z;
    if (state.m_X < 0)
        state.m_X = 0;
    if (state.m_Y < 0)
        state.m_Y = 0;
    // The high bit of a button byte means held. Device button 1 is the right one and 2 the middle
    // one.
    state.m_Left = (raw.m_Buttons[0] & 0x80) != 0 ? 1 : 0;
    state.m_Middle = (raw.m_Buttons[2] & 0x80) != 0 ? 1 : 0;
    state.m_Right = (raw.m_Buttons[1] & 0x80) != 0 ? 1 : 0;
}

// A keyboard that cannot be read counts as all keys up, so keys held in the previous frame then
// send their key-up events.
void qiInputDx8::ReadKeyboard(uint8_t* keys)
{
    std::memset(keys, 0, KeyCount);
    if (pfInputGetState(s_Keyboard, KeyCount, keys) != pfInputResult::Ok)
    {
        std::memset(keys, 0, KeyCount);
        if (pfInputAcquire(s_Keyboard) == pfInputResult::InputLost ||
            pfInputGetState(s_Keyboard, KeyCount, keys) != pfInputResult::Ok)
        {
            std::memset(keys, 0, KeyCount);
            return;
        }
    }
    // Down becomes exactly 1, the value SendEvents tests for.
    for (uint32_t k = 0; k < KeyCount; ++k)
        keys[k] = (keys[k] & 0x80) != 0 ? 1 : 0;
}

// The two records of each device take turns: with m_Current at 0, record 0 is filled and compared
// with record 1, and the next call fills 1 and compares it with 0. The pointers are published
// before the callbacks run, so a callback can read this frame through them.
void qiInputDx8::Update()
{
    const uint32_t current = m_Current, other = 1 - m_Current;
    if (m_MousePresent)
        ReadMouse(m_Mouse[current], m_Mouse[other]);
    if (m_KeyboardPresent)
        ReadKeyboard(m_Keys[current]);
    s_CurrentMouse = &m_Mouse[current];
    s_PreviousMouse = &m_Mouse[other];
    s_CurrentKeys = m_Keys[current];
    s_PreviousKeys = m_Keys[other];
    s_CurrentThird = &m_Third[current];
    s_PreviousThird = &m_Third[other];
    m_Current = other;
    if (m_UpdateCallback != nullptr)
        m_UpdateCallback(s_CurrentMouse, s_CurrentKeys, s_CurrentThird);
    SendEvents();
}

void qiInputDx8::SendEvents()
{
    const qiMouseState& now = *s_CurrentMouse;
    const qiMouseState& before = *s_PreviousMouse;
    // Position and wheel changes go out as separate calls to the same function. The wheel call
    // passes 0 for the position, so a receiver must not take it for a move to the corner.
    if ((now.m_X != before.m_X || now.m_Y != before.m_Y) && m_Callbacks.m_Move != nullptr)
        m_Callbacks.m_Move(now.m_X, now.m_Y, now.m_X - before.m_X, now.m_Y - before.m_Y, 0);
    if (now.m_Wheel != before.m_Wheel && m_Callbacks.m_Move != nullptr)
        m_Callbacks.m_Move(0, 0, 0, 0, now.m_Wheel - before.m_Wheel);
    // Only a difference between the two frames sends an event: a button held down calls once, and
    // one pressed and released between two reads does not call.
    auto button = [&](uint8_t a, uint8_t b, qiInputCallbacks::ButtonFunction down,
                      qiInputCallbacks::ButtonFunction up) {
        if (a == b)
            return;
        qiInputCallbacks::ButtonFunction function = a != 0 ? down : up;
        if (function != nullptr)
            function(now.m_X, now.m_Y);
    };
    button(now.m_Left, before.m_Left, m_Callbacks.m_LeftDown, m_Callbacks.m_LeftUp);
    button(now.m_Middle, before.m_Middle, m_Callbacks.m_MiddleDown, m_Callbacks.m_MiddleUp);
    button(now.m_Right, before.m_Right, m_Callbacks.m_RightDown, m_Callbacks.m_RightUp);
    for (uint32_t k = 0; k < KeyCount; ++k)
    {
        if (s_CurrentKeys[k] == s_PreviousKeys[k])
            continue;
        qiInputCallbacks::KeyFunction function = s_CurrentKeys[k] == 1 ? m_Callbacks.m_KeyDown : m_Callbacks.m_KeyUp;
        if (function != nullptr)
            function(static_cast<int32_t>(k));
    }
}

// Each handle is cleared once released, so the constructor and the destructor can both call this
// whether or not a device was made.
void qiInputDx8::ReleaseDevices()
{
    if (s_Keyboard != nullptr)
    {
        pfInputUnacquire(s_Keyboard);
        pfInputRelease(s_Keyboard);
        s_Keyboard = nullptr;
    }
    if (s_Mouse != nullptr)
    {
        pfInputUnacquire(s_Mouse);
        pfInputRelease(s_Mouse);
        s_Mouse = nullptr;
    }
    s_CurrentMouse = nullptr;
    s_InputCreated = false;
}
