// qgEngineDxDevice: the engine's start-up: the render system, its tables, the choice and creation of the
// device, its reset and the change of video mode.
#include "qgEngineDx.h"

#include "qgBufferEpoch.h"
#include "qgEngineBank.h"
#include "qgFontDx.h"
#include "qgFontManager.h"
#include "qgParticleDraw.h"
#include "qgQuadRenderer.h"
#include "qgShape3D.h"
#include "qgVBCtrl.h"

#include "pfDirect3D.h"
#include "pfRenderDevice.h"
#include "pfRenderSystem.h"
#include "pfWindow.h"
#include "qgColorType.h"
#include "qgRenderTargetDx.h"
#include "qgScreenMessages.h"
#include "qgShadowMapCtrl.h"
#include "qgStats.h"
#include "qgTextureCtrl.h"
#include "qkMem.h"
#include "qkReportError.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Starts, resets and shuts down the engine's rendering. Begin3D gets a render system from
// InitDirect3D, which fills the adapter, device and mode tables; ChooseDevice marks one entry in
// them, and CreateDevice turns that entry and m_Config into m_PresentParameters and a live device.
// ResetDevice uses those parameters again, and ChangeVideoMode edits them and puts them back when
// the reset fails. The mode queries read the same tables through m_ChosenAdapter, m_CurrentDevice
// and m_CurrentMode, so those indices must belong together. End3D deletes what lives on the device
// before the device, and the device before the render system.
const uint32_t s_DisplayFormats[] = {pfD3DFMT_X8R8G8B8, pfD3DFMT_A8R8G8B8, pfD3DFMT_A2B10G10R10,
                                     pfD3DFMT_X1R5G5B5, pfD3DFMT_A1R5G5B5, pfD3DFMT_R5G6B5};

// The three formats here are the 16-bit entries of s_DisplayFormats; EnumerateDevices uses the
// test to prefer a 16-bit mode as a device's default.
bool Is16Bit(uint32_t format)
{
    return format == pfD3DFMT_R5G6B5 || format == pfD3DFMT_X1R5G5B5 || format == pfD3DFMT_A1R5G5B5;
}

// The GeForce FX family, whose pixel shaders 2.0 the engine runs as 1.1.
bool IsLoweredPixelShaderDevice(uint32_t id)
{
    // Each pair is an inclusive range of device ids, and a pair of equal numbers stands for a
    // single id. For example 0x314 matches the third pair, while 0x315 lies between two pairs and
    // is not lowered.
    static const uint32_t s_Ranges[][2] = {{0x0FA, 0x0FC}, {0x301, 0x302}, {0x311, 0x314}, {0x316, 0x317},
                                           {0x31A, 0x329}, {0x32C, 0x32D}, {0x330, 0x334}, {0x341, 0x345},
                                           {0x347, 0x349}, {0x34B, 0x34B}, {0x34F, 0x34F}};
    for (const auto& range : s_Ranges)
        if (id >= range[0] && id <= range[1])
            return true;
    return false;
}

} // namespace

// Makes the render system at most once per start and then fills the tables from it. A null machine
// that is already set wins over the environment, so VH_RENDER is not read again after a fallback
// to the null device.
bool qgEngineDx::InitDirect3D()
{
    qkREPORT(qkERR_TRACE, "Begin3D Start");
    if (!m_Direct3D && !m_NullMachine)
    {
        // VH_RENDER chooses; gl is the default, and the null device stands in where no context can be made.
        const char* setting = std::getenv("VH_RENDER");
        // The comparison is exact and respects case, so "NULL" is not taken for "null": it draws
        // the warning below and gl is tried.
        if (setting != nullptr && std::strcmp(setting, "null") == 0)
            m_NullMachine = std::make_unique<pfNullMachine>(pfDefaultNullMachine());
        else
        {
            std::string why;
            // An empty variable counts as unset and gives no warning.
            if (setting != nullptr && *setting != 0 && std::strcmp(setting, "gl") != 0)
                qkREPORT(qkERR_WARNING, "render: VH_RENDER=%s is neither null nor gl; trying gl", setting);
            m_Direct3D = pfCreateGLDirect3D(&why);
            if (!m_Direct3D)
            {
                qkREPORT(qkERR_WARNING, "render: no OpenGL context could be made (%s); drawing on the null device",
                         why.c_str());
                m_NullMachine = std::make_unique<pfNullMachine>(pfDefaultNullMachine());
            }
        }
    }
    // Serves a null machine that was set beforehand, one asked for by VH_RENDER and one made
    // because gl failed. The null render system is created here for all three.
    if (!m_Direct3D && m_NullMachine)
        m_Direct3D = pfCreateNullDirect3D(*m_NullMachine);
    if (!m_Direct3D)
    {
        m_LastError = ERR_BAD_VERSION;
        qkREPORT(ERR_BAD_VERSION, "%s", GetErrorText(MSG_NO_DIRECT3D, 0).c_str());
        return false;
    }
    qkREPORT(qkERR_TRACE, "Begin3D Direct3DCreate8 Success");
    qkREPORT(qkERR_TRACE, "render: drawing on the %s device", m_Direct3D->GetName());
    const int32_t result = EnumerateDevices();
    // The result is 0 or the number of a message text, not a render system result code, which is
    // why it goes straight to GetErrorText.
    if (result != 0)
    {
        // Dropping the render system makes the next Begin3D call InitDirect3D again and enumerate
        // afresh, instead of choosing from tables that were refused.
        m_Direct3D.reset();
        qkREPORT(ERR_ENUM_DEVICE, "%s", GetErrorText(uint32_t(result), 0).c_str());
        return false;
    }
    return true;
}

// Accepts every combination it is asked about. With this answer EnumerateDevices settles on 0x50
// for a pure device with hardware transform, 0x40 for other hardware transform and 0x20 for the
// rest; 0x80 is reached only when a check refuses.
bool qgEngineDx::ConfirmDevice(const pfD3DCAPS9&, uint32_t, uint32_t)
{
    return true;
}

// Takes the first candidate in table order that meets both configured minimums and that the
// adapter accepts, not the deepest one. With 16 depth and 0 stencil bits D16 is tried first; with
// 24 and 8 only D24S8 fits. When nothing passes, the result is false and format keeps its value.
bool qgEngineDx::ChooseDepthStencilFormat(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat,
                                          uint32_t& format)
{
    const uint32_t d = m_Config.m_MinDepthBits;
    const uint32_t s = m_Config.m_MinStencilBits;
    const struct
    {
        uint32_t m_Format;
        bool m_Fits;
    } candidates[] = {
        {pfD3DFMT_D16, d <= 16 && s == 0},   {pfD3DFMT_D15S1, d <= 15 && s <= 1},   {pfD3DFMT_D24X8, d <= 24 && s == 0},
        {pfD3DFMT_D24S8, d <= 24 && s <= 8}, {pfD3DFMT_D24X4S4, d <= 24 && s <= 4}, {pfD3DFMT_D32, d <= 32 && s == 0},
    };
    // The cheap size test comes first, so the render system is asked only about formats that meet
    // the minimums. The display format is passed twice to the match check because the back buffer
    // is taken to have the same format as the display.
    for (const auto& c : candidates)
        if (c.m_Fits &&
            m_Direct3D->CheckDeviceFormat(adapter, deviceType, displayFormat, pfD3DUSAGE_DEPTHSTENCIL,
                                          pfD3DRTYPE_SURFACE, c.m_Format) == pfD3D_OK &&
            m_Direct3D->CheckDepthStencilMatch(adapter, deviceType, displayFormat, displayFormat, c.m_Format) ==
                pfD3D_OK)
        {
            format = c.m_Format;
            return true;
        }
    return false;
}

