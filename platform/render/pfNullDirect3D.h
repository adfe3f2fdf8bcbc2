// pfNullDirect3D: the null render system, which describes a machine of the test's choosing.
#pragma once

#include "pfDirect3D.h"
#include "pfRenderSystem.h"

// Adapters, modes, formats and capabilities are those of the machine description; devices are null
// devices sharing the machine's control.
class pfNullDirect3D : public pfDirect3D
{
public:
    // Copies the description, so later edits to the caller's adapters do not show here. The
    // control is a shared pointer and stays common to both, which lets a caller keep it and make
    // the next CreateDevice fail through m_CreateResult.
    explicit pfNullDirect3D(const pfNullMachine& machine) : m_Machine(machine) {}

    const char* GetName() const override { return "null"; }
    uint32_t GetAdapterCount() const override { return uint32_t(m_Machine.m_Adapters.size()); }
    pfHRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t flags, pfD3DADAPTER_IDENTIFIER9& id) const override;
    pfHRESULT GetAdapterDisplayMode(uint32_t adapter, pfD3DDISPLAYMODE& mode) const override;
    uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const override;
    pfHRESULT EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                               pfD3DDISPLAYMODE& mode) const override;
    pfHRESULT CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat, uint32_t backBufferFormat,
                              bool windowed) const override;
    pfHRESULT CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat, uint32_t usage,
                                uint32_t resourceType, uint32_t format) const override;
    pfHRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, uint32_t adapterFormat,
                                     uint32_t renderTargetFormat, uint32_t depthStencilFormat) const override;
    pfHRESULT GetDeviceCaps(uint32_t adapter, uint32_t deviceType, pfD3DCAPS9& caps) const override;
    // The parameters go both ways: back buffer fields left at zero or unknown come back filled in.
    // Nothing here keeps the new device.
    pfHRESULT CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow, uint32_t behaviour,
                           pfD3DPRESENT_PARAMETERS& parameters, pfRenderDevice*& device) override;

private:
    // Null means the adapter has no device of that type, which callers report as not available.
    const pfNullAdapter* Find(uint32_t adapter, uint32_t deviceType) const;

    // No method changes the adapters after construction, which keeps the pointers from Find valid.
    // CreateDevice reads m_Control without a test, so it must not be null.
    pfNullMachine m_Machine;
};
