// qgRenderTextureDx: creating render-target textures, rendering into them, copies, saves, loss and reset.
#include "qgRenderTextureDx.h"

#include "dispDev.h"
#include "pfRenderDevice.h"
#include "qgColorType.h"
#include "qgEngineDx.h"
#include "qgImageClass.h"
#include "qgSurface.h"
#include "qgTextureUtils.h"
#include "qgUtils.h"
#include "qgViewPort.h"
#include "qkMem.h"

#include <algorithm>

// Makes a render-target texture on the engine's device, switches the device to it and back, and
// reads its pixels out for copies and image files. Create remembers the size, colour type and
// depth type, and a device reset passes them in again. BeginRender pushes device state that
// EndRender pops, so the two must pair; the destructor closes an open render before the surfaces
// go. Copies and saves read level 0 into a qgSurface first and answer false when there is no
// surface.
qgRenderTextureDx::~qgRenderTextureDx()
{
    if (m_Rendering)
        EndRender();
    ReleaseSurfaces();
}

bool qgRenderTextureDx::Create(uint32_t width, uint32_t height, uint32_t colourType, uint32_t depthType)
{
    // Earlier surfaces go first, so Create can be called again on the same object, and a failure
    // below leaves it empty rather than holding the old texture.
    ReleaseSurfaces();
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return false;
    pfRenderDevice& device = engine->GetDevice();
    if (colourType == DisplayColorType)
    {
        // The display's type is resolved here and the result is what gets stored, so a later reset
        // asks for that resolved type and not for the display's format of that moment.
        pfD3DDISPLAYMODE mode;
        device.GetDisplayMode(0, mode);
        colourType = qgColorTypeDx::ToColorType(mode.Format);
    }
    // Stored before the texture is tried, so that a reset after a failed creation repeats the same
    // request.
    m_TargetWidth = width;
    m_TargetHeight = height;
    m_TargetColorType = colourType;
    m_DepthType = depthType;
    const uint32_t format = qgColorTypeDx::ToD3DFormat(colourType);
    pfRenderTexture* texture = nullptr;
    // In the chain below an attempt runs only if the one before it failed. The second may succeed
    // in another format than the one asked for, while m_TargetColorType keeps the requested type.
    if (width == 0 || height == 0)
        texture = nullptr;
    else if (device.CreateTexture(width, height, 1, pfD3DUSAGE_RENDERTARGET, format, texture) != pfD3D_OK &&
             device.CreateTexture(width, height, 1, pfD3DUSAGE_RENDERTARGET, qgSurface::Format_A8R8G8B8, texture) !=
                 pfD3D_OK &&
             device.CreateTexture(width, height, 1, 0, format, texture) != pfD3D_OK)
        texture = nullptr;
    // Without a texture nothing more is done: the saves and copies then answer false.
    if (texture == nullptr)
        return false;
    AttachDeviceTexture(texture, &device);
    m_Surface = texture->GetSurfaceLevel(0);
    // Remembered so that ReleaseSurfaces can tell whether the engine still runs on the device that
    // made the surfaces.
    m_SurfaceDevice = &device;
    RefreshDescription();
    if (depthType != 0 && m_DepthAsTexture &&
        device.CreateTexture(width, height, 1, pfD3DUSAGE_DEPTHSTENCIL, qgColorTypeDx::ToDepthFormat(depthType),
                             m_DepthTexture) == pfD3D_OK &&
        m_DepthTexture != nullptr)
    {
        m_DepthSurface = m_DepthTexture->GetSurfaceLevel(0);
        return true;
    }
    // Reached when no depth texture was asked for or none could be made. A failure of the plain
    // surface too leaves a texture without depth, and Create still answers true.
    m_DepthTexture = nullptr;
    if (depthType != 0 && device.CreateDepthStencilSurface(width, height, qgColorTypeDx::ToDepthFormat(depthType), 0, 0,
                                                           true, m_DepthSurface) != pfD3D_OK)
        m_DepthSurface = nullptr;
    return true;
}

void qgRenderTextureDx::ReleaseSurfaces()
{
    qgEngineDx* engine = qgEngineDx::Get();
    // Surfaces are given back only to the device that made them, and only while the engine still
    // has it; otherwise the pointers are just dropped, as m_SurfaceDevice may no longer point to a
    // living device.
    const bool live = engine != nullptr && m_SurfaceDevice != nullptr && &engine->GetDevice() == m_SurfaceDevice;
    // A depth texture's level belongs to it.
    if (m_DepthTexture != nullptr && live)
        m_SurfaceDevice->ReleaseTexture(m_DepthTexture);
    else if (m_DepthSurface != nullptr && live)
        m_SurfaceDevice->ReleaseSurface(m_DepthSurface);
    m_DepthTexture = nullptr;
    m_DepthSurface = nullptr;
    // The level surface belongs to the texture.
    m_Surface = nullptr;
    m_SurfaceDevice = nullptr;
    // The qualified name matters: the virtual Release of this class calls ReleaseSurfaces and
    // would recurse without end.
    qgTextureDx::Release();
}

