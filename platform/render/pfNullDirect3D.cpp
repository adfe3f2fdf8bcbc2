// pfNullDirect3D: the null render system's adapters, checks and device creation.
#include "pfNullDirect3D.h"

#include "pfNullDevice.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Linear search by equality. The lists it serves hold a handful of formats, and an empty list
// contains nothing, so an adapter described without formats refuses every format check.
bool Contains(const std::vector<uint32_t>& list, uint32_t value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

} // namespace

// The common gate of the device queries and CreateDevice. It gives null for an index past the
// adapters, for a device type the adapter lacks and for any type other than HAL or REF. The
// pointer leads into m_Machine, so it lasts no longer than this object.
const pfNullAdapter* pfNullDirect3D::Find(uint32_t adapter, uint32_t deviceType) const
{
    if (adapter >= m_Machine.m_Adapters.size())
        return nullptr;
    const pfNullAdapter& a = m_Machine.m_Adapters[adapter];
    if ((deviceType == pfD3DDEVTYPE_HAL && !a.m_HasHardware) || (deviceType == pfD3DDEVTYPE_REF && !a.m_HasReference) ||
        (deviceType != pfD3DDEVTYPE_HAL && deviceType != pfD3DDEVTYPE_REF))
        return nullptr;
    return &a;
}

pfHRESULT pfNullDirect3D::GetAdapterIdentifier(uint32_t adapter, uint32_t, pfD3DADAPTER_IDENTIFIER9& id) const
{
    // Only the index matters here, not the device type, so Find is not used and a bad index is an
    // invalid call rather than an unavailable device.
    if (adapter >= m_Machine.m_Adapters.size())
        return pfD3DERR_INVALIDCALL;
    const pfNullAdapter& a = m_Machine.m_Adapters[adapter];
    // Starts from a fresh structure so that no field keeps a value the caller left in it.
    id = pfD3DADAPTER_IDENTIFIER9();
    // The text goes in through "%s", so a percent sign in a description is copied as it is, and
    // one too long for the field is cut but still terminated.
    std::snprintf(id.Description, sizeof id.Description, "%s", a.m_Description.c_str());
    std::snprintf(id.Driver, sizeof id.Driver, "%s", a.m_Driver.c_str());
    id.VideoMemoryMB = a.m_VideoMemoryMB;
    id.VendorId = a.m_VendorId;
    id.DeviceId = a.m_DeviceId;
    return pfD3D_OK;
}

pfHRESULT pfNullDirect3D::GetAdapterDisplayMode(uint32_t adapter, pfD3DDISPLAYMODE& mode) const
{
    if (adapter >= m_Machine.m_Adapters.size())
        return pfD3DERR_INVALIDCALL;
    mode = m_Machine.m_Adapters[adapter].m_Desktop;
    return pfD3D_OK;
}

// The valid indices of EnumAdapterModes for the same format run from 0 to one below this count.
uint32_t pfNullDirect3D::GetAdapterModeCount(uint32_t adapter, uint32_t format) const
{
    if (adapter >= m_Machine.m_Adapters.size())
        return 0;
    const auto& modes = m_Machine.m_Adapters[adapter].m_Modes;
    return uint32_t(
        std::count_if(modes.begin(), modes.end(), [format](const pfD3DDISPLAYMODE& m) { return m.Format == format; }));
}

pfHRESULT pfNullDirect3D::EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index,
                                           pfD3DDISPLAYMODE& mode) const
{
    if (adapter >= m_Machine.m_Adapters.size())
        return pfD3DERR_INVALIDCALL;
    uint32_t n = 0;
    // The index counts only modes of the asked format, because n++ runs only once the format has
    // matched. On the default machine, R5G6B5 with index 1 passes over the six X8R8G8B8 modes,
    // counts 640x480 as 0 and answers 800x600.
    for (const pfD3DDISPLAYMODE& m : m_Machine.m_Adapters[adapter].m_Modes)
        if (m.Format == format && n++ == index)
        {
            mode = m;
            return pfD3D_OK;
        }
    return pfD3DERR_INVALIDCALL;
}

