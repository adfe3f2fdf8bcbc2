// Tests of the keyboard and mouse devices: foreground acquisition, loss, key states and relative motion.
#include "pfInputDevice.h"
#include "pfHeadless.h"
#include "pfHeadlessFixture.h"
#include "pfScanCode.h"
#include "pfWindow.h"

#include <SDL.h>

#include <gtest/gtest.h>

namespace {

// Feeds simulated focus, key and mouse events into the headless form and reads them back through
// the polled input devices. The fixture makes one window and a foreground keyboard and mouse bound
// to it, but gives no focus and acquires nothing. A test therefore gives the focus first, then
// acquires, then feeds events and reads the state. The last two tests need no window, since they
// check the scan code tables on their own.
intptr_t InputPlainProc(pfWnd window, uint32_t message, uintptr_t wparam, intptr_t lparam)
{
    return pfDefWindowProc(window, message, wparam, lparam);
}

class pfInputDeviceTest : public pfHeadlessTest
{
protected:
    void SetUp() override
    {
        pfHeadlessTest::SetUp();
        pfWindowClass windowClass;
        windowClass.m_Proc = InputPlainProc;
        windowClass.m_ClassName = "InputTest";
        pfRegisterClass(windowClass);
        m_Window = pfCreateWindow(0, "InputTest", "", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        // Both devices get their level here because it must be set before they are acquired. The
        // window stays without focus, which the first test relies on.
        ASSERT_EQ(pfInputCreateDevice(pfInputDeviceKind::Keyboard, &m_Keyboard), pfInputResult::Ok);
        ASSERT_EQ(pfInputCreateDevice(pfInputDeviceKind::Mouse, &m_Mouse), pfInputResult::Ok);
        ASSERT_EQ(pfInputSetCooperativeLevel(m_Keyboard, m_Window, pfDISCL_NONEXCLUSIVE | pfDISCL_FOREGROUND),
                  pfInputResult::Ok);
        ASSERT_EQ(pfInputSetCooperativeLevel(m_Mouse, m_Window, pfDISCL_NONEXCLUSIVE | pfDISCL_FOREGROUND),
                  pfInputResult::Ok);
    }

    pfWnd m_Window = nullptr;
    pfInputDevice m_Keyboard = nullptr, m_Mouse = nullptr;
    uint8_t m_Keys[pfKEYBOARD_STATE_SIZE] = {};
};

TEST_F(pfInputDeviceTest, ForegroundDevicesNeedTheFocus)
{
    // The refused acquire leaves the device unacquired, so the read after it fails with its own
    // result instead of giving an empty keyboard.
    EXPECT_EQ(pfInputAcquire(m_Keyboard), pfInputResult::OtherAppHasPriority);
    EXPECT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::NotAcquired);
    pfHeadlessFocus(m_Window, true);
    EXPECT_EQ(pfInputAcquire(m_Keyboard), pfInputResult::Ok);
    EXPECT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::Ok);
}

TEST_F(pfInputDeviceTest, BadLevelsAndSizesAreRefused)
{
    EXPECT_EQ(pfInputSetCooperativeLevel(m_Keyboard, nullptr, pfDISCL_NONEXCLUSIVE | pfDISCL_FOREGROUND),
              pfInputResult::InvalidParam);
    // Exclusive and nonexclusive contradict each other, so a level that holds both is refused even
    // with a valid window.
    EXPECT_EQ(
        pfInputSetCooperativeLevel(m_Keyboard, m_Window, pfDISCL_EXCLUSIVE | pfDISCL_NONEXCLUSIVE | pfDISCL_FOREGROUND),
        pfInputResult::InvalidParam);
    // With focus and acquisition in place, the wrong length of 255 is the one thing left to
    // refuse.
    pfHeadlessFocus(m_Window, true);
    pfInputAcquire(m_Keyboard);
    EXPECT_EQ(pfInputGetState(m_Keyboard, 255, m_Keys), pfInputResult::InvalidParam);
}