void qgRenderTextureDx::OnResetDevice()
{
    // ReleaseSurfaces leaves these four values alone, which is why they survive the loss. An
    // object that was never created has size 0 by 0, and Create then makes no texture.
    Create(m_TargetWidth, m_TargetHeight, m_TargetColorType, m_DepthType);
}

void qgRenderTextureDx::BeginRender(const qgViewPort* viewport, bool clearTarget, bool clearDepth, bool clearStencil)
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr)
        return;
    engine->SetRenderToTexture(true);
    dispDev& cache = engine->GetDispDev();
    pfRenderDevice& device = engine->GetDevice();
    // The pushes come before the device's target is changed, so that the pops in EndRender bring
    // back what was in force until now.
    cache.PushViewPort();
    cache.PushRenderTarget(0);
    if (m_Surface != nullptr)
        device.SetRenderTarget(0, m_Surface);
    // Kept as a flag because the depth surface may be released during the render; EndRender must
    // pop exactly what was pushed here, whatever m_DepthSurface holds by then.
    m_PushedDepth = m_DepthSurface != nullptr;
    if (m_PushedDepth)
    {
        cache.PushDepthStencil();
        device.SetDepthStencilSurface(m_DepthSurface);
    }
    m_Rendering = true;
    // The viewport follows the render target, since Direct3D 9 resets the viewport to the whole
    // surface when a target is set.
    if (viewport != nullptr)
        cache.SetViewPort(*viewport);
    else
    {
        qgViewPort whole;
        whole.Set(0.0f, 0.0f, float(m_TargetWidth), float(m_TargetHeight), 0.0f, 1.0f);
        cache.SetViewPort(whole);
    }
    uint32_t flags = clearTarget ? pfD3DCLEAR_TARGET : 0u;
    if (m_DepthSurface != nullptr)
    {
        if (clearDepth)
            flags |= pfD3DCLEAR_ZBUFFER;
        pfRenderSurface* depth = nullptr;
        device.GetDepthStencilSurface(depth);
        pfD3DSURFACE_DESC desc;
        if (depth != nullptr)
            depth->GetDesc(desc);
        // The format is read from the depth surface now bound on the device. Direct3D 9 fails a
        // whole Clear that asks for stencil on a format without one, so the flag is added only for
        // the types taken here to have it.
        const uint32_t type = depth != nullptr ? qgColorTypeDx::ToDepthType(desc.Format) : 0u;
        if (clearStencil && (type == 1 || type == 5 || type == 7))
            flags |= pfD3DCLEAR_STENCIL;
    }
    if (flags != 0)
        device.Clear(0, nullptr, flags, m_ClearColour, m_ClearDepth, m_ClearStencil);
}

void qgRenderTextureDx::EndRender()
{
    qgEngineDx* engine = qgEngineDx::Get();
    if (engine == nullptr || !m_Rendering)
        return;
    dispDev& cache = engine->GetDispDev();
    // Popped in the reverse order of the pushes: depth, target, viewport.
    if (m_PushedDepth)
        cache.PopDepthStencil();
    cache.PopRenderTarget(0);
    cache.PopViewPort();
    m_Rendering = false;
    m_PushedDepth = false;
    engine->SetRenderToTexture(false);
}

bool qgRenderTextureDx::CopyTo(qgTextureDx* destination, uint32_t level, const pfRECT* destinationRect,
                               const pfRECT* sourceRect, uint32_t colourKey)
{
    if (m_Surface == nullptr || destination == nullptr)
        return false;
    qgSurface source, target;
    // The destination level is read as well because it is written back whole: pixels outside the
    // destination rectangle keep their content that way.
    if (!ReadLevel(0, source) || !destination->ReadLevel(level, target))
        return false;
    // The key is compared with all 32 bits, alpha included: 0xFFFF00FF matches opaque magenta but
    // not 0x00FF00FF. Only the copy in memory is changed, and for other formats the key is
    // ignored.
    if (colourKey != 0 && source.GetFormat() == qgSurface::Format_A8R8G8B8)
    {
        auto* pixels = reinterpret_cast<uint32_t*>(source.GetData());
        for (size_t i = 0; i < source.GetSize() / 4; ++i)
            if (pixels[i] == colourKey)
                pixels[i] = 0;
    }
    return qgTextureUtils::CopySurface(target, source, qgTextureUtils::Filter_Default, sourceRect, destinationRect) &&
           destination->WriteLevel(level, target);
}