// Rebuilds the tables and returns 0, or a message number with m_LastError set. A record sits at
// its adapter's own index, so m_AdapterCount tells how many adapters are usable and is no bound
// for indexing: with adapter 2 configured, the count is 1 and the record is m_Adapters[2].
int32_t qgEngineDx::EnumerateDevices()
{
    bool hardwareFound = false;
    bool windowedFound = false;
    m_AdapterCount = 0;
    // All records are cleared, also those outside the searched range, so nothing from an earlier
    // enumeration can be chosen.
    for (uint32_t i = 0; i < MaxAdapters; ++i)
        m_Adapters[i] = qgAdapterRecordDx();
    const uint32_t systemCount = m_Direct3D->GetAdapterCount();
    uint32_t first = 0;
    uint32_t end = std::min(systemCount, MaxAdapters);
    if (m_Config.m_Adapter != -1)
    {
        // A configured adapter outside the table is searched nowhere.
        first = uint32_t(m_Config.m_Adapter);
        // The cast turns a negative setting other than -1 into a huge number, for instance -2 into
        // 0xFFFFFFFE, so this one test refuses both negative and too large values.
        if (first >= MaxAdapters || first >= systemCount)
        {
            // An adapter outside the table is a mode the machine cannot give.
            m_LastError = ERR_MODE;
            return int32_t(MSG_NO_DEVICE);
        }
        end = first + 1;
    }
    std::vector<pfD3DDISPLAYMODE> modes;
    for (uint32_t a = first; a < end; ++a)
    {
        qgAdapterRecordDx& adapter = m_Adapters[a];
        m_Direct3D->GetAdapterIdentifier(a, 0, adapter.m_Identifier);
        m_Direct3D->GetAdapterDisplayMode(a, adapter.m_DesktopMode);
        adapter.m_DeviceCount = 0;
        // Two neighbouring adapters with the same description could not be told apart by name, so
        // the later one gets its index added, such as " #1" for the second adapter.
        if (a > first)
        {
            const char* previous = m_Adapters[a - 1].m_Identifier.Description;
            char* description = adapter.m_Identifier.Description;
            if (strcasecmp(previous, description) == 0)
            {
                char renamed[sizeof adapter.m_Identifier.Description + 16];
                // The buffer is 16 bytes longer than the field, so the new name may outgrow the
                // field. The line after this ends the text at the field's last byte before exactly
                // that many bytes are copied back.
                std::snprintf(renamed, sizeof renamed, "%.500s #%u", description, a);
                renamed[sizeof adapter.m_Identifier.Description - 1] = 0;
                std::memcpy(description, renamed, sizeof adapter.m_Identifier.Description);
            }
        }

        // The desktop format goes in first, so it is probed for windowed use even when no listed
        // full-screen mode has it.
        std::vector<uint32_t> formats{adapter.m_DesktopMode.Format};
        modes.clear();
        for (const uint32_t format : s_DisplayFormats)
        {
            const uint32_t count = m_Direct3D->GetAdapterModeCount(a, format);
            for (uint32_t m = 0; m < count; ++m)
            {
                pfD3DDISPLAYMODE mode;
                // Modes under 640 wide or 400 high are left out: 640 x 400 stays, 640 x 350 goes.
                if (m_Direct3D->EnumAdapterModes(a, format, m, mode) != pfD3D_OK || mode.Width < 640 ||
                    mode.Height < 400)
                    continue;
                if (modes.size() < qgDeviceRecordDx::MaxModes)
                    modes.push_back(mode);
                else
                    modes.back() = mode;
                // Each format is listed once, so the device loop below probes it once and a mode
                // can match only one usable entry.
                if (std::find(formats.begin(), formats.end(), mode.Format) == formats.end() && formats.size() < 20)
                    formats.push_back(mode.Format);
            }
        }
        // Groups the modes by format, then orders them by rising size and falling refresh rate.
        // ChooseDevice and ChangeVideoMode depend on the falling rate: their forward search meets
        // the highest rate first, so the first one within a limit is also the best within it.
        std::stable_sort(modes.begin(), modes.end(), [](const pfD3DDISPLAYMODE& x, const pfD3DDISPLAYMODE& y) {
            if (x.Format != y.Format)
                return x.Format > y.Format;
            if (x.Width != y.Width)
                return x.Width < y.Width;
            if (x.Height != y.Height)
                return x.Height < y.Height;
            return x.RefreshRate > y.RefreshRate;
        });

        // HAL is examined before REF, so it comes first in the device table whenever it has modes,
        // and searches that take the first suitable device prefer it.
        for (const uint32_t type : {uint32_t(pfD3DDEVTYPE_HAL), uint32_t(pfD3DDEVTYPE_REF)})
        {
            if (adapter.m_DeviceCount >= qgAdapterRecordDx::MaxDevices)
                break;
            // The record is written into the next free slot, but m_DeviceCount moves on only at
            // the end, if modes were found. A device without modes therefore stays outside the
            // count and its slot is used again.
            qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_DeviceCount];
            device = qgDeviceRecordDx();
            device.m_DeviceType = int32_t(type);
            m_Direct3D->GetDeviceCaps(a, type, device.m_Caps);
            device.m_Name = type == pfD3DDEVTYPE_HAL ? "HAL" : "REF";
            struct Usable
            {
                uint32_t m_Format;
                uint32_t m_VertexProcessing;
                uint32_t m_DepthStencil;
            };
            std::vector<Usable> usable;
            for (const uint32_t format : formats)
            {
                // The check is for full-screen use, with the same format for display and back
                // buffer. A format refused here gives no modes and cannot make the device windowed
                // either.
                if (m_Direct3D->CheckDeviceType(a, type, format, format, false) != pfD3D_OK)
                    continue;
                if (type == pfD3DDEVTYPE_HAL)
                    hardwareFound = true;
                // Holds the creation flags for this format, 0 meaning none found.
                // BuildDeviceDescription names the bits: 0x40 hardware, 0x10 pure, 0x80 mixed,
                // 0x20 software; 0x50 is thus pure hardware.
                uint32_t vp = 0;
                if ((device.m_Caps.DevCaps & pfD3DDEVCAPS_HWTRANSFORMANDLIGHT) != 0)
                {
                    if ((device.m_Caps.DevCaps & pfD3DDEVCAPS_PUREDEVICE) != 0 &&
                        ConfirmDevice(device.m_Caps, 0x50, format))
                        vp = 0x50;
                    else if (ConfirmDevice(device.m_Caps, 0x40, format))
                        vp = 0x40;
                    else if (ConfirmDevice(device.m_Caps, 0x80, format))
                        vp = 0x80;
                }
                // Software processing is the last resort, for a device without hardware transform
                // or one whose hardware choices were all refused.
                if (vp == 0 && ConfirmDevice(device.m_Caps, 0x20, format))
                    vp = 0x20;
                if (vp == 0)
                    continue;
                uint32_t depth = 0;
                // With an automatic depth buffer, a format that has no fitting depth partner is
                // dropped altogether. Without one, depth stays 0 and is stored as such in the mode
                // entries.
                if (m_Config.m_AutoDepthStencil && !ChooseDepthStencilFormat(a, type, format, depth))
                    continue;
                usable.push_back({format, vp, depth});
            }
            // Modes form the outer loop so that the device's table keeps their sorted order.
            // Swapping the loops would order it by the probing order of the formats instead.
            for (const pfD3DDISPLAYMODE& mode : modes)
                for (const Usable& u : usable)
                    if (u.m_Format == mode.Format && device.m_ModeCount < qgDeviceRecordDx::MaxModes)
                        device.m_Modes[device.m_ModeCount++] = {mode.Width,       mode.Height,
                                                                mode.Format,      u.m_VertexProcessing,
                                                                u.m_DepthStencil, mode.RefreshRate};
            // The current mode: the first 640 x 480 in a 16-bit format, else the last 640 x 480, else 0.
            device.m_CurrentMode = 0;
            bool found16 = false;
            for (uint32_t m = 0; m < device.m_ModeCount; ++m)
            {
                const qgModeEntryDx& e = device.m_Modes[m];
                if (e.m_Width == 640 && e.m_Height == 480)
                {
                    if (Is16Bit(e.m_Format))
                    {
                        device.m_CurrentMode = m;
                        found16 = true;
                        break;
                    }
                    device.m_CurrentMode = m;
                }
            }
            (void)found16;
            // A window shares the desktop's format, so only a device that can use that format is
            // marked as able to run windowed.
            for (const Usable& u : usable)
                if (u.m_Format == adapter.m_DesktopMode.Format)
                {
                    device.m_CanDoWindowed = 1;
                    device.m_WindowedWord = 1;
                    windowedFound = true;
                }
            if (device.m_ModeCount > 0)
                ++adapter.m_DeviceCount;
        }
        if (adapter.m_DeviceCount > 0 && m_AdapterCount < MaxAdapters - 1)
            ++m_AdapterCount;
    }
    if (m_AdapterCount == 0)
    {
        m_LastError = ERR_ENUM_DEVICE;
        return int32_t(MSG_NO_DEVICE);
    }
    // Missing hardware is an error only when HAL is what the configuration asks for; with REF
    // configured the enumeration goes on.
    if (m_Config.m_DeviceType == int32_t(pfD3DDEVTYPE_HAL) && !hardwareFound)
    {
        m_LastError = ERR_SWITCH_TO_REF;
        return int32_t(MSG_NO_HARDWARE);
    }
    // At least one device must be able to run windowed, even when the configuration asks for full
    // screen.
    if (!windowedFound)
    {
        m_LastError = ERR_ENUM_DEVICE;
        return int32_t(MSG_NO_WINDOWED);
    }
    return 0;
}

