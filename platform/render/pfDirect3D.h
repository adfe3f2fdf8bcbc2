// pfDirect3D: the object that enumerates a render system's adapters, modes and formats and makes devices.
#pragma once

#include "pfRenderTypes.h"

#include <cstdint>

class pfRenderDevice;

// The render system in the shape of Direct3D 9's root object: adapters with their identifiers and display
// modes, the checks of formats per device type, the capabilities, and the creation of a device on a window.
class pfDirect3D
{
public:
    virtual ~pfDirect3D() = default;

    // "null" or "gl": the device behind this object.
    virtual const char* GetName() const = 0;
    virtual uint32_t GetAdapterCount() const = 0;
    virtual pfHRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, pfD3DADAPTER_IDENTIFIER9& id) const = 0;
    virtual pfHRESULT GetAdapterDisplayMode(uint32_t adapter, pfD3DDISPLAYMODE& mode) const = 0;
    virtual uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const = 0;
    virtual pfHRESULT EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                                       pfD3DDISPLAYMODE& mode) const = 0;
    virtual pfHRESULT CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat,
                                      uint32_t backBufferFormat, bool windowed) const = 0;
    virtual pfHRESULT CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                                        uint32_t resourceType, uint32_t format) const = 0;
    virtual pfHRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                             uint32_t renderTargetFormat, uint32_t depthStencilFormat) const = 0;
    virtual pfHRESULT GetDeviceCaps(uint32_t adapter, uint32_t deviceType, pfD3DCAPS9& caps) const = 0;
    // Makes the device; the presentation parameters are read (and the back buffer's size filled in when
    // it is 0). The caller owns the device.
    virtual pfHRESULT CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow, uint32_t behaviour,
                                   pfD3DPRESENT_PARAMETERS& parameters, pfRenderDevice*& device) = 0;
};