bool qgRenderTextureDx::SaveOpaquePictureToFile(const char* fileName)
{
    if (m_Surface == nullptr || fileName == nullptr)
        return false;
    qgSurface pixels;
    const auto fourBytes = [](uint32_t format) {
        return format == qgSurface::Format_A8R8G8B8 || format == qgSurface::Format_X8R8G8B8;
    };
    if (ReadLevel(0, pixels) && fourBytes(pixels.GetFormat()) && pixels.Lock())
    {
        uint32_t* bits = pixels.GetBits();
        const uint32_t width = pixels.GetWidth(), height = pixels.GetHeight();
        const bool bottomUp = GetD3DTexture() != nullptr && GetD3DTexture()->LocksDrawnRowsBottomUp();
        // Swaps the rows from the outside in; with a height of 5 the pairs are 0 and 4, then 1 and
        // 3, and row 2 stays. The bound is 0 when the rows are already in order.
        for (uint32_t y = 0; y < (bottomUp ? height / 2 : 0); ++y)
            std::swap_ranges(bits + size_t(y) * width, bits + size_t(y + 1) * width,
                             bits + size_t(height - 1 - y) * width);
        for (size_t i = 0; i < size_t(width) * height; ++i)
            bits[i] |= 0xFF000000u;
        pixels.Unlock();
        // Written back in the picture's order: the lock of the save below gives the rows as they were written.
        WriteLevel(0, pixels);
    }
    // Also reached when the pixels could not be read or locked or are not in a four-byte format;
    // the picture is then saved as it stands.
    return SaveSurfaceToFile(fileName, nullptr);
}

bool qgRenderTextureDx::SaveSurfaceToFile(const char* fileName, const pfRECT* rect)
{
    if (m_Surface == nullptr || fileName == nullptr)
        return false;
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    if (!surface || !ReadLevel(0, *surface))
        return false;
    switch (qgUtils::GetImageFileType(fileName))
    {
    case 0:
        return qgTextureUtils::SaveSurfaceAsBmp(fileName, surface, rect);
    case 4:
        return qgTextureUtils::SaveSurfaceAsDds(fileName, surface, rect);
    default:
        break;
    }
    // The other types through the image class, from the surface's pixels in 32 bits.
    const pfRECT whole{0, 0, int32_t(surface->GetWidth()), int32_t(surface->GetHeight())};
    const pfRECT& r = rect != nullptr ? *rect : whole;
    // Clips the rectangle to the surface: on a width of 256, left 200 and right 300 give 56, while
    // left 300 and right 400 give -44, raised to 0 and refused below.
    const uint32_t width = uint32_t(std::max(0, std::min(r.right, whole.right) - std::max(r.left, 0)));
    const uint32_t height = uint32_t(std::max(0, std::min(r.bottom, whole.bottom) - std::max(r.top, 0)));
    qgTextureUtils::Surface pixels = qgSurface::CreateShared(width, height, qgSurface::Format_A8R8G8B8);
    if (width == 0 || height == 0 || !pixels ||
        !qgTextureUtils::CopySurface(*pixels, *surface, qgTextureUtils::Filter_None, &r, nullptr))
        return false;
    qgImageClass image;
    if (!image.Attach(pixels->GetData(), width, height, qgColorTypeDx::ToColorType(qgSurface::Format_A8R8G8B8), false))
        return false;
    // A JPEG holds no alpha: its picture is the surface's colours in 24 bits.
    if (qgUtils::GetImageFileType(fileName) == 1)
    {
        qgImageClass colours;
        return colours.Convert(image, qgImageClass::PixelFormat_24) && colours.Save(fileName);
    }
    return image.Save(fileName);
}

// The level argument is ignored, as Create makes textures with a single level.
bool qgRenderTextureDx::SaveLevelAsBmp(const char* fileName, const pfRECT* rect, uint32_t)
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    return m_Surface != nullptr && surface && ReadLevel(0, *surface) &&
           qgTextureUtils::SaveSurfaceAsBmp(fileName, surface, rect);
}

bool qgRenderTextureDx::SaveLevelAsDds(const char* fileName, const pfRECT* rect, uint32_t)
{
    qgTextureUtils::Surface surface = qkSHARED_NEW(qkMEM_CAT_DEFAULT, qgSurface);
    return m_Surface != nullptr && surface && ReadLevel(0, *surface) &&
           qgTextureUtils::SaveSurfaceAsDds(fileName, surface, rect);
}