// Only stores settings. The adapter and the bit minimums are read by EnumerateDevices and the
// others by ChooseDevice and CreateDevice, so call it before Begin3D. A null, empty or unknown
// device type or vertex processing name leaves the earlier setting alone.
void qgEngineDx::SetDevice3D(int32_t adapter, const char* deviceType, const char* vertexProcessing, int32_t colourDepth,
                             int32_t stencilBits, int32_t depthBits)
{
    m_Config.m_Adapter = adapter;
    if (deviceType != nullptr && *deviceType != 0)
    {
        if (strcasecmp(deviceType, "REF") == 0)
            m_Config.m_DeviceType = pfD3DDEVTYPE_REF;
        else if (strcasecmp(deviceType, "HAL") == 0)
            m_Config.m_DeviceType = pfD3DDEVTYPE_HAL;
    }
    if (vertexProcessing != nullptr)
    {
        if (strcasecmp(vertexProcessing, "SW") == 0)
            m_Config.m_VertexProcessing = 0x20;
        else if (strcasecmp(vertexProcessing, "HW") == 0)
            m_Config.m_VertexProcessing = 0x40;
        else if (strcasecmp(vertexProcessing, "MIX") == 0)
            m_Config.m_VertexProcessing = 0x80;
    }
    m_Config.m_AutoDepthStencil = true;
    // Zero or negative counts mean "no wish" and become 16 depth and 0 stencil bits, with which
    // D16 is the first candidate tried.
    m_Config.m_MinDepthBits = depthBits > 0 ? uint32_t(depthBits) : 16;
    m_Config.m_MinStencilBits = stencilBits > 0 ? uint32_t(stencilBits) : 0;
    // The value 0 lets ChooseDevice accept any display format; every depth other than 32 and 16
    // ends there, 24 included.
    m_Config.m_DisplayFormat = colourDepth == 32   ? uint32_t(pfD3DFMT_X8R8G8B8)
                               : colourDepth == 16 ? uint32_t(pfD3DFMT_R5G6B5)
                                                   : 0u;
}