pfHRESULT pfNullDirect3D::CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat,
                                          uint32_t backBufferFormat, bool) const
{
    const pfNullAdapter* a = Find(adapter, deviceType);
    // Both formats are looked up separately in the same list, so a display and back buffer of
    // different listed formats pass together.
    if (a == nullptr || !Contains(a->m_DisplayFormats, displayFormat) ||
        !Contains(a->m_DisplayFormats, backBufferFormat))
        return pfD3DERR_NOTAVAILABLE;
    return pfD3D_OK;
}

pfHRESULT pfNullDirect3D::CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t, uint32_t usage, uint32_t,
                                            uint32_t format) const
{
    const pfNullAdapter* a = Find(adapter, deviceType);
    if (a == nullptr)
        return pfD3DERR_NOTAVAILABLE;
    // The usage alone picks the list: the depth-stencil bit leads to the depth formats, and any
    // other usage, render target included, to the texture formats.
    const std::vector<uint32_t>& list =
        (usage & pfD3DUSAGE_DEPTHSTENCIL) != 0 ? a->m_DepthFormats : a->m_TextureFormats;
    return Contains(list, format) ? pfD3D_OK : pfD3DERR_NOTAVAILABLE;
}

pfHRESULT pfNullDirect3D::CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, uint32_t,
                                                 uint32_t renderTargetFormat, uint32_t depthStencilFormat) const
{
    const pfNullAdapter* a = Find(adapter, deviceType);
    if (a == nullptr || !Contains(a->m_DisplayFormats, renderTargetFormat) ||
        !Contains(a->m_DepthFormats, depthStencilFormat))
        return pfD3DERR_NOTAVAILABLE;
    return pfD3D_OK;
}

pfHRESULT pfNullDirect3D::GetDeviceCaps(uint32_t adapter, uint32_t deviceType, pfD3DCAPS9& caps) const
{
    const pfNullAdapter* a = Find(adapter, deviceType);
    if (a == nullptr)
        return pfD3DERR_NOTAVAILABLE;
    caps = a->m_Caps;
    // The description's capabilities do not know which adapter and type were asked for, so these
    // two fields are overwritten in the caller's copy.
    caps.DeviceType = deviceType;
    caps.AdapterOrdinal = adapter;
    return pfD3D_OK;
}

pfHRESULT pfNullDirect3D::CreateDevice(uint32_t adapter, uint32_t deviceType, void*, uint32_t,
                                       pfD3DPRESENT_PARAMETERS& parameters, pfRenderDevice*& device)
{
    // Cleared before any check, so every refusal leaves the caller with null.
    device = nullptr;
    const pfNullAdapter* a = Find(adapter, deviceType);
    if (a == nullptr)
        return pfD3DERR_NOTAVAILABLE;
    // A failure set in the control comes after the adapter check and before the parameters are
    // touched, so a refused creation changes neither them nor the creation count.
    if (m_Machine.m_Control->m_CreateResult != pfD3D_OK)
        return m_Machine.m_Control->m_CreateResult;
    // Zero size and unknown format mean the desktop's, each filled separately and written back to
    // the caller. With a 1024x768 desktop, a request of 0x600 becomes 1024x600.
    if (parameters.BackBufferWidth == 0)
        parameters.BackBufferWidth = a->m_Desktop.Width;
    if (parameters.BackBufferHeight == 0)
        parameters.BackBufferHeight = a->m_Desktop.Height;
    if (parameters.BackBufferFormat == pfD3DFMT_UNKNOWN)
        parameters.BackBufferFormat = a->m_Desktop.Format;
    pfD3DCAPS9 caps;
    // The result needs no check, as Find has already accepted the same adapter and type.
    GetDeviceCaps(adapter, deviceType, caps);
    ++m_Machine.m_Control->m_Creations;
    // The device gets the shared control itself, not a copy, so later changes to it reach this
    // device.
    device = new pfNullDevice(caps, parameters, m_Machine.m_Control);
    return pfD3D_OK;
}
