// pfGLSystem: the GL render system: one adapter (the GL renderer), one hardware device that renders in a
// window, the window layer's display modes and the formats GL takes.
#include "pfDirect3D.h"
#include "pfDisplayMode.h"
#include "pfGLContext.h"
#include "pfGLDevice.h"
#include "pfWindow.h"
#include "pfWindowHost.h"

// Answers what the engine asks before it draws (adapter, display modes, formats, capabilities) and
// then makes the device that draws. pfCreateGLSystem makes a headless context first, and the
// constructor asks GL and the window layer everything once while that context is current. The
// queries afterwards read only the stored answers, so they need no current context. CreateDevice
// picks the context the new device draws on and hands it the stored capabilities and the S3TC
// answer.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Needs a current context. The names are asked for one by one, as a core profile no longer gives
// them as one string, and compared whole, so a name that is only the beginning of a longer one
// does not match.
bool HasGLExtension(const char* name)
{
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i)
    {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, GLuint(i)));
        if (e != nullptr && std::strcmp(e, name) == 0)
            return true;
    }
    return false;
}

// Only a depth of 16 becomes R5G6B5; 24, 32 or whatever else the window layer reports becomes
// X8R8G8B8. These are also the two display formats CheckDeviceType accepts.
uint32_t FormatOfBits(uint32_t bits)
{
    return bits == 16 ? uint32_t(pfD3DFMT_R5G6B5) : uint32_t(pfD3DFMT_X8R8G8B8);
}

// The render system on OpenGL: the context made to look at the machine serves headless devices.
class pfGLDirect3D : public pfDirect3D
{
public:
    // The probe must be non-null and current: GL is asked through it right away, and its last use
    // here is a call on it without a test.
    explicit pfGLDirect3D(std::unique_ptr<pfGLContext> probe) : m_Headless(std::move(probe))
    {
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        m_Renderer = renderer != nullptr ? renderer : "OpenGL";
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        m_Version = version != nullptr ? version : "3.3";
        // The dedicated display memory where the driver tells it (in KB); llvmpipe does not.
        if (HasGLExtension("GL_NVX_gpu_memory_info"))
        {
            GLint kilobytes = 0;
            glGetIntegerv(0x9047, &kilobytes);
            // The driver's kilobytes become whole megabytes: 8388608 gives 8192. An answer of zero
            // or less leaves 0, the same as a machine without the extension.
            m_VideoMemoryMB = kilobytes > 0 ? uint32_t(kilobytes / 1024) : 0u;
        }
        // GL has one limit for both sides of a two-dimensional texture, so the same number serves
        // as the greatest width and height.
        GLint size = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
        m_S3TC = HasGLExtension("GL_EXT_texture_compression_s3tc");
        m_Caps.DevCaps = pfD3DDEVCAPS_HWTRANSFORMANDLIGHT;
        m_Caps.PresentationIntervals = pfD3DPRESENT_INTERVAL_ONE | pfD3DPRESENT_INTERVAL_IMMEDIATE;
        m_Caps.MaxTextureWidth = uint32_t(size);
        m_Caps.MaxTextureHeight = uint32_t(size);
        m_Caps.MaxSimultaneousTextures = 8;
        m_Caps.VertexShaderVersion = 0xFFFE0200;
        // Pixel shaders 2.0, never lowered: GL runs the engine's own programs.
        m_Caps.PixelShaderVersion = 0xFFFF0200;
        m_Caps.DeviceType = pfD3DDEVTYPE_HAL;
        pfDisplayMode desktop;
        pfGetDesktopMode(desktop);
        m_Desktop = {desktop.m_Width, desktop.m_Height, desktop.m_Refresh, FormatOfBits(desktop.m_Bits)};
        // The list is taken once, so later changes of the display are not seen. A mode the window
        // layer fails to give is left out, so m_Modes may be shorter than the window layer's
        // count, and its indices are its own.
        for (uint32_t i = 0; i < pfGetDisplayModeCount(); ++i)
        {
            pfDisplayMode m;
            if (pfGetDisplayMode(i, m))
                m_Modes.push_back({m.m_Width, m.m_Height, m.m_Refresh, FormatOfBits(m.m_Bits)});
        }
        // A window made after this (on X, through SDL's GLX) must not find the probe's EGL context current:
        // GLX refuses to make its own current then. A headless device takes the context up again.
        m_Headless->ReleaseCurrent();
    }