// Marks the adapter, device and mode for CreateDevice. A windowed start takes the first device
// able to run windowed; a full-screen start needs the configured type, size, processing and
// format, and treats the refresh limit as a preference. False means nothing was marked.
bool qgEngineDx::ChooseDevice()
{
    if (!m_Direct3D)
        return false;
    const uint32_t systemCount = std::min(m_Direct3D->GetAdapterCount(), MaxAdapters);
    uint32_t first = 0;
    uint32_t end = systemCount;
    if (m_Config.m_Adapter != -1)
    {
        first = uint32_t(m_Config.m_Adapter);
        if (first >= MaxAdapters || first >= systemCount)
            return false;
        end = first + 1;
    }
    else
    {
        for (uint32_t a = 0; a < systemCount; ++a)
        {
            pfD3DADAPTER_IDENTIFIER9 id;
            m_Direct3D->GetAdapterIdentifier(a, 0, id);
            // The 17 bytes are the 16 characters and the closing zero, so the whole description
            // must match, not just its beginning. A match narrows the search to that adapter and
            // switches the configured type to REF.
            if (std::memcmp(id.Description, "NVIDIA NVPerfHUD", 17) == 0)
            {
                first = a;
                end = a + 1;
                m_Config.m_DeviceType = pfD3DDEVTYPE_REF;
                break;
            }
        }
    }
    bool remembered = false;
    uint32_t rAdapter = 0, rDevice = 0, rMode = 0;
    for (uint32_t a = first; a < end; ++a)
    {
        qgAdapterRecordDx& adapter = m_Adapters[a];
        for (uint32_t d = 0; d < adapter.m_DeviceCount; ++d)
        {
            qgDeviceRecordDx& device = adapter.m_Devices[d];
            // This stands before the device type test, so a windowed start looks only at the
            // ability to run windowed. The full-screen size and format wishes are not consulted
            // either.
            if (m_Config.m_Windowed && device.m_CanDoWindowed == 1)
            {
                // Hardware vertex processing on a device without hardware transform would be
                // refused at creation, so the setting itself is lowered to software, and
                // CreateDevice passes it on.
                if (m_Config.m_VertexProcessing == 0x40 &&
                    (device.m_Caps.DevCaps & pfD3DDEVCAPS_HWTRANSFORMANDLIGHT) == 0)
                    m_Config.m_VertexProcessing = 0x20;
                m_ChosenAdapter = int32_t(a);
                adapter.m_CurrentDevice = d;
                // The windowed choice takes the first mode entry.
                device.m_CurrentMode = 0;
                m_ActualWindowed = true;
                return true;
            }
            if (device.m_DeviceType != m_Config.m_DeviceType)
                continue;
            for (uint32_t m = 0; m < device.m_ModeCount; ++m)
            {
                const qgModeEntryDx& mode = device.m_Modes[m];
                const uint32_t vp = uint32_t(m_Config.m_VertexProcessing);
                // Requests for software (0x20) or mixed (0x80) processing accept any entry. A
                // request for 0x40 needs the bit in the entry: 0x50 and 0x40 pass, 0x20 does not.
                if (int32_t(mode.m_Width) != m_Config.m_FullScreenWidth ||
                    int32_t(mode.m_Height) != m_Config.m_FullScreenHeight ||
                    !((mode.m_VertexProcessing & vp) != 0 || vp == 0x20 || vp == 0x80) ||
                    (m_Config.m_DisplayFormat != 0 && m_Config.m_DisplayFormat != mode.m_Format))
                    continue;
                // Each match replaces the one before, in case none keeps to the refresh limit.
                // With rates 85, 75 and 60 in one format and a limit of 75, the second is taken at
                // once; with a limit of 50 the 60 Hz entry is left as the fallback.
                remembered = true;
                rAdapter = a;
                rDevice = d;
                rMode = m;
                if (m_Config.m_MaxRefreshRate == 0 || m_Config.m_MaxRefreshRate >= mode.m_RefreshRate)
                {
                    m_ChosenAdapter = int32_t(a);
                    adapter.m_CurrentDevice = d;
                    device.m_CurrentMode = m;
                    m_ActualWindowed = m_Config.m_Windowed;
                    return true;
                }
            }
        }
    }
    // A mode above the limit is preferred to failing, so the start is refused only when no entry
    // matched the other wishes.
    if (!remembered)
        return false;
    m_ChosenAdapter = int32_t(rAdapter);
    m_Adapters[rAdapter].m_CurrentDevice = rDevice;
    m_Adapters[rAdapter].m_Devices[rDevice].m_CurrentMode = rMode;
    m_ActualWindowed = m_Config.m_Windowed;
    return true;
}

// Refreshes the cached window geometry. A rectangle that cannot be read keeps its former value,
// and the client size follows from whatever is cached. CreateDevice sizes a windowed back buffer
// from m_ClientRect, so this must run before it.
void qgEngineDx::ReadWindowRects()
{
    pfWnd window = static_cast<pfWnd>(m_Window);
    pfRect r;
    if (pfGetWindowRect(window, r))
        m_WindowRect = {r.m_Left, r.m_Top, r.m_Right, r.m_Bottom};
    if (pfGetClientRect(window, r))
        m_ClientRect = {r.m_Left, r.m_Top, r.m_Right, r.m_Bottom};
    m_WindowStyle = pfGetWindowStyle(window);
    m_ClientWidth = m_ClientRect.right - m_ClientRect.left;
    m_ClientHeight = m_ClientRect.bottom - m_ClientRect.top;
}

namespace {

// These three hooks stay null until set, and Begin3D then goes on without the part concerned. They
// belong to the program and not to a device, so they outlast End3D and serve the next start.
qgParticleDraw::Maker s_ParticleDrawMaker = nullptr;
qgDeviceListener* (*s_FXEngineMaker)() = nullptr;
void (*s_FloatClear)(qgDeviceListener&, const float*) = nullptr;

} // namespace

// Must be called before Begin3D to count for that start, since the control is made there.
void qgEngineDx::SetParticleDrawMaker(qgParticleDraw* (*maker)())
{
    s_ParticleDrawMaker = maker;
}

// The two functions belong together: floatClear is handed the very object that maker returned.
void qgEngineDx::SetFXEngineMaker(qgDeviceListener* (*maker)(), void (*floatClear)(qgDeviceListener&, const float*))
{
    s_FXEngineMaker = maker;
    s_FloatClear = floatClear;
}

// Hands the colour to the post-effect engine when there is one. Otherwise the current target is
// cleared to white and the colour is not used; without a started device nothing happens.
void qgEngineDx::ClearFloatSurface(const float* colour)
{
    if (m_FXEngine != nullptr && s_FloatClear != nullptr)
        s_FloatClear(*m_FXEngine, colour);
    else if (IsStarted())
        m_Device->Clear(0, nullptr, pfD3DCLEAR_TARGET, 0xFFFFFFFFu, 1.0f, 0);
}

