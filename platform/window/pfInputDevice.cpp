// pfInputDevice: keyboard and mouse devices bound to a window, with foreground acquisition and loss.
#include "pfInputDevice.h"

#include "pfScanCode.h"
#include "pfWindowInternal.h"
#include "pfWindowSystem.h"

#include <SDL.h>

#include <cstring>
#include <memory>
#include <new>

using namespace pfWindowInternal;

namespace {

// Keeps the keyboard and mouse devices and answers reads of their state. A device is created,
// bound to a window with pfInputSetCooperativeLevel, acquired and then read; reading earlier gives
// NotAcquired. Mouse movement gathers in each device's own record while it is acquired, whereas
// keys and buttons come from state that the devices share. Focus loss marks a device as lost from
// outside, and the next read reports that.
DeviceRecord* FindDevice(pfInputDevice device)
{
    auto& devices = Get().m_Devices;
    auto found = devices.find(IdOf(device));
    return found != devices.end() ? found->second.get() : nullptr;
}

// Whether the device may be acquired now: bound to a window, and for foreground use that window's top-level
// window holds the focus.
bool MayAcquire(const DeviceRecord& device)
{
    // Fails for a device that was not bound and for one whose window is gone.
    if (FindWindowById(device.m_Window) == nullptr)
        return false;
    if ((device.m_Flags & pfDISCL_FOREGROUND) == 0)
        return true;
    const State& state = Get();
    // Comparing top-level windows lets the focus sit in a child or sibling control of the bound
    // window.
    return state.m_Focus != 0 && TopLevelOf(state.m_Focus) == TopLevelOf(device.m_Window);
}

} // namespace

pfInputResult pfInputCreateDevice(pfInputDeviceKind kind, pfInputDevice* device)
{
    Choose();
    if (device == nullptr)
        return pfInputResult::InvalidParam;
    if (kind != pfInputDeviceKind::Keyboard && kind != pfInputDeviceKind::Mouse)
        return pfInputResult::Unsupported;
    State& state = Get();
    std::unique_ptr<DeviceRecord> record(new (std::nothrow) DeviceRecord());
    if (!record)
        return pfInputResult::OutOfMemory;
    record->m_Kind = kind;
    // Devices and menus draw their ids from the same counter.
    const uintptr_t id = state.m_NextId++;
    state.m_Devices[id] = std::move(record);
    *device = HandleOf<pfInputDevice>(id);
    return pfInputResult::Ok;
}

pfInputResult pfInputSetCooperativeLevel(pfInputDevice device, pfWnd window, uint32_t flags)
{
    DeviceRecord* record = FindDevice(device);
    if (record == nullptr)
        return pfInputResult::NotInitialized;
    const bool exclusive = (flags & pfDISCL_EXCLUSIVE) != 0, nonExclusive = (flags & pfDISCL_NONEXCLUSIVE) != 0;
    const bool foreground = (flags & pfDISCL_FOREGROUND) != 0, background = (flags & pfDISCL_BACKGROUND) != 0;
    // Equal values mean that both or neither of a pair were given: 0x05 (exclusive, foreground)
    // passes, 0x04 and 0x07 are refused.
    if (FindWindow(window) == nullptr || exclusive == nonExclusive || foreground == background)
        return pfInputResult::InvalidParam;
    // Reads do not check the window or focus again, so a binding may change only while the device
    // is not acquired.
    if (record->m_Acquired)
        return pfInputResult::Acquired;
    record->m_Window = IdOf(window);
    record->m_Flags = flags;
    record->m_Acquired = false;
    return pfInputResult::Ok;
}

pfInputResult pfInputAcquire(pfInputDevice device)
{
    DeviceRecord* record = FindDevice(device);
    if (record == nullptr)
        return pfInputResult::NotInitialized;
    // A device without a binding gets InvalidParam here; one whose window has since gone gets
    // OtherAppHasPriority below.
    if (record->m_Window == 0)
        return pfInputResult::InvalidParam;
    if (!MayAcquire(*record))
        return pfInputResult::OtherAppHasPriority;
    // Acquiring again while already acquired keeps the movement gathered so far.
    if (!record->m_Acquired)
    {
        // Movement from before the acquisition is not the program's.
        record->m_DX = record->m_DY = record->m_DZ = 0;
    }
    record->m_Acquired = true;
    // This drops a loss not yet reported, so a program that acquires again before reading gets no
    // InputLost.
    record->m_Lost = false;
    return pfInputResult::Ok;
}

