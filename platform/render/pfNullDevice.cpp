// pfNullDevice: the null render device, its surfaces and textures.
#include "pfNullDevice.h"

#include "pfDXTDecoder.h"

#include <algorithm>
#include <cstring>

// Implements a render device that draws nothing but keeps its pixels and states in ordinary
// memory. Textures are chains of surfaces and cubes are six textures, so their locks end in the
// surface that holds the pixels. The device owns the resources it creates and hands out raw
// pointers that stay valid until the matching release, or for the back buffer until the next
// successful reset. Setters store their value and move one of four serials, by which a drawing
// device can tell what changed since its last draw. A control object shared with the outside
// decides whether the device counts as lost and whether a reset succeeds.
pfNullSurface::pfNullSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t usage)
    : m_Pixels(
          std::max(size_t(width) * height, size_t((width + 3) / 4) * ((height + 3) / 4) * pfDXTBlockBytes(format) / 4),
          0u)
{
    // The pixel store is the larger of one 32-bit word per pixel and the room the format's 4 x 4
    // blocks need. The second matters for the smallest levels: a 1 x 1 level has one pixel, but
    // with 16-byte blocks it still needs a whole block, 1 * 1 * 16 / 4 = 4 words.
    m_Desc.Width = width;
    m_Desc.Height = height;
    m_Desc.Format = format;
    m_Desc.Usage = usage;
}

// Gives out a pointer straight into m_Pixels, so writes land at once and UnlockRect copies nothing
// back. One lock may be open at a time. A given rectangle must be non-empty and lie wholly inside
// the surface; it is refused rather than clipped, and a refusal leaves both the lock state and the
// caller's structure untouched.
pfHRESULT pfNullSurface::LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t)
{
    pfRECT whole{0, 0, int32_t(m_Desc.Width), int32_t(m_Desc.Height)};
    const pfRECT& r = rect != nullptr ? *rect : whole;
    if (m_Locked || r.left < 0 || r.top < 0 || r.right > whole.right || r.bottom > whole.bottom || r.left >= r.right ||
        r.top >= r.bottom)
        return pfD3DERR_INVALIDCALL;
    m_Locked = true;
    // The pitch is that of the whole surface, four bytes a pixel, even when only a part is locked.
    // On a surface 8 pixels wide, a rectangle starting at left 2, top 3 begins at word 3 * 8 + 2 =
    // 26, and the next row is 32 bytes further on.
    locked.Pitch = int32_t(m_Desc.Width * 4);
    locked.pBits = m_Pixels.data() + size_t(r.top) * m_Desc.Width + size_t(r.left);
    return pfD3D_OK;
}

pfHRESULT pfNullSurface::UnlockRect()
{
    // An unlock without an open lock is an error, so unbalanced pairs show up in the caller's
    // result.
    if (!m_Locked)
        return pfD3DERR_INVALIDCALL;
    m_Locked = false;
    return pfD3D_OK;
}

// Writes directly to the pixels without looking at the lock state. Clipping may leave nothing of
// the rectangle, and then nothing is written.
void pfNullSurface::Fill(const pfRECT& rect, uint32_t value)
{
    // A rectangle from -4 to 4 on a surface 8 wide becomes 0 to 4. An inverted rectangle gives a
    // negative width, which the max with 0 below turns into an empty run.
    const int32_t left = std::max(rect.left, 0);
    const int32_t top = std::max(rect.top, 0);
    const int32_t right = std::min(rect.right, int32_t(m_Desc.Width));
    const int32_t bottom = std::min(rect.bottom, int32_t(m_Desc.Height));
    for (int32_t y = top; y < bottom; ++y)
        std::fill_n(m_Pixels.data() + size_t(y) * m_Desc.Width + size_t(left), std::max(right - left, 0), value);
}