// Starts rendering in the given window, or in one of its own when window is null; a pointer to a
// null handle is refused. The order matters: choice, window, device, and only then the objects
// that live on the device.
bool qgEngineDx::Begin3D(void* const* window)
{
    qkREPORT(qkERR_TRACE, "Begin3D Start");
    if (!m_Direct3D && !InitDirect3D())
    {
        m_LastError = ERR_BAD_VERSION;
        return false;
    }
    if (!ChooseDevice())
    {
        // Releasing the render system makes a later call enumerate again, so changed settings such
        // as another adapter or other depth minimums take effect.
        m_Direct3D.reset();
        m_LastError = ERR_MODE;
        return false;
    }
    if (window != nullptr)
    {
        if (*window == nullptr)
            return false;
        m_Window = *window;
        // A focus window that is already set is kept; CreateDevice passes it separately from the
        // window drawn into.
        if (m_FocusWindow == nullptr)
            m_FocusWindow = m_Window;
        ReadWindowRects();
    }
    else if (!CreateEngineWindow())
    {
        m_Direct3D.reset();
        qkREPORT(ERR_WINDOW, "%s", GetErrorText(m_LastError, 1).c_str());
        return false;
    }
    if (CreateDevice() != pfD3D_OK)
    {
        // CreateDevice can fail after its device exists, when the extra depth surface cannot be
        // made. ReleaseDevice removes that device and does nothing if none was made.
        ReleaseDevice();
        m_Direct3D.reset();
        m_LastError = ERR_INIT3D;
        qkREPORT(ERR_INIT3D, "%s", GetErrorText(ERR_INIT3D, 1).c_str());
        return false;
    }
    qkREPORT(qkERR_TRACE, "Begin3D CreateEngineWindow Success");
    if (qgScreenMessages::Get() == nullptr)
        m_ScreenMessages = qkNEW(qkMEM_CAT_DEFAULT, qgScreenMessages);
    const qgViewPortDx& viewport = GetDeviceViewPort();
    m_StartViewPort = viewport;
    m_ClearViewPort = viewport;
    SetSize(viewport.m_Width, viewport.m_Height);
    // One more stage than the device can sample at once is tracked, but at most 8: 4 textures give
    // 5 stages, 8 textures give 8.
    m_TrackedStages = std::min(m_Caps.MaxSimultaneousTextures + 1, 8u);
    // CreateDevice puts the new device in place without renewing this; ReleaseDevice did so at
    // most for the detached one. It has to run before the steps below start working with the
    // device.
    MakeDispDev();
    // The shadow-map control chooses its path by this device's texture formats.
    GetShadowMapCtrl().ChoosePath();
    if (m_Shape3D != nullptr)
        m_Shape3D->Init();
    // The banks of the libraries above join the engine's (the shader bank makes the debug shapes' shaders).
    qgEngineBank::RunAdoptSteps();
    // The particle draw control, whose buffers live on this device.
    if (m_ParticleDraw == nullptr && s_ParticleDrawMaker != nullptr)
        m_ParticleDraw = s_ParticleDrawMaker();
    // The post-effect engine, whose targets and effects live on this device.
    if (m_FXEngine == nullptr && s_FXEngineMaker != nullptr)
        m_FXEngine = s_FXEngineMaker();
    if (m_QuadRenderer != nullptr)
        m_QuadRenderer->CreateDeviceObjects();
    m_FontManager->SetCacheSize(1024, 32);
    m_FontManager->CreateTextShader();
    if (m_Stats != nullptr)
        m_Stats->OnResetDevice();
    // The texture manager's stand-in for unreadable images, and its colour depth, on this device.
    GetTextureCtrl().CreateMissingTexture();
    // SupportsDXT reads the list that CreateDevice filled through FillTextureFormats, so this
    // answer is valid only after a successful creation.
    GetTextureCtrl().SetColorDepth(SupportsDXT() ? 2 : 1);
    qkREPORT(qkERR_TRACE, "Begin3D  Success");
    return true;
}

void qgEngineDx::ReleaseDevice()
{
    if (m_Device != m_Detached)
    {
        // The engine's targets, the buffers of the bank and the cache, the textures and the shadow maps go
        // with the device they live on, in that order.
        ReleaseTargetTextures();
        if (m_VBCtrl)
            m_VBCtrl->ReleaseAll();
        if (m_TextureCtrl)
            m_TextureCtrl->OnDeviceEnd();
        if (m_ShadowMapCtrl)
            m_ShadowMapCtrl->OnLostDevice();
        // The surface from CreateDepthSurface is held by the engine itself, so it has to be handed
        // back while its device still exists.
        if (m_ExtraDepth != nullptr)
            m_Device->ReleaseSurface(m_ExtraDepth);
        m_ExtraDepth = nullptr;
        // Whatever buffers still point into the device go with it.
        qgBufferEpoch::Change();
        delete m_Device;
        m_Device = m_Detached;
        m_DeviceInScene = false;
        MakeDispDev();
    }
}

// Undoes Begin3D and leaves the engine ready for another start, which is why the quad renderer and
// debug shapes are replaced at once while the other objects are left null for Begin3D to make.
void qgEngineDx::End3D()
{
    m_DeviceActive = false;
    // The debug font is no longer drawn with from here; it is deleted in its turn below.
    qgFontDx* debugFont = m_DebugFont;
    m_DebugFont = nullptr;
    // The statistics were given their queries by CreateDevice, so they are told of the loss only
    // if a device is running, and before it goes.
    if (m_Stats != nullptr && IsStarted())
        m_Stats->OnLostDevice();
    // What the start made goes in this order, each before the device it lives on: the banks (the next start's
    // banks make their shaders again), the quad renderer's and the debug shapes' buffers (they are made anew,
    // without device objects, for the next start), the on-screen messages, the debug font, the engine's
    // targets, the particle draw control and the text cache; then the device's own release.
    // The post-effect engine goes first: its effects hold shaders of the banks and buffers of the device.
    if (m_FXEngine != nullptr)
    {
        qkDELETE(m_FXEngine);
        m_FXEngine = nullptr;
    }
    m_EngineBank.reset();
    qkDELETE(m_QuadRenderer);
    m_QuadRenderer = qkNEW(qkMEM_CAT_DEFAULT, qgQuadRenderer);
    qkDELETE(m_Shape3D);
    m_Shape3D = qkNEW(qkMEM_CAT_DEFAULT, qgShape3D);
    if (m_ScreenMessages != nullptr)
    {
        qkDELETE(m_ScreenMessages);
        m_ScreenMessages = nullptr;
    }
    if (debugFont != nullptr)
        qkDELETE(debugFont);
    ReleaseTargetTextures();
    if (m_ParticleDraw != nullptr)
    {
        qkDELETE(m_ParticleDraw);
        m_ParticleDraw = nullptr;
    }
    m_FontManager->ResetCache();
    // The vertex buffers, the textures, the shadow maps, the device and the state cache over it; the shadow-map
    // control itself is made again when the next start asks for it.
    ReleaseDevice();
    // Must follow ReleaseDevice, which still calls the control to drop what it has on the device.
    m_ShadowMapCtrl.reset();
    // The render system goes after the device it created. Its absence is also what makes the next
    // Begin3D enumerate again.
    m_Direct3D.reset();
    if (m_ClassRegistered)
    {
        pfUnregisterClass("QKLib Example");
        m_ClassRegistered = false;
    }
}