pfInputResult pfInputUnacquire(pfInputDevice device)
{
    DeviceRecord* record = FindDevice(device);
    if (record == nullptr)
        return pfInputResult::NotInitialized;
    record->m_Acquired = false;
    // After an explicit release the next read answers NotAcquired, not InputLost.
    record->m_Lost = false;
    return pfInputResult::Ok;
}

pfInputResult pfInputGetState(pfInputDevice device, uint32_t size, void* data)
{
    DeviceRecord* record = FindDevice(device);
    if (record == nullptr)
        return pfInputResult::NotInitialized;
    const uint32_t wanted = record->m_Kind == pfInputDeviceKind::Keyboard ? pfKEYBOARD_STATE_SIZE : pfMOUSE_STATE_SIZE;
    if (data == nullptr || size != wanted)
        return pfInputResult::InvalidParam;
    // Tested before m_Acquired because FocusEvent clears that flag when it sets m_Lost; the other
    // order would hide the loss behind NotAcquired. Clearing it here reports the loss once.
    if (record->m_Lost)
    {
        record->m_Lost = false;
        return pfInputResult::InputLost;
    }
    if (!record->m_Acquired)
        return pfInputResult::NotAcquired;
    State& state = Get();
    if (record->m_Kind == pfInputDeviceKind::Keyboard)
    {
        uint8_t* keys = static_cast<uint8_t*>(data);
        std::memset(keys, 0, pfKEYBOARD_STATE_SIZE);
        // Without SDL video the keys come from the table that KeyEvent fills. The buffer is
        // already zeroed, so keys read as up if SDL has no state to give.
        if (!state.m_Headless && state.m_SdlVideo)
        {
            SdlKeyboardState(keys);
            return pfInputResult::Ok;
        }
        for (int32_t sdl = 0; sdl < 512; ++sdl)
            if (state.m_HeadlessKeys[sdl] != 0)
            {
                const uint8_t code = pfScanCodeFromSdl(sdl);
                // Code 0 stands for a key without a scan code and must not mark byte 0.
                if (code != 0)
                    keys[code] = 0x80;
            }
        return pfInputResult::Ok;
    }
    pfMouseDeviceState mouse;
    mouse.m_X = record->m_DX;
    mouse.m_Y = record->m_DY;
    mouse.m_Z = record->m_DZ;
    for (int i = 0; i < 4; ++i)
        mouse.m_Buttons[i] = state.m_MouseButtons[i] != 0 ? 0x80 : 0;
    // Movement is handed out once: moves of 5 and -2 read as 3, and a read straight after gives 0.
    // Buttons are a level and stay as they are.
    record->m_DX = record->m_DY = record->m_DZ = 0;
    std::memcpy(data, &mouse, sizeof(mouse));
    return pfInputResult::Ok;
}

void pfInputRelease(pfInputDevice device)
{
    Get().m_Devices.erase(IdOf(device));
}

uint32_t pfInputGetDeviceCount()
{
    return static_cast<uint32_t>(Get().m_Devices.size());
}

namespace pfWindowInternal {

// Sets bytes for held keys but clears none, so the caller must zero the 256 bytes first. The array
// from SDL belongs to SDL and is not freed.
bool SdlKeyboardState(uint8_t* keys256)
{
    int count = 0;
    const Uint8* sdlKeys = SDL_GetKeyboardState(&count);
    if (sdlKeys == nullptr)
        return false;
    for (int sdl = 0; sdl < count; ++sdl)
        if (sdlKeys[sdl] != 0)
        {
            const uint8_t code = pfScanCodeFromSdl(sdl);
            if (code != 0)
                keys256[code] = 0x80;
        }
    return true;
}

} // namespace pfWindowInternal
