// pfInputDevice: the keyboard and mouse devices read once a frame, with their acquisition and loss.
#pragma once

#include "pfWindowTypes.h"

#include <cstdint>

typedef struct pfInputDeviceHandle_* pfInputDevice;

enum class pfInputDeviceKind
{
    Keyboard,
    Mouse,
};

// Results of the device operations. A device set to foreground use is acquired only while its window (or
// the top-level window that holds it) has the focus: acquiring it otherwise answers OtherAppHasPriority, and
// a device that was acquired when the focus went answers InputLost to its next read and is then no longer
// acquired (NotAcquired) until it is acquired again.
enum class pfInputResult : uint32_t
{
    Ok = 0,
    InputLost,
    NotAcquired,
    OtherAppHasPriority,
    InvalidParam,
    NotInitialized,
    Unsupported,
    NoInterface,
    Generic,
    OutOfMemory,
    // The kinds a device of its own may answer as well, so that every result keeps its name in reports.
    NoAggregation,
    InsufficientPrivileges,
    DeviceFull,
    MoreData,
    NotDownloaded,
    HasEffects,
    NotExclusiveAcquired,
    IncompleteEffect,
    NotBuffered,
    EffectPlaying,
    Unplugged,
    ReportFull,
    MapFileFail,
    Acquired, // the operation cannot be done while the device is acquired
    AlreadyInitialized,
};

// Cooperative-level flags.
enum : uint32_t
{
    pfDISCL_EXCLUSIVE = 0x01,
    pfDISCL_NONEXCLUSIVE = 0x02,
    pfDISCL_FOREGROUND = 0x04,
    pfDISCL_BACKGROUND = 0x08,
    pfDISCL_NOWINKEY = 0x10,
};

// The mouse's state: the movement since the previous read (relative), the wheel's movement (120 a notch) and
// four buttons with bit 7 set while down: 0 left, 1 right, 2 middle, 3 a fourth.
struct pfMouseDeviceState
{
    int32_t m_X = 0;
    int32_t m_Y = 0;
    int32_t m_Z = 0;
    uint8_t m_Buttons[4] = {};
};

// The keyboard's state: 256 bytes indexed by the scan codes of pfScanCode.h, bit 7 set while the key is down.
enum : uint32_t
{
    pfKEYBOARD_STATE_SIZE = 256,
    pfMOUSE_STATE_SIZE = sizeof(pfMouseDeviceState),
};

// Makes a device; the result tells why when there is none: Unsupported for a kind that is neither keyboard nor
// mouse, OutOfMemory when its record cannot be allocated.
pfInputResult pfInputCreateDevice(pfInputDeviceKind kind, pfInputDevice* device);
// Binds the device to a window with the flags; InvalidParam for a handle that is no window or flags that ask
// for neither or both of exclusive and non-exclusive, or foreground and background; Acquired while the device
// is acquired (unacquire it first).
pfInputResult pfInputSetCooperativeLevel(pfInputDevice device, pfWnd window, uint32_t flags);
pfInputResult pfInputAcquire(pfInputDevice device);
pfInputResult pfInputUnacquire(pfInputDevice device);
// Reads the state: the keyboard needs pfKEYBOARD_STATE_SIZE bytes, the mouse pfMOUSE_STATE_SIZE
// (InvalidParam otherwise). The keyboard comes from SDL's keyboard state in the SDL form (the headless keys
// otherwise), the mouse from the relative motion gathered since its previous read.
pfInputResult pfInputGetState(pfInputDevice device, uint32_t size, void* data);
// Releases the device (unacquiring it); the handle then names nothing.
void pfInputRelease(pfInputDevice device);
uint32_t pfInputGetDeviceCount();