// Builds a text such as "HAL (hw vp): " followed by the adapter's description, and reports it. It
// needs a chosen device and filled present parameters, so CreateDevice calls it late. Devices
// other than HAL have their hardware modes marked as simulated.
void qgEngineDx::BuildDeviceDescription()
{
    const qgDeviceRecordDx& device =
        m_Adapters[uint32_t(m_ChosenAdapter)].m_Devices[m_Adapters[uint32_t(m_ChosenAdapter)].m_CurrentDevice];
    const bool hardware = device.m_DeviceType == int32_t(pfD3DDEVTYPE_HAL);
    m_DeviceDescription = "";
    if (device.m_DeviceType == 2)
        m_DeviceDescription.Append("REF");
    else if (device.m_DeviceType == 1)
        m_DeviceDescription.Append("HAL");
    else if (device.m_DeviceType == 3)
        m_DeviceDescription.Append("SW");
    const uint32_t vp = uint32_t(m_Config.m_VertexProcessing);
    // Pure hardware carries the 0x40 bit as well, so it must be tested before plain hardware or
    // 0x50 would be reported as "hw vp".
    if ((vp & 0x40) != 0 && (vp & 0x10) != 0)
        m_DeviceDescription.Append(hardware ? " (pure hw vp)" : " (simulated pure hw vp)");
    else if ((vp & 0x40) != 0)
        m_DeviceDescription.Append(hardware ? " (hw vp)" : " (simulated hw vp)");
    else if ((vp & 0x80) != 0)
        m_DeviceDescription.Append(hardware ? " (mixed vp)" : " (simulated mixed vp)");
    else if ((vp & 0x20) != 0)
        m_DeviceDescription.Append(" (sw vp)");
    if (hardware)
    {
        m_DeviceDescription.Append(": ");
        m_DeviceDescription.Append(m_Adapters[uint32_t(m_ChosenAdapter)].m_Identifier.Description);
    }
    qkREPORT(qkERR_TRACE, "Device = %s", m_DeviceDescription.c_str());
    qkREPORT(qkERR_TRACE, "Adapter = %d, Screen = %ux%u %u Hz, ScreenFormat = %s, DepthBufferFormat = %s",
             m_ChosenAdapter, m_PresentParameters.BackBufferWidth, m_PresentParameters.BackBufferHeight,
             m_PresentParameters.FullScreen_RefreshRateInHz, qgFormatName(m_PresentParameters.BackBufferFormat),
             qgFormatName(m_PresentParameters.AutoDepthStencilFormat));
}

// Translates the formats the device can use as textures into the engine's colour type numbers, the
// second column, for HasTextureFormat. The answers depend on the display format, so the mode must
// be chosen first.
void qgEngineDx::FillTextureFormats()
{
    const qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
    const qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_CurrentDevice];
    const uint32_t display = device.m_Modes[device.m_CurrentMode].m_Format;
    static const uint32_t s_Textures[][2] = {
        {pfD3DFMT_A8R8G8B8, 10},
        {pfD3DFMT_X8R8G8B8, 11},
        {pfD3DFMT_R8G8B8, 9},
        {pfD3DFMT_A4R4G4B4, 7},
        {pfD3DFMT_X4R4G4B4, 8},
        {pfD3DFMT_A1R5G5B5, 5},
        {pfD3DFMT_X1R5G5B5, 6},
        {pfD3DFMT_R5G6B5, 4},
        {pfD3DFMT_A8L8, 2},
        {pfD3DFMT_A4L4, 3},
        {pfD3DFMT_A8, 0},
        {pfD3DFMT_L8, 1},
        {pfD3DFMT_DXT1, 23},
        {pfD3DFMT_DXT2, 24},
        {pfD3DFMT_DXT3, 25},
        {pfD3DFMT_DXT4, 26},
        {pfD3DFMT_DXT5, 27},
        {pfD3DFMT_R16F, 31},
        {pfD3DFMT_G16R16F, 32},
        {pfD3DFMT_A16B16G16R16F, 33},
        {pfD3DFMT_R32F, 34},
        {pfD3DFMT_G32R32F, 35},
        {pfD3DFMT_A32B32G32R32F, 36},
    };
    for (const auto& t : s_Textures)
        if (m_Direct3D->CheckDeviceFormat(uint32_t(m_ChosenAdapter), uint32_t(device.m_DeviceType), display, 0,
                                          pfD3DRTYPE_TEXTURE, t[0]) == pfD3D_OK)
            m_TextureFormats.push_back(t[1]);
    // Depth formats are asked for as textures with depth-stencil use, so one is listed only if it
    // can be rendered to as depth and also sampled.
    static const uint32_t s_Depths[][2] = {{pfD3DFMT_D24X8, 28}, {pfD3DFMT_D24S8, 29}, {pfD3DFMT_D16, 30}};
    for (const auto& t : s_Depths)
        if (m_Direct3D->CheckDeviceFormat(uint32_t(m_ChosenAdapter), uint32_t(device.m_DeviceType), display,
                                          pfD3DUSAGE_DEPTHSTENCIL, pfD3DRTYPE_TEXTURE, t[0]) == pfD3D_OK)
            m_TextureFormats.push_back(t[1]);
}