    const char* GetName() const override { return "gl"; }
    uint32_t GetAdapterCount() const override { return 1; }

    pfHRESULT GetAdapterIdentifier(uint32_t adapter, uint32_t, pfD3DADAPTER_IDENTIFIER9& id) const override
    {
        if (adapter != 0)
            return pfD3DERR_INVALIDCALL;
        id = pfD3DADAPTER_IDENTIFIER9();
        // snprintf cuts a long name to the size of the field and still ends it with a zero.
        std::snprintf(id.Description, sizeof id.Description, "%s", m_Renderer.c_str());
        std::snprintf(id.Driver, sizeof id.Driver, "%s", m_Version.c_str());
        id.VideoMemoryMB = m_VideoMemoryMB;
        return pfD3D_OK;
    }

    pfHRESULT GetAdapterDisplayMode(uint32_t adapter, pfD3DDISPLAYMODE& mode) const override
    {
        if (adapter != 0)
            return pfD3DERR_INVALIDCALL;
        mode = m_Desktop;
        return pfD3D_OK;
    }

    // Counts with the same filter EnumAdapterModes walks with, so the valid indices of a format
    // run from 0 to this count less one.
    uint32_t GetAdapterModeCount(uint32_t adapter, uint32_t format) const override
    {
        if (adapter != 0)
            return 0;
        return uint32_t(std::count_if(m_Modes.begin(), m_Modes.end(),
                                      [format](const pfD3DDISPLAYMODE& m) { return m.Format == format; }));
    }

    pfHRESULT EnumAdapterModes(uint32_t adapter, uint32_t format, uint32_t index, pfD3DDISPLAYMODE& mode) const override
    {
        uint32_t n = 0;
        // The index counts only modes of the asked format, since n goes up only after the format
        // matched. With the formats X8R8G8B8, R5G6B5, X8R8G8B8, index 1 of X8R8G8B8 is the third
        // mode.
        if (adapter == 0)
            for (const pfD3DDISPLAYMODE& m : m_Modes)
                if (m.Format == format && n++ == index)
                {
                    mode = m;
                    return pfD3D_OK;
                }
        return pfD3DERR_INVALIDCALL;
    }

    // The back buffer's format and the windowed flag are not looked at: the answer rests on the
    // adapter, the device type and the display format.
    pfHRESULT CheckDeviceType(uint32_t adapter, uint32_t deviceType, uint32_t displayFormat, uint32_t,
                              bool) const override
    {
        if (adapter != 0 || deviceType != pfD3DDEVTYPE_HAL ||
            (displayFormat != pfD3DFMT_X8R8G8B8 && displayFormat != pfD3DFMT_R5G6B5))
            return pfD3DERR_NOTAVAILABLE;
        return pfD3D_OK;
    }

    pfHRESULT CheckDeviceFormat(uint32_t adapter, uint32_t deviceType, uint32_t, uint32_t usage, uint32_t,
                                uint32_t format) const override
    {
        if (adapter != 0 || deviceType != pfD3DDEVTYPE_HAL)
            return pfD3DERR_NOTAVAILABLE;
        // Asked for depth-stencil usage, only the four depth formats pass; otherwise the texture
        // class decides, so that this answer and the textures the device makes keep to one list.
        if ((usage & pfD3DUSAGE_DEPTHSTENCIL) != 0)
            return format == pfD3DFMT_D16 || format == pfD3DFMT_D24X8 || format == pfD3DFMT_D24S8 ||
                           format == pfD3DFMT_D32
                       ? pfD3D_OK
                       : pfD3DERR_NOTAVAILABLE;
        return pfGLTexture::IsSupportedFormat(format, m_S3TC) ? pfD3D_OK : pfD3DERR_NOTAVAILABLE;
    }