// Each kind of failure the layer can tell apart has its own result, so that the report names it.
TEST_F(pfInputDeviceTest, EachFailureTheLayerCanTellApartHasItsOwnResult)
{
    pfInputDevice other = nullptr;
    // The value 7 names no device kind, and the failed call must leave the caller's handle null.
    EXPECT_EQ(pfInputCreateDevice(static_cast<pfInputDeviceKind>(7), &other), pfInputResult::Unsupported);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(pfInputCreateDevice(pfInputDeviceKind::Keyboard, nullptr), pfInputResult::InvalidParam);
    EXPECT_EQ(pfInputAcquire(nullptr), pfInputResult::NotInitialized);
    // The level of an acquired device is not changed under it.
    pfHeadlessFocus(m_Window, true);
    ASSERT_EQ(pfInputAcquire(m_Keyboard), pfInputResult::Ok);
    EXPECT_EQ(pfInputSetCooperativeLevel(m_Keyboard, m_Window, pfDISCL_NONEXCLUSIVE | pfDISCL_BACKGROUND),
              pfInputResult::Acquired);
    // The refused change of level must not cost the device its acquisition, so a read still works.
    // After the release below, the same change is accepted.
    EXPECT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::Ok);
    ASSERT_EQ(pfInputUnacquire(m_Keyboard), pfInputResult::Ok);
    EXPECT_EQ(pfInputSetCooperativeLevel(m_Keyboard, m_Window, pfDISCL_NONEXCLUSIVE | pfDISCL_BACKGROUND),
              pfInputResult::Ok);
}

TEST_F(pfInputDeviceTest, KeysReadByScanCode)
{
    pfHeadlessFocus(m_Window, true);
    pfInputAcquire(m_Keyboard);
    pfHeadlessKey(SDL_SCANCODE_A, true);
    pfHeadlessKey(SDL_SCANCODE_KP_ENTER, true);
    ASSERT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::Ok);
    // Walks the whole table, so a key reported in a wrong slot fails as well as one that is
    // missing. A held key reads 0x80 and the others 0. The main and numeric pad keys have slots of
    // their own.
    for (uint32_t k = 0; k < pfKEYBOARD_STATE_SIZE; ++k)
        EXPECT_EQ(m_Keys[k], (k == pfDIK_A || k == pfDIK_NUMPADENTER) ? 0x80 : 0) << k;
}

TEST_F(pfInputDeviceTest, LosingTheFocusLosesTheDevicesOnceAndReleasesTheKeys)
{
    pfHeadlessFocus(m_Window, true);
    pfInputAcquire(m_Keyboard);
    pfHeadlessKey(SDL_SCANCODE_SPACE, true);
    pfHeadlessFocus(m_Window, false);
    // The loss is reported a single time as InputLost. That read also settles the device as
    // unacquired, so the next one gives NotAcquired, and a caller has to acquire again once the
    // focus is back.
    EXPECT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::InputLost);
    EXPECT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::NotAcquired);
    EXPECT_EQ(pfInputAcquire(m_Keyboard), pfInputResult::OtherAppHasPriority);
    pfHeadlessFocus(m_Window, true);
    EXPECT_EQ(pfInputAcquire(m_Keyboard), pfInputResult::Ok);
    ASSERT_EQ(pfInputGetState(m_Keyboard, sizeof(m_Keys), m_Keys), pfInputResult::Ok);
    // The space key was never let go by an event, yet it reads as up, because losing the focus
    // released it. Otherwise it would seem held after the return.
    EXPECT_EQ(m_Keys[pfDIK_SPACE], 0);
}