// Creates the device from the marked table entries and returns pfD3D_OK or the failing call's
// result. The old device is released only once the new one exists, so a refused creation leaves
// m_Device as it was.
int32_t qgEngineDx::CreateDevice()
{
    const qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
    const qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_CurrentDevice];
    const qgModeEntryDx& mode = device.m_Modes[device.m_CurrentMode];
    AdjustWindowStyle();
    // The parameters are filled in the member itself because ResetDevice and ChangeVideoMode work
    // on from them after creation.
    pfD3DPRESENT_PARAMETERS& p = m_PresentParameters;
    p = pfD3DPRESENT_PARAMETERS();
    p.BackBufferCount = 1;
    p.MultiSampleType = device.m_MultiSampleType;
    p.MultiSampleQuality = 0;
    p.SwapEffect = pfD3DSWAPEFFECT_DISCARD;
    p.hDeviceWindow = m_Window;
    p.Windowed = m_Config.m_Windowed;
    p.EnableAutoDepthStencil = m_Config.m_AutoDepthStencil;
    p.AutoDepthStencilFormat = mode.m_DepthStencilFormat;
    p.Flags = pfD3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
    p.FullScreen_RefreshRateInHz = 0;
    if (m_Config.m_Windowed)
    {
        // The clamp to 0 keeps a reversed client rectangle from becoming a huge unsigned size.
        p.BackBufferWidth = uint32_t(std::max(m_ClientRect.right - m_ClientRect.left, 0));
        p.BackBufferHeight = uint32_t(std::max(m_ClientRect.bottom - m_ClientRect.top, 0));
        // A windowed back buffer takes the desktop's format, the same one EnumerateDevices checked
        // before marking the device as able to run windowed.
        p.BackBufferFormat = adapter.m_DesktopMode.Format;
        p.PresentationInterval = pfD3DPRESENT_INTERVAL_IMMEDIATE;
    }
    else
    {
        p.BackBufferWidth = mode.m_Width;
        p.BackBufferHeight = mode.m_Height;
        p.BackBufferFormat = mode.m_Format;
        p.PresentationInterval =
            !m_Config.m_VSync && (m_Caps.PresentationIntervals & pfD3DPRESENT_INTERVAL_IMMEDIATE) != 0
                ? pfD3DPRESENT_INTERVAL_IMMEDIATE
                : pfD3DPRESENT_INTERVAL_DEFAULT;
    }
    m_Config.m_MaxRefreshRate = 0;
    pfRenderDevice* created = nullptr;
    // FPU_PRESERVE asks the device to leave the caller's floating-point precision alone, and
    // MULTITHREADED asks it to guard calls from several threads.
    const pfHRESULT result = m_Direct3D->CreateDevice(
        uint32_t(m_ChosenAdapter), uint32_t(device.m_DeviceType), m_FocusWindow,
        uint32_t(m_Config.m_VertexProcessing) | pfD3DCREATE_MULTITHREADED | pfD3DCREATE_FPU_PRESERVE, p, created);
    if (result != pfD3D_OK)
        return result;
    ReleaseDevice();
    m_Device = created;
    qkREPORT(qkERR_TRACE, "Begin3D CreateDevice Success");
    // Measured before the queries, the extra depth surface and the textures are made, so it is the
    // starting figure for this device.
    m_TextureMemAtCreation = m_Device->GetAvailableTextureMem();
    if (m_Stats != nullptr)
        m_Stats->MakeQueries();
    if (m_Config.m_Windowed && m_Window != nullptr)
        pfShowWindow(static_cast<pfWnd>(m_Window), pfSW_SHOW);
    m_Device->GetDeviceCaps(m_Caps);
    BuildDeviceDescription();
    if (pfRenderSurface* back = m_Device->GetBackBuffer(0, 0))
        back->GetDesc(m_BackBufferDesc);
    const int32_t depth = CreateDepthSurface();
    if (depth != pfD3D_OK)
        return depth;
    m_PixelShaderVersion = m_Caps.PixelShaderVersion;
    // For example, id 0x312 with version 0xFFFF0200 is run as 0xFFFF0101, while the same id with
    // 0xFFFF0104 stays as it is. m_Caps keeps the version the device reported.
    if (IsLoweredPixelShaderDevice(adapter.m_Identifier.DeviceId) && m_PixelShaderVersion >= 0xFFFF0200)
        m_PixelShaderVersion = 0xFFFF0101;
    FillTextureFormats();
    // Both flags are set last, so a failure at the depth surface does not mark the device as
    // active or ready.
    m_DeviceActive = true;
    m_DeviceReady = true;
    return pfD3D_OK;
}

// Does work only when the automatic depth buffer is off and both extra sizes are set; otherwise it
// succeeds without a surface.
int32_t qgEngineDx::CreateDepthSurface()
{
    if (m_Config.m_AutoDepthStencil || m_Config.m_ExtraDepthWidth == 0 || m_Config.m_ExtraDepthHeight == 0)
        return pfD3D_OK;
    pfRenderSurface* surface = nullptr;
    // Each side is at least that of the back buffer, because a depth surface must not be smaller
    // than its target: 1024 x 512 wanted on an 800 x 600 buffer gives 1024 x 600.
    const pfHRESULT result = m_Device->CreateDepthStencilSurface(
        std::max(m_Config.m_ExtraDepthWidth, m_PresentParameters.BackBufferWidth),
        std::max(m_Config.m_ExtraDepthHeight, m_PresentParameters.BackBufferHeight),
        m_PresentParameters.AutoDepthStencilFormat, m_PresentParameters.MultiSampleType,
        m_PresentParameters.MultiSampleQuality, true, surface);
    if (result != pfD3D_OK)
        return result;
    // Stored before it is bound, so that ReleaseDevice can hand it back even if the binding fails.
    m_ExtraDepth = surface;
    return m_Device->SetDepthStencilSurface(surface);
}

// Resets the device with the current m_PresentParameters. Resources that cannot survive a reset
// must be let go first, hence OnLostDevice. If the reset fails, OnResetDevice is not called and
// they stay released until a later reset succeeds.
int32_t qgEngineDx::ResetDevice()
{
    if (!IsStarted())
        return pfD3DERR_INVALIDCALL;
    OnLostDevice();
    const pfHRESULT result = m_Device->Reset(m_PresentParameters);
    if (result != pfD3D_OK)
        return result;
    // The back buffer may have a new size or format, so its description is read again before
    // OnResetDevice lets others rebuild.
    if (pfRenderSurface* back = m_Device->GetBackBuffer(0, 0))
        back->GetDesc(m_BackBufferDesc);
    OnResetDevice();
    return pfD3D_OK;
}

// Switches a running device to another size, and in full screen also to another format, depth and
// refresh rate. In a window only width and height count. False means the new mode was not taken
// on.
bool qgEngineDx::ChangeVideoMode(int32_t width, int32_t height, int32_t colourType, int32_t depthType,
                                 uint32_t maxRefresh)
{
    if (!IsStarted())
        return false;
    const pfD3DPRESENT_PARAMETERS saved = m_PresentParameters;
    if (m_ActualWindowed)
    {
        m_PresentParameters.BackBufferWidth = uint32_t(width);
        m_PresentParameters.BackBufferHeight = uint32_t(height);
    }
    else
    {
        const uint32_t format = qgFormatOfColorType(uint32_t(colourType));
        const uint32_t depth = qgFormatOfDepthType(uint32_t(depthType));
        // A maxRefresh of 0 stands for the configured limit, which may itself be 0, meaning none
        // is set.
        const uint32_t maximum = maxRefresh != 0 ? maxRefresh : m_Config.m_MaxRefreshRate;
        qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
        qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_CurrentDevice];
        int32_t taken = -1;
        int32_t higher = -1;
        // The rates fall within one size and format, so the first entry within the limit is the
        // highest allowed. With 85, 75 and 60 Hz and a limit of 70, the first two only set higher
        // and 60 is taken; with a limit of 50, higher ends at 60.
        for (uint32_t m = 0; m < device.m_ModeCount && taken < 0; ++m)
        {
            const qgModeEntryDx& e = device.m_Modes[m];
            if (int32_t(e.m_Width) != width || int32_t(e.m_Height) != height || e.m_Format != format ||
                e.m_DepthStencilFormat != depth)
                continue;
            if (e.m_RefreshRate <= maximum)
                taken = int32_t(m);
            else
                higher = int32_t(m);
        }
        uint32_t refresh = 0;
        if (taken >= 0)
            refresh = device.m_Modes[taken].m_RefreshRate;
        else if (higher >= 0)
        {
            taken = higher;
            // When every match is above the limit, the last one is used with its own rate. With no
            // limit set, the rate passed is 0, which leaves the choice to the display's default.
            refresh = maximum != 0 ? device.m_Modes[taken].m_RefreshRate : 0;
        }
        else
            return false;
        const qgModeEntryDx& e = device.m_Modes[taken];
        m_PresentParameters.BackBufferWidth = e.m_Width;
        m_PresentParameters.BackBufferHeight = e.m_Height;
        m_PresentParameters.BackBufferFormat = e.m_Format;
        m_PresentParameters.AutoDepthStencilFormat = e.m_DepthStencilFormat;
        m_PresentParameters.FullScreen_RefreshRateInHz = refresh;
        device.m_CurrentMode = uint32_t(taken);
    }
    if (ResetDevice() == pfD3D_OK)
    {
        qkREPORT(qkERR_TRACE, "Change Video Mode :");
        qkREPORT(qkERR_TRACE, "Screen = %ux%u %u Hz, ScreenFormat = %s, DepthBufferFormat = %s",
                 m_PresentParameters.BackBufferWidth, m_PresentParameters.BackBufferHeight,
                 m_PresentParameters.FullScreen_RefreshRateInHz, qgFormatName(m_PresentParameters.BackBufferFormat),
                 qgFormatName(m_PresentParameters.AutoDepthStencilFormat));
        // Sizes and viewports are taken over only after a successful reset, so a refused mode
        // leaves them matching the old picture.
        m_Config.m_FullScreenWidth = width;
        m_Config.m_FullScreenHeight = height;
        m_Config.m_WindowWidth = width;
        m_Config.m_WindowHeight = height;
        m_ClientWidth = width;
        m_ClientHeight = height;
        const qgViewPortDx whole{0, 0, uint32_t(width), uint32_t(height), 0.0f, 1.0f};
        m_ClearViewPort = whole;
        m_StartViewPort = whole;
        SetSize(uint32_t(width), uint32_t(height));
        return true;
    }
    // The failed reset has already released the resources, so restoring the numbers is not enough:
    // a second reset with the old parameters is needed to bring the device and its resources back.
    m_PresentParameters = saved;
    if (ResetDevice() != pfD3D_OK)
        qkREPORT(qkERR_FAILED, "Unable to restore previous video mode");
    return false;
}