pfNullTexture::pfNullTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format)
    : m_Usage(usage)
{
    // Levels 0 makes the whole chain down to 1 x 1, as on a card.
    uint32_t w = std::max(width, 1u);
    // A size of 0 is raised to 1, so that the halving below can reach 1 x 1 and end a chain with
    // levels 0.
    uint32_t h = std::max(height, 1u);
    for (uint32_t level = 0; levels == 0 || level < levels; ++level)
    {
        // Each level is a separate heap object, so a pointer from GetSurfaceLevel does not depend
        // on where the vector keeps its elements.
        m_Levels.push_back(std::make_unique<pfNullSurface>(w, h, format, usage));
        // The chain ends here even if more levels were asked for. A size of 8 x 2 gives 8 x 2, 4 x
        // 1, 2 x 1 and 1 x 1, so four levels whether levels is 0 or 10.
        if (w == 1 && h == 1)
            break;
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
}

void pfNullTexture::GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const
{
    // A level past the end yields a default description, as this method has no result code to
    // report it with.
    if (level < m_Levels.size())
        m_Levels[level]->GetDesc(desc);
    else
        desc = pfD3DSURFACE_DESC();
}

pfHRESULT pfNullTexture::LockRect(uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags)
{
    if (level >= m_Levels.size())
        return pfD3DERR_INVALIDCALL;
    return m_Levels[level]->LockRect(locked, rect, flags);
}

pfHRESULT pfNullTexture::UnlockRect(uint32_t level)
{
    if (level >= m_Levels.size())
        return pfD3DERR_INVALIDCALL;
    return m_Levels[level]->UnlockRect();
}

pfRenderSurface* pfNullTexture::GetSurfaceLevel(uint32_t level)
{
    // The texture keeps ownership of the surface; the pointer dies with the texture.
    return level < m_Levels.size() ? m_Levels[level].get() : nullptr;
}

pfNullCubeTexture::pfNullCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format)
{
    // Room for all six faces is taken first, so that adding a face never moves those already made.
    m_Faces.reserve(6);
    for (int face = 0; face < 6; ++face)
        m_Faces.emplace_back(edge, edge, levels, usage, format);
}

pfHRESULT pfNullCubeTexture::LockRect(uint32_t face, uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect,
                                      uint32_t flags)
{
    // Only the face is checked here; the face's own texture checks the level and the surface
    // checks the rectangle. Each level of each face has its own lock, so several can be open
    // together.
    return face < 6 ? m_Faces[face].LockRect(level, locked, rect, flags) : pfD3DERR_INVALIDCALL;
}

pfHRESULT pfNullCubeTexture::UnlockRect(uint32_t face, uint32_t level)
{
    return face < 6 ? m_Faces[face].UnlockRect(level) : pfD3DERR_INVALIDCALL;
}

// The control must not be null: the member initialiser of m_TextureMemAtCreation already reads it.
// MakeBackBuffer works from m_Parameters, which the initialiser list has filled by then.
pfNullDevice::pfNullDevice(const pfD3DCAPS9& caps, const pfD3DPRESENT_PARAMETERS& parameters,
                           std::shared_ptr<pfNullControl> control)
    : m_Caps(caps), m_Parameters(parameters), m_Control(std::move(control))
{
    MakeBackBuffer();
    m_ScissorRect = {0, 0, int32_t(m_Parameters.BackBufferWidth), int32_t(m_Parameters.BackBufferHeight)};
    // Direct3D's defaults of the states whose default is not 0: the stencil's comparison (always), operations
    // (keep) and masks, the blend equations (add) and the alpha's factors (one, zero), the blend factor.
    m_RenderStates[pfD3DRS_STENCILFUNC] = m_RenderStates[pfD3DRS_CCW_STENCILFUNC] = pfD3DCMP_ALWAYS;
    // These defaults are written straight into the array instead of through SetRenderState, so
    // they count as no state change and move no serial.
    for (uint32_t state : {pfD3DRS_STENCILFAIL, pfD3DRS_STENCILZFAIL, pfD3DRS_STENCILPASS, pfD3DRS_CCW_STENCILFAIL,
                           pfD3DRS_CCW_STENCILZFAIL, pfD3DRS_CCW_STENCILPASS})
        m_RenderStates[state] = pfD3DSTENCILOP_KEEP;
    m_RenderStates[pfD3DRS_STENCILMASK] = m_RenderStates[pfD3DRS_STENCILWRITEMASK] = 0xFFFFFFFFu;
    m_RenderStates[pfD3DRS_BLENDOP] = m_RenderStates[pfD3DRS_BLENDOPALPHA] = pfD3DBLENDOP_ADD;
    m_RenderStates[pfD3DRS_SRCBLENDALPHA] = pfD3DBLEND_ONE;
    m_RenderStates[pfD3DRS_DESTBLENDALPHA] = pfD3DBLEND_ZERO;
    m_RenderStates[pfD3DRS_BLENDFACTOR] = 0xFFFFFFFFu;
}