    // The colour formats do not matter here: a depth format matches when it is available at all.
    pfHRESULT CheckDepthStencilMatch(uint32_t adapter, uint32_t deviceType, uint32_t, uint32_t,
                                     uint32_t depthStencilFormat) const override
    {
        return CheckDeviceFormat(adapter, deviceType, 0, pfD3DUSAGE_DEPTHSTENCIL, pfD3DRTYPE_SURFACE,
                                 depthStencilFormat);
    }

    pfHRESULT GetDeviceCaps(uint32_t adapter, uint32_t deviceType, pfD3DCAPS9& caps) const override
    {
        if (adapter != 0 || deviceType != pfD3DDEVTYPE_HAL)
            return pfD3DERR_NOTAVAILABLE;
        caps = m_Caps;
        return pfD3D_OK;
    }

    // Zero sizes and an unknown format in the parameters are filled in from the desktop mode and
    // stay filled in for the caller, even when the call fails later. The device pointer is null on
    // each failure.
    pfHRESULT CreateDevice(uint32_t adapter, uint32_t deviceType, void* focusWindow, uint32_t,
                           pfD3DPRESENT_PARAMETERS& parameters, pfRenderDevice*& device) override
    {
        device = nullptr;
        if (adapter != 0 || deviceType != pfD3DDEVTYPE_HAL)
            return pfD3DERR_NOTAVAILABLE;
        if (parameters.BackBufferWidth == 0)
            parameters.BackBufferWidth = m_Desktop.Width;
        if (parameters.BackBufferHeight == 0)
            parameters.BackBufferHeight = m_Desktop.Height;
        if (parameters.BackBufferFormat == pfD3DFMT_UNKNOWN)
            parameters.BackBufferFormat = m_Desktop.Format;
        // On an SDL window the device draws there; else on the headless context, which only one device
        // may hold at a time.
        std::unique_ptr<pfGLContext> context;
        std::string why;
        // The order decides: a window host first, then a native window, and only without either of
        // them the headless context.
        if (pfWindowHost* host = pfGetWindowHost(static_cast<pfWnd>(focusWindow)))
            context = pfGLContext::CreateOnHost(host, &why);
        else if (SDL_Window* window = static_cast<SDL_Window*>(pfGetNativeWindow(static_cast<pfWnd>(focusWindow))))
            context = pfGLContext::CreateOnWindow(window, &why);
        else if (m_Headless)
            context = std::move(m_Headless);
        else
            context = pfGLContext::CreateHeadless(&why);
        if (!context)
            return pfD3DERR_NOTAVAILABLE;
        // The device owns the context from here on. If it is not ready, both go at the return, and
        // if the context was the probe's, m_Headless is already empty.
        auto gl = std::make_unique<pfGLDevice>(std::move(context), m_Caps, parameters, m_S3TC);
        if (!gl->IsReady())
            return pfD3DERR_NOTAVAILABLE;
        // Ownership passes to the caller through the raw pointer.
        device = gl.release();
        return pfD3D_OK;
    }

private:
    // The probe's context until the first headless device takes it; null afterwards, which makes
    // CreateDevice create a new one for the next.
    std::unique_ptr<pfGLContext> m_Headless;
    std::string m_Renderer;
    std::string m_Version;
    uint32_t m_VideoMemoryMB = 0;
    bool m_S3TC = false;
    // Filled once in the constructor; GetDeviceCaps and each new device get the same values, so
    // what the engine was told is what the device was given.
    pfD3DCAPS9 m_Caps;
    pfD3DDISPLAYMODE m_Desktop;
    std::vector<pfD3DDISPLAYMODE> m_Modes;
};

} // namespace

// Returns null when no headless context can be made, so a render system that exists has had a
// working GL context at least once.
std::unique_ptr<pfDirect3D> pfCreateGLSystem(std::string* why)
{
    std::unique_ptr<pfGLContext> probe = pfGLContext::CreateHeadless(why);
    if (!probe)
        return nullptr;
    return std::make_unique<pfGLDirect3D>(std::move(probe));
}
