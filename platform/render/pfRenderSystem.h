// pfRenderSystem: choosing and making the render system (null or GL), and the null machine's description.
#pragma once

#include "pfRenderTypes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

class pfDirect3D;

// One adapter of the null machine: what it says of itself, its desktop and its display modes, the device
// types it offers with their capabilities, and the formats it accepts.
struct pfNullAdapter
{
    std::string m_Description = "Null device";
    // The driver's version text and the display memory in MB it reports (0: it does not say).
    std::string m_Driver = "null";
    uint32_t m_VideoMemoryMB = 256;
    uint32_t m_VendorId = 0;
    uint32_t m_DeviceId = 0;
    pfD3DDISPLAYMODE m_Desktop{1024, 768, 60, pfD3DFMT_X8R8G8B8};
    std::vector<pfD3DDISPLAYMODE> m_Modes;
    bool m_HasHardware = true;
    bool m_HasReference = true;
    pfD3DCAPS9 m_Caps;
    // Formats that CheckDeviceType accepts as display and back-buffer formats.
    std::vector<uint32_t> m_DisplayFormats;
    // Formats that CheckDeviceFormat accepts for textures, and for depth-stencil surfaces.
    std::vector<uint32_t> m_TextureFormats;
    std::vector<uint32_t> m_DepthFormats;
};

// What a test asks of the null devices at run time: the cooperative level a device answers, whether a
// device creation or reset fails, and the texture memory the device reports. Shared by the machine and
// every device it makes, so that a test can lose a device after it was made.
struct pfNullControl
{
    pfHRESULT m_CooperativeLevel = pfD3D_OK;
    pfHRESULT m_CreateResult = pfD3D_OK;
    pfHRESULT m_ResetResult = pfD3D_OK;
    uint32_t m_AvailableTextureMem = 256u << 20;
    uint32_t m_Resets = 0;
    uint32_t m_Creations = 0;
    // The effect programs the devices hold now: made and not released, nor gone with their device.
    uint32_t m_LivePrograms = 0;
    // The calls that devices recording their calls had recorded when they went, in the order they went.
    std::vector<pfDeviceCall> m_EndedCalls;
    // What the null devices' queries answer, by type: the answer stays pending for its frames (presents) after
    // the end is issued, then gives its bytes (zeros without any; the resource statistics of the device when
    // type 5 has none). A refused type is not made.
    struct QueryAnswer
    {
        std::vector<uint8_t> m_Bytes;
        uint32_t m_PendingFrames = 0;
    };
    std::map<uint32_t, QueryAnswer> m_QueryAnswers;
    std::vector<uint32_t> m_RefusedQueryTypes;
};

// The machine the null render system describes.
struct pfNullMachine
{
    std::vector<pfNullAdapter> m_Adapters;
    std::shared_ptr<pfNullControl> m_Control = std::make_shared<pfNullControl>();
};

// One adapter "Null device" with the headless window layer's modes (640x480, 800x600, 1024x768, 1280x720,
// 1280x1024, 1920x1080) at 60 Hz in X8R8G8B8 and R5G6B5, a desktop
// of 1024x768 X8R8G8B8, hardware and reference devices with hardware vertex processing, pixel shaders 2.0,
// 8 texture stages, textures up to 4096, and the usual texture and depth formats (DXT among them).
pfNullMachine pfDefaultNullMachine();

// The null render system over a machine: devices that keep every state and count every call.
std::unique_ptr<pfDirect3D> pfCreateNullDirect3D(const pfNullMachine& machine);
// The GL render system: null when no OpenGL 3.3 core context can be made (no display and no EGL), with the
// reason in why.
std::unique_ptr<pfDirect3D> pfCreateGLDirect3D(std::string* why);
// The render system that the setting VH_RENDER names: "null", or "gl" (the default). When no GL context can
// be made the null system is made instead and the reason is given in warning (empty otherwise).
std::unique_ptr<pfDirect3D> pfCreateDirect3D(std::string* warning);