pfNullDevice::~pfNullDevice()
{
    // The control is shared and can outlive the device, so programs still held at the end are
    // taken off its count here.
    m_Control->m_LivePrograms -= uint32_t(m_Programs.size());
    // What a recording device was asked up to its end stays readable after it.
    if (m_Recording)
        m_Control->m_EndedCalls.insert(m_Control->m_EndedCalls.end(), m_Calls.begin(), m_Calls.end());
}

void pfNullDevice::MakeBackBuffer()
{
    // Assigning the new surface destroys the old one, so a back buffer pointer fetched before a
    // reset must be fetched again.
    m_BackBuffer = std::make_unique<pfNullSurface>(m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight,
                                                   m_Parameters.BackBufferFormat, pfD3DUSAGE_RENDERTARGET);
    // The viewport returns to the whole back buffer with the full depth range of 0 to 1.
    m_Viewport = {0, 0, m_Parameters.BackBufferWidth, m_Parameters.BackBufferHeight, 0.0f, 1.0f};
}

pfHRESULT pfNullDevice::TestCooperativeLevel()
{
    // The level is read from the control at each call, so whoever shares the control can make the
    // device lost or well again between two calls.
    return m_Control->m_CooperativeLevel;
}

pfHRESULT pfNullDevice::Reset(pfD3DPRESENT_PARAMETERS& parameters)
{
    // Both counts go up before the checks, so they count attempts, refused ones included.
    ++m_Control->m_Resets;
    ++m_Counters.m_Resets;
    // As on a card, a reset is refused while a resource of the default pool is still held.
    if (GetBufferCount(true) != 0)
        return pfD3DERR_INVALIDCALL;
    // A resource still held is reported before the result the control prescribes. Either refusal
    // leaves the parameters, the back buffer and the cooperative level as they were.
    if (m_Control->m_ResetResult != pfD3D_OK)
        return m_Control->m_ResetResult;
    // A reset device draws again; it keeps its states, as the engine sets them again anyway.
    m_Parameters = parameters;
    m_Control->m_CooperativeLevel = pfD3D_OK;
    MakeBackBuffer();
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::Present(const pfRECT*, const pfRECT*, void*)
{
    // Presents on a lost device are counted too. Whatever the level is, if it is not OK the answer
    // is device lost; TestCooperativeLevel gives the exact level.
    ++m_Counters.m_Presents;
    return m_Control->m_CooperativeLevel == pfD3D_OK ? pfD3D_OK : pfD3DERR_DEVICELOST;
}

pfHRESULT pfNullDevice::BeginScene()
{
    // Scenes do not nest. A second begin is refused without being counted, so m_Scenes runs at
    // most one ahead of m_SceneEnds.
    if (m_InScene)
        return pfD3DERR_INVALIDCALL;
    m_InScene = true;
    ++m_Counters.m_Scenes;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::EndScene()
{
    if (!m_InScene)
        return pfD3DERR_INVALIDCALL;
    m_InScene = false;
    ++m_Counters.m_SceneEnds;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::Clear(uint32_t count, const pfRECT* rects, uint32_t flags, uint32_t colour, float, uint32_t)
{
    // Counted before the flags are looked at, so a clear of depth or stencil alone counts,
    // although it changes no memory here.
    ++m_Counters.m_Clears;
    if ((flags & pfD3DCLEAR_TARGET) == 0)
        return pfD3D_OK;
    const pfRECT viewport{int32_t(m_Viewport.X), int32_t(m_Viewport.Y), int32_t(m_Viewport.X + m_Viewport.Width),
                          int32_t(m_Viewport.Y + m_Viewport.Height)};
    // The pixels of render target 0: the back buffer, or a texture level of this device.
    pfNullSurface* target =
        m_RenderTargets[0] != nullptr ? dynamic_cast<pfNullSurface*>(m_RenderTargets[0]) : m_BackBuffer.get();
    // The cast gives null for a target that is not a pfNullSurface. Such a clear succeeds without
    // writing, since there are no pixels here to fill.
    if (target == nullptr)
        return pfD3D_OK;
    // Without rectangles the whole viewport is cleared. Otherwise each rectangle is first cut to
    // the viewport and Fill then cuts it to the surface: with a viewport from x 100 to 300, a
    // rectangle from 50 to 150 fills 100 to 150.
    if (count == 0 || rects == nullptr)
        target->Fill(viewport, colour);
    else
        for (uint32_t i = 0; i < count; ++i)
            target->Fill({std::max(rects[i].left, viewport.left), std::max(rects[i].top, viewport.top),
                          std::min(rects[i].right, viewport.right), std::min(rects[i].bottom, viewport.bottom)},
                         colour);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetDeviceCaps(pfD3DCAPS9& caps) const
{
    caps = m_Caps;
    return pfD3D_OK;
}

uint32_t pfNullDevice::GetAvailableTextureMem() const
{
    // Passes on the control's present figure; creating resources in this file does not lower it.
    return m_Control->m_AvailableTextureMem;
}

pfRenderSurface* pfNullDevice::GetBackBuffer(uint32_t swapChain, uint32_t index)
{
    // There is one swap chain with one back buffer, so only 0, 0 names a surface.
    if (swapChain != 0 || index != 0)
        return nullptr;
    // Fetching the back buffer is counted among the locks, but only when it succeeds.
    ++m_Counters.m_Locks;
    return m_BackBuffer.get();
}

pfHRESULT pfNullDevice::CreateDepthStencilSurface(uint32_t width, uint32_t height, uint32_t format, uint32_t, uint32_t,
                                                  bool, pfRenderSurface*& surface)
{
    // The out pointer is cleared first, so that it is null after a refusal and never keeps an
    // earlier value.
    surface = nullptr;
    if (width == 0 || height == 0)
        return pfD3DERR_INVALIDCALL;
    // The device owns the surface until ReleaseSurface. Creating it does not bind it;
    // SetDepthStencilSurface does that.
    m_Surfaces.push_back(std::make_unique<pfNullSurface>(width, height, format, pfD3DUSAGE_DEPTHSTENCIL));
    surface = m_Surfaces.back().get();
    Record(pfDeviceCall::CreateSurface, format);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetDepthStencilSurface(pfRenderSurface* surface)
{
    // Only the pointer is kept, without ownership, and null unbinds.
    m_DepthStencil = surface;
    return pfD3D_OK;
}

void pfNullDevice::ReleaseSurface(pfRenderSurface* surface)
{
    // The binding is dropped before the surface is destroyed, as it would otherwise point at freed
    // memory.
    if (m_DepthStencil == surface)
        m_DepthStencil = nullptr;
    for (const auto& s : m_Surfaces)
        if (s.get() == surface)
        {
            // The format is read for the recorded call while the surface still exists; the erase
            // below destroys it. A pointer that is not in m_Surfaces, such as the back buffer or
            // null, records and erases nothing.
            pfD3DSURFACE_DESC desc;
            s->GetDesc(desc);
            Record(pfDeviceCall::ReleaseSurface, desc.Format);
            break;
        }
    std::erase_if(m_Surfaces, [surface](const std::unique_ptr<pfNullSurface>& s) { return s.get() == surface; });
}

pfHRESULT pfNullDevice::CreateTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t usage, uint32_t format,
                                      pfRenderTexture*& texture)
{
    texture = nullptr;
    if (width == 0 || height == 0 || width > m_Caps.MaxTextureWidth || height > m_Caps.MaxTextureHeight)
        return pfD3DERR_INVALIDCALL;
    // As on the GL device: a depth texture (D16, D24X8, D24S8, D32) takes depth-stencil usage and that usage a
    // depth format; it has one level.
    const bool depth =
        format == pfD3DFMT_D16 || format == pfD3DFMT_D24X8 || format == pfD3DFMT_D24S8 || format == pfD3DFMT_D32;
    // The comparison works as an exclusive or: D24S8 without depth-stencil usage is refused, and
    // so is a colour format with it. The second half keeps a depth texture from also being a
    // colour target.
    if (((usage & pfD3DUSAGE_DEPTHSTENCIL) != 0) != depth || (depth && (usage & pfD3DUSAGE_RENDERTARGET) != 0))
        return pfD3DERR_INVALIDCALL;
    // The caller's count is overridden without an error, so asking for a full chain with levels 0
    // still gives one level.
    if (depth)
        levels = 1;
    // The usage is kept in the texture, where GetRenderTargetTextureCount later reads it.
    m_Textures.push_back(std::make_unique<pfNullTexture>(width, height, levels, usage, format));
    texture = m_Textures.back().get();
    Record(pfDeviceCall::CreateTexture, usage, format);
    return pfD3D_OK;
}

void pfNullDevice::ForgetTargetsOf(pfRenderTexture* texture)
{
    // A target names a single level's surface and not the texture, so every level is compared. A
    // null texture ends the loop before it starts. The texture must still be alive, as it is asked
    // for its surfaces.
    for (uint32_t level = 0; texture != nullptr && level < texture->GetLevelCount(); ++level)
    {
        for (pfRenderSurface*& target : m_RenderTargets)
            if (target != nullptr && target == texture->GetSurfaceLevel(level))
                target = nullptr;
        if (m_DepthStencil != nullptr && m_DepthStencil == texture->GetSurfaceLevel(level))
            m_DepthStencil = nullptr;
    }
}

uint32_t pfNullDevice::GetRenderTargetTextureCount() const
{
    // Goes by the usage given at creation, not by what is bound now. A texture counts once however
    // many levels it has.
    return uint32_t(std::count_if(m_Textures.begin(), m_Textures.end(), [](const std::unique_ptr<pfNullTexture>& t) {
        return (t->GetUsage() & pfD3DUSAGE_RENDERTARGET) != 0;
    }));
}

pfHRESULT pfNullDevice::CreateCubeTexture(uint32_t edge, uint32_t levels, uint32_t usage, uint32_t format,
                                          pfRenderCubeTexture*& texture)
{
    texture = nullptr;
    // A face is square, so its edge must fit both the width and the height limit.
    if (edge == 0 || edge > m_Caps.MaxTextureWidth || edge > m_Caps.MaxTextureHeight)
        return pfD3DERR_INVALIDCALL;
    m_CubeTextures.push_back(std::make_unique<pfNullCubeTexture>(edge, levels, usage, format));
    texture = m_CubeTextures.back().get();
    return pfD3D_OK;
}

void pfNullDevice::ReleaseCubeTexture(pfRenderCubeTexture* texture)
{
    // Stages hold bare addresses, so those naming this cube are cleared before it is freed;
    // otherwise GetTexture would hand out a dangling pointer.
    for (const void*& stage : m_StageTextures)
        if (stage == texture)
            stage = nullptr;
    // A face that is a target goes with its cube.
    for (uint32_t face = 0; texture != nullptr && face < 6; ++face)
        for (uint32_t level = 0; level < texture->GetLevelCount(); ++level)
            for (pfRenderSurface*& target : m_RenderTargets)
                if (target != nullptr && target == texture->GetCubeMapSurface(face, level))
                    target = nullptr;
    // Comes last, since the loops above still ask the cube for its surfaces. A pointer the device
    // does not own matches nothing.
    std::erase_if(m_CubeTextures,
                  [texture](const std::unique_ptr<pfNullCubeTexture>& t) { return t.get() == texture; });
}

pfHRESULT pfNullDevice::GetDisplayMode(uint32_t swapChain, pfD3DDISPLAYMODE& mode) const
{
    if (swapChain != 0)
        return pfD3DERR_INVALIDCALL;
    // The mode is derived from the back buffer's parameters, so it follows each successful reset.
    // An unknown back buffer format is reported as X8R8G8B8, so the caller never receives the
    // unknown one.
    mode.Width = m_Parameters.BackBufferWidth;
    mode.Height = m_Parameters.BackBufferHeight;
    mode.RefreshRate = m_Parameters.FullScreen_RefreshRateInHz;
    mode.Format = m_Parameters.BackBufferFormat == pfD3DFMT_UNKNOWN ? pfD3DFMT_X8R8G8B8 : m_Parameters.BackBufferFormat;
    return pfD3D_OK;
}

void pfNullDevice::ReleaseTexture(pfRenderTexture* texture)
{
    for (const void*& stage : m_StageTextures)
        if (stage == texture)
            stage = nullptr;
    // Must run before the erase below, because it walks the levels of the living texture.
    ForgetTargetsOf(texture);
    for (const auto& t : m_Textures)
        if (t.get() == texture)
        {
            pfD3DSURFACE_DESC desc;
            // Level 0 always exists, as the texture's constructor makes at least one level, so its
            // format stands for the whole texture in the recorded call.
            t->GetLevelDesc(0, desc);
            Record(pfDeviceCall::ReleaseTexture, t->GetUsage(), desc.Format);
            break;
        }
    std::erase_if(m_Textures, [texture](const std::unique_ptr<pfNullTexture>& t) { return t.get() == texture; });
}

pfHRESULT pfNullDevice::SetViewport(const pfD3DVIEWPORT9& viewport)
{
    m_Viewport = viewport;
    // The serial moves even if the viewport is the same as before; no comparison is made.
    ++m_StateSerial;
    Record(pfDeviceCall::Viewport, viewport.Width, viewport.Height);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetScissorRect(const pfRECT& rect)
{
    // An inverted rectangle is refused, but an empty one, with left equal to right, is accepted.
    if (rect.right < rect.left || rect.bottom < rect.top)
        return pfD3DERR_INVALIDCALL;
    m_ScissorRect = rect;
    ++m_RasterSerial;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetScissorRect(pfRECT& rect) const
{
    rect = m_ScissorRect;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetViewport(pfD3DVIEWPORT9& viewport) const
{
    viewport = m_Viewport;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetTransform(uint32_t state, const float* matrix16)
{
    // The first set of a state creates its entry. The caller must supply 16 floats, which are
    // copied, so its array need not outlive the call.
    std::array<float, 16>& m = m_Transforms[state];
    std::memcpy(m.data(), matrix16, sizeof(float) * 16);
    // A new world matrix changes one uniform of a draw; the other matrices reach lights and the rest.
    if (state == pfD3DTS_WORLD)
    {
        ++m_WorldSerial;
        ++m_Counters.m_WorldMatrixSets;
    }
    else
        ++m_StateSerial;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetTransform(uint32_t state, float* matrix16) const
{
    const auto it = m_Transforms.find(state);
    // A transform never set reads as the identity: of the 16 indices, 0, 5, 10 and 15 are
    // multiples of 5, and these are the diagonal.
    for (int i = 0; i < 16; ++i)
        matrix16[i] = it != m_Transforms.end() ? it->second[size_t(i)] : (i % 5 == 0 ? 1.0f : 0.0f);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetRenderState(uint32_t state, uint32_t value)
{
    // States from 256 up are refused before anything is stored or counted.
    if (state >= MaxRenderStates)
        return pfD3DERR_INVALIDCALL;
    m_RenderStates[state] = value;
    ++m_Counters.m_StateChanges;
    // Depth, blending, culling, fill and colour writes are the rasteriser's alone: no program or uniform reads
    // them.
    switch (state)
    {
    case pfD3DRS_ZENABLE:
    case 8:
    case pfD3DRS_ZWRITEENABLE:
    case pfD3DRS_SRCBLEND:
    case pfD3DRS_DESTBLEND:
    case pfD3DRS_CULLMODE:
    case pfD3DRS_ZFUNC:
    case pfD3DRS_ALPHABLENDENABLE:
    case 168:
    case pfD3DRS_STENCILENABLE:
    case pfD3DRS_STENCILFAIL:
    case pfD3DRS_STENCILZFAIL:
    case pfD3DRS_STENCILPASS:
    case pfD3DRS_STENCILFUNC:
    case pfD3DRS_STENCILREF:
    case pfD3DRS_STENCILMASK:
    case pfD3DRS_STENCILWRITEMASK:
    case pfD3DRS_SCISSORTESTENABLE:
    case pfD3DRS_SLOPESCALEDEPTHBIAS:
    case pfD3DRS_BLENDOP:
    case pfD3DRS_TWOSIDEDSTENCILMODE:
    case pfD3DRS_CCW_STENCILFAIL:
    case pfD3DRS_CCW_STENCILZFAIL:
    case pfD3DRS_CCW_STENCILPASS:
    case pfD3DRS_CCW_STENCILFUNC:
    case pfD3DRS_BLENDFACTOR:
    case pfD3DRS_DEPTHBIAS:
    case pfD3DRS_SEPARATEALPHABLENDENABLE:
    case pfD3DRS_SRCBLENDALPHA:
    case pfD3DRS_DESTBLENDALPHA:
    case pfD3DRS_BLENDOPALPHA:
        // One set moves either this serial or m_StateSerial, not both, so a change of depth or
        // blending does not make a drawing device think its uniforms are out of date.
        ++m_RasterSerial;
        break;
    default:
        // A state missing from the list above is treated as one a program may read. Before adding
        // a state to the list, make sure that no program or uniform depends on it, since its
        // changes will then no longer show in m_StateSerial.
        ++m_StateSerial;
    }
    Record(pfDeviceCall::RenderState, state, value);
    return pfD3D_OK;
}

uint32_t pfNullDevice::GetRenderState(uint32_t state) const
{
    // Out of range reads as 0, which a caller cannot tell from a state that really holds 0.
    return state < MaxRenderStates ? m_RenderStates[state] : 0;
}

pfHRESULT pfNullDevice::SetTextureStageState(uint32_t stage, uint32_t state, uint32_t value)
{
    // Both indices are checked before they reach the fixed arrays: stages run from 0 to 7 and
    // stage states from 0 to 63.
    if (stage >= MaxStages || state >= MaxStageStates)
        return pfD3DERR_INVALIDCALL;
    m_StageStates[stage][state] = value;
    ++m_Counters.m_StateChanges;
    ++m_StateSerial;
    Record(pfDeviceCall::StageState, stage, state, value);
    return pfD3D_OK;
}

uint32_t pfNullDevice::GetTextureStageState(uint32_t stage, uint32_t state) const
{
    return stage < MaxStages && state < MaxStageStates ? m_StageStates[stage][state] : 0;
}

pfHRESULT pfNullDevice::SetSamplerState(uint32_t sampler, uint32_t state, uint32_t value)
{
    // Samplers share the stages' limit, so sampler 7 is the last one accepted.
    if (sampler >= MaxStages || state >= MaxSamplerStates)
        return pfD3DERR_INVALIDCALL;
    m_SamplerStates[sampler][state] = value;
    ++m_Counters.m_StateChanges;
    ++m_StateSerial;
    Record(pfDeviceCall::SamplerState, sampler, state, value);
    return pfD3D_OK;
}

uint32_t pfNullDevice::GetSamplerState(uint32_t sampler, uint32_t state) const
{
    return sampler < MaxStages && state < MaxSamplerStates ? m_SamplerStates[sampler][state] : 0;
}

pfHRESULT pfNullDevice::SetMaterial(const pfD3DMATERIAL9& material)
{
    m_Material = material;
    ++m_Counters.m_StateChanges;
    ++m_StateSerial;
    // The recorded call notes only that a material was set; its colours are not in the record.
    Record(pfDeviceCall::Material, 0);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::GetMaterial(pfD3DMATERIAL9& material) const
{
    material = m_Material;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetTexture(uint32_t stage, const void* texture)
{
    if (stage >= MaxStages)
        return pfD3DERR_INVALIDCALL;
    // The texture is kept as an untyped address without ownership, and it may be a flat or a cube
    // texture; null unbinds. ReleaseTexture and ReleaseCubeTexture clear the stages that name what
    // they free.
    m_StageTextures[stage] = texture;
    ++m_Counters.m_StateChanges;
    ++m_StateSerial;
    return pfD3D_OK;
}

const void* pfNullDevice::GetTexture(uint32_t stage) const
{
    return stage < MaxStages ? m_StageTextures[stage] : nullptr;
}

pfHRESULT pfNullDevice::SetFVF(uint32_t fvf)
{
    // Vertex input has its own serial, which moves only on a real change, so setting the same
    // format again costs a drawing device nothing.
    if (m_FVF != fvf)
        ++m_InputSerial;
    m_FVF = fvf;
    // A vertex format replaces the declaration, as on a card.
    if (fvf != 0 && m_Declaration != nullptr)
    {
        // This is checked apart from the format's own change, because setting the same format
        // again also drops a declaration bound since. If both change, the serial moves by two,
        // which does no harm as only a difference counts. A format of 0 leaves the declaration
        // bound.
        m_Declaration = nullptr;
        ++m_InputSerial;
    }
    ++m_Counters.m_FVFSets;
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::SetStreamSource(uint32_t stream, const void* buffer, uint32_t offset, uint32_t stride)
{
    if (stream >= pfMaxStreams)
        return pfD3DERR_INVALIDCALL;
    // Binding the same buffer at the same offset and stride again leaves the serial alone; a
    // change in any one of the three moves it.
    if (m_Streams[stream] != buffer || m_StreamOffsets[stream] != offset || m_StreamStrides[stream] != stride)
        ++m_InputSerial;
    m_Streams[stream] = buffer;
    m_StreamOffsets[stream] = offset;
    m_StreamStrides[stream] = stride;
    return pfD3D_OK;
}

const void* pfNullDevice::GetStreamSource(uint32_t stream) const
{
    return stream < pfMaxStreams ? m_Streams[stream] : nullptr;
}

pfHRESULT pfNullDevice::DrawPrimitive(uint32_t type, uint32_t start, uint32_t count)
{
    // A draw touches no pixels and reads no buffers here; it exists only as counts and, while
    // recording, as a recorded call.
    ++m_Counters.m_DrawCalls;
    m_Counters.m_Primitives += count;
    Record(pfDeviceCall::Draw, type, start, count);
    return pfD3D_OK;
}

pfHRESULT pfNullDevice::DrawPrimitiveUP(uint32_t, uint32_t count, const void* vertices, uint32_t stride)
{
    // Refused before counting, so a bad call does not show in the draw counts. The vertices are
    // not read, and this draw is not added to the recorded calls.
    if (vertices == nullptr || stride == 0)
        return pfD3DERR_INVALIDCALL;
    ++m_Counters.m_DrawCalls;
    m_Counters.m_Primitives += count;
    return pfD3D_OK;
}