TEST_F(pfInputDeviceTest, TheMouseGivesTheMovementSinceItsLastRead)
{
    pfHeadlessFocus(m_Window, true);
    // This move comes before the acquire and sets the starting point, so it must not count in the
    // first read.
    pfHeadlessMouseMove(m_Window, 100, 100);
    pfInputAcquire(m_Mouse);
    pfHeadlessMouseMove(m_Window, 110, 95);
    pfHeadlessMouseMove(m_Window, 130, 90);
    pfHeadlessWheel(m_Window, -1);
    pfHeadlessMouseButton(m_Window, 2, true);
    pfMouseDeviceState state;
    ASSERT_EQ(pfInputGetState(m_Mouse, sizeof(state), &state), pfInputResult::Ok);
    // The two moves add up: 10 + 20 = 30 across and -5 + -5 = -10 down. One wheel step back gives
    // -120.
    EXPECT_EQ(state.m_X, 30);
    EXPECT_EQ(state.m_Y, -10);
    EXPECT_EQ(state.m_Z, -120);
    EXPECT_EQ(state.m_Buttons[0], 0);
    // Button 2 of the headless call is the right button, which the device state keeps at index 1.
    EXPECT_EQ(state.m_Buttons[1], 0x80);
    // Reading used up the movement, so a second read with no event between gives zeros.
    ASSERT_EQ(pfInputGetState(m_Mouse, sizeof(state), &state), pfInputResult::Ok);
    EXPECT_EQ(state.m_X, 0);
    EXPECT_EQ(state.m_Z, 0);
    pfInputRelease(m_Mouse);
    // A released handle is recognised and refused with the same result as a null one.
    EXPECT_EQ(pfInputGetState(m_Mouse, sizeof(state), &state), pfInputResult::NotInitialized);
}

struct KeyRow
{
    SDL_Scancode m_Sdl;
    uint8_t m_ScanCode;
    uint8_t m_VirtualKey;
};

TEST(pfScanCodeTest, SdlScancodesGiveTheKeyboardsCodesAndVirtualKeys)
{
    const KeyRow rows[] = {
        {SDL_SCANCODE_ESCAPE, 1, 0x1B},    {SDL_SCANCODE_RETURN, 28, 0x0D},  {SDL_SCANCODE_SPACE, 57, 0x20},
        {SDL_SCANCODE_A, 0x1E, 'A'},       {SDL_SCANCODE_0, 0x0B, '0'},      {SDL_SCANCODE_F12, 0x58, 0x7B},
        {SDL_SCANCODE_KP_5, 0x4C, 0x65},   {SDL_SCANCODE_RCTRL, 0x9D, 0xA3}, {SDL_SCANCODE_UP, 0xC8, 0x26},
        {SDL_SCANCODE_DELETE, 0xD3, 0x2E}, {SDL_SCANCODE_LGUI, 0xDB, 0x5B},  {SDL_SCANCODE_KP_DIVIDE, 0xB5, 0x6F},
        {SDL_SCANCODE_UNKNOWN, 0, 0},
    };
    for (const KeyRow& row : rows)
    {
        EXPECT_EQ(pfScanCodeFromSdl(row.m_Sdl), row.m_ScanCode) << row.m_Sdl;
        EXPECT_EQ(pfVirtualKeyFromSdl(row.m_Sdl), row.m_VirtualKey) << row.m_Sdl;
    }
    // Values outside SDL's range, below and above, must give 0 and not index past the table.
    EXPECT_EQ(pfScanCodeFromSdl(-1), 0);
    EXPECT_EQ(pfScanCodeFromSdl(100000), 0);
    EXPECT_EQ(pfGenericVirtualKey(pfVK_RMENU), pfVK_MENU);
}

TEST(pfScanCodeTest, NoTwoKeysShareAScanCode)
{
    // Holds the SDL scancode that first claimed each code, with 0 for a free slot. That works
    // because SDL scancode 0 is the unknown key, which has no code and is skipped below.
    int owners[256] = {};
    for (int sdl = 0; sdl < SDL_NUM_SCANCODES; ++sdl)
    {
        const uint8_t code = pfScanCodeFromSdl(sdl);
        // Many SDL scancodes may have no keyboard code, so 0 is not counted as shared.
        if (code == 0)
            continue;
        EXPECT_EQ(owners[code], 0) << "scan code " << int(code) << " of " << sdl << " and " << owners[code];
        owners[code] = sdl;
    }
}

} // namespace