// Takes the engine's colour type number, not a render system format. The list is filled during
// CreateDevice, so before the first start the answer is false.
bool qgEngineDx::HasTextureFormat(uint32_t colourType) const
{
    return std::find(m_TextureFormats.begin(), m_TextureFormats.end(), colourType) != m_TextureFormats.end();
}

// Requires DXT1, DXT3 and DXT5 together, by their numbers in FillTextureFormats; DXT2 and DXT4 are
// not asked for.
bool qgEngineDx::SupportsDXT() const
{
    return HasTextureFormat(23) && HasTextureFormat(25) && HasTextureFormat(27);
}

// Several classes share a format, so ClassOfFormat does not always lead back: class 3 gives
// R5G6B5, which reads back as 2, and class 6 gives R8G8B8, which reads back as 5.
uint32_t qgEngineDx::FormatOfClass(uint32_t formatClass)
{
    switch (formatClass)
    {
    case 1:
        return pfD3DFMT_X1R5G5B5;
    case 2:
    case 3:
        return pfD3DFMT_R5G6B5;
    case 5:
    case 6:
    case 7:
        return pfD3DFMT_R8G8B8;
    default:
        return pfD3DFMT_X8R8G8B8;
    }
}

// Class 4 gathers everything not listed, so alpha and 10-bit display formats come back from
// FormatOfClass as X8R8G8B8. In the same way A1R5G5B5 returns as X1R5G5B5.
uint32_t qgEngineDx::ClassOfFormat(uint32_t format)
{
    switch (format)
    {
    case pfD3DFMT_X1R5G5B5:
    case pfD3DFMT_A1R5G5B5:
        return 1;
    case pfD3DFMT_R5G6B5:
        return 2;
    case pfD3DFMT_R8G8B8:
        return 5;
    default:
        return 4;
    }
}

// Answers from one of three places: the marked table entry in full screen, the present parameters
// in a window, and the configuration when no device is started.
qgDisplayModeDx qgEngineDx::GetCurrentMode() const
{
    if (IsStarted())
    {
        const qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
        const qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_CurrentDevice];
        if (!m_ActualWindowed && device.m_ModeCount > 0)
        {
            const qgModeEntryDx& e = device.m_Modes[device.m_CurrentMode];
            return {e.m_Width, e.m_Height, e.m_RefreshRate, ClassOfFormat(e.m_Format)};
        }
        // A window has no refresh rate of its own, so the desktop's is reported with the back
        // buffer's size.
        return {m_PresentParameters.BackBufferWidth, m_PresentParameters.BackBufferHeight,
                adapter.m_DesktopMode.RefreshRate, ClassOfFormat(m_PresentParameters.BackBufferFormat)};
    }
    // A configured format of 0 means any, and is reported as class 4.
    return {uint32_t(m_Config.m_FullScreenWidth), uint32_t(m_Config.m_FullScreenHeight), m_Config.m_MaxRefreshRate,
            m_Config.m_DisplayFormat != 0 ? ClassOfFormat(m_Config.m_DisplayFormat) : 4u};
}

// Empty until an adapter has been enumerated and chosen. Otherwise it has one element per table
// entry in the same order, so a position in the list is also an index into the chosen device's
// m_Modes.
std::vector<qgDisplayModeDx> qgEngineDx::GetModeList() const
{
    std::vector<qgDisplayModeDx> list;
    if (m_AdapterCount == 0 || m_ChosenAdapter < 0)
        return list;
    const qgAdapterRecordDx& adapter = m_Adapters[uint32_t(m_ChosenAdapter)];
    const qgDeviceRecordDx& device = adapter.m_Devices[adapter.m_CurrentDevice];
    for (uint32_t m = 0; m < device.m_ModeCount; ++m)
    {
        const qgModeEntryDx& e = device.m_Modes[m];
        list.push_back({e.m_Width, e.m_Height, e.m_RefreshRate, ClassOfFormat(e.m_Format)});
    }
    return list;
}

// Only records the wish and does not reset a running device; ChooseDevice reads these settings at
// the next start. FormatOfClass does not return 0, so from then on a full-screen start insists on
// that format.
void qgEngineDx::ApplyMode(const qgDisplayModeDx& mode, bool withSize)
{
    m_Config.m_DisplayFormat = FormatOfClass(mode.m_Format);
    m_Config.m_MaxRefreshRate = mode.m_RefreshRate;
    if (withSize)
    {
        SetFullScreenSize(int32_t(mode.m_Width), int32_t(mode.m_Height));
        SetSize(mode.m_Width, mode.m_Height);
    }
}

// The format argument is a class as in GetModeList. It becomes a format and then a colour type,
// which ChangeVideoMode turns back into a format for its table search; the depth buffer type stays
// the current one.
bool qgEngineDx::ChangeResolution(uint32_t width, uint32_t height, uint32_t format, uint32_t refreshRate)
{
    return ChangeVideoMode(int32_t(width), int32_t(height), int32_t(qgColorTypeOfFormat(FormatOfClass(format))),
                           int32_t(GetDepthBufferType()), refreshRate);
}
