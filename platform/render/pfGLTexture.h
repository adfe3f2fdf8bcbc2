// pfGLTexture: a texture of the GL device: its levels in memory, sent to GL at each unlock.
#pragma once

#include "pfRenderDevice.h"

#include <cstdint>
#include <memory>
#include <vector>

class pfGLDepthSurface;
class pfGLTexture;

// A level of a GL texture as a surface: locks go to the texture's level; a texture of render-target usage is
// drawn into through the framebuffer object the device makes for the surface on its first use as target.
class pfGLTextureSurface : public pfRenderSurface
{
public:
    pfGLTextureSurface(pfGLTexture& texture, uint32_t level) : m_Texture(texture), m_Level(level) {}
    ~pfGLTextureSurface() override;
    void GetDesc(pfD3DSURFACE_DESC& desc) const override;
    pfHRESULT LockRect(pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) override;
    pfHRESULT UnlockRect() override;
    pfGLTexture& GetTexture() const { return m_Texture; }
    uint32_t GetLevel() const { return m_Level; }
    // The framebuffer object with the level as colour and, as depth, the level of a depth texture when one is
    // given (of the same size), else a depth-stencil surface when one is given (at least as large), else a
    // depth-stencil buffer of its own size (made once); the attachment follows the depth named.
    uint32_t GetFramebuffer(pfGLTextureSurface* depth = nullptr, const pfGLDepthSurface* buffer = nullptr);
    // The depth texture or surface goes: a framebuffer that holds it takes its own depth buffer again.
    void ForgetDepth(const pfGLTexture& texture);
    void ForgetDepthBuffer(const pfGLDepthSurface& buffer);

private:
    void AttachDepth(pfGLTextureSurface* depth, const pfGLDepthSurface* buffer);

    pfGLTexture& m_Texture;
    uint32_t m_Level;
    uint32_t m_Framebuffer = 0;
    uint32_t m_DepthBuffer = 0;
    pfGLTextureSurface* m_AttachedDepth = nullptr;
    const pfGLDepthSurface* m_AttachedBuffer = nullptr;
};

// A texture of the GL device: its levels are filled through locks of a memory copy and sent to GL at each
// unlock. A8R8G8B8 and X8R8G8B8 go as 32-bit pixels, L8, A8, A8L8, R5G6B5, A1R5G5B5 and A4R4G4B4 in their own
// 8- and 16-bit layouts, swizzled so that they sample as Direct3D's (L8 grey and opaque, A8 black with its
// alpha), R32F as one float (sampled as (r, 1, 1, 1)) and A16B16G16R16F as four half floats; DXT1, DXT3 and DXT5 go as
// S3TC where the context offers it, else (or when the setting VH_GL_DXT=decode forces it) decoded into 32-bit pixels by
// the engine's own decoder. Either way the levels keep the blocks the engine wrote. A texture of render-target usage
// (32-bit or float) is drawn into by GL, and a lock of one of its levels reads the level back first. A texture of a
// depth format (D16, D24X8, D24S8, D32; depth-stencil usage) is a GL depth texture of one level: the depth of a colour
// target's drawing while one of its surfaces is the device's depth surface, then sampled by the programs, which read
// its depth or (through a shadow sampler) compare against it; only a read-only lock of it is taken, reading the depth
// back in Direct3D's layout (D24S8: depth in the top 24 bits).
class pfGLTexture : public pfRenderTexture
{
public:
    pfGLTexture(uint32_t width, uint32_t height, uint32_t levels, uint32_t format, bool s3tc, uint32_t usage = 0);
    ~pfGLTexture() override;
    void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const override;
    uint32_t GetLevelCount() const override { return uint32_t(m_Levels.size()); }
    pfHRESULT LockRect(uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect, uint32_t flags) override;
    pfHRESULT UnlockRect(uint32_t level) override;
    uint32_t SetLOD(uint32_t level) override;
    pfRenderSurface* GetSurfaceLevel(uint32_t level) override;
    // A render-target texture's levels read back as GL drew them: their first row is the picture's bottom.
    bool LocksDrawnRowsBottomUp() const override { return (m_Usage & pfD3DUSAGE_RENDERTARGET) != 0; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetName() const { return m_Name; }
    uint32_t GetFormat() const { return m_Format; }
    bool IsDepth() const { return IsDepthFormat(m_Format); }
    static bool IsDepthFormat(uint32_t format);
    // The depth texture goes: the levels of this one that draw with it take their own depth buffers again.
    void ForgetDepth(const pfGLTexture& depth);
    void ForgetDepthBuffer(const pfGLDepthSurface& buffer);
    // Whether the DXT levels are decoded rather than sent as S3TC.
    bool IsDecoded() const { return m_Decode; }
    // The formats the GL device makes textures of (the DXT formats always: decoded without S3TC).
    static bool IsSupportedFormat(uint32_t format, bool s3tc);
    // The colour formats GL draws into as render targets: A8R8G8B8, X8R8G8B8, R32F and A16B16G16R16F.
    static bool IsTargetFormat(uint32_t format);
    // True when the setting VH_GL_DXT is "decode": DXT textures are decoded even where S3TC is offered.
    static bool IsDecoderForced();
    // Sets the bound texture's addressing from a stage's two address states: wrap, mirror or clamp as named,
    // and clamp to the edge for a state never set.
    static void SetAddressing(uint32_t addressU, uint32_t addressV);
    // The magnification filter (GL's) and the addressing of this texture, bound on the active unit: only the
    // parameters that differ from those last set are sent.
    // The magnification filter, and a point minification filter as well when asked (the overlay's point mode:
    // a picture drawn one texel a pixel must not blend where rounding makes GL minify).
    void ApplySampler(int32_t magFilter, uint32_t addressU, uint32_t addressV, bool pointMin = false);
    // Whether a depth texture, bound on the active unit, compares; sent only when it changes.
    void ApplyCompare(bool compare);
    // The parameters of ApplySampler and ApplyCompare differ from those in force (for the first unit's
    // binding the device must make before setting them).
    bool SamplerDiffers(int32_t magFilter, uint32_t addressU, uint32_t addressV, bool pointMin = false) const;
    bool CompareDiffers(bool compare) const { return m_Compare != int32_t(compare); }
    // A counter this texture counts up whenever it binds itself (uploads, read-backs, level changes), so that
    // the device knows its units' bindings changed.
    void SetBindNotice(uint64_t* counter) { m_BindNotice = counter; }

    // What a cube texture's faces share with the levels of this class: a level's image sent to the bound
    // texture of the target (a two-dimensional texture or a cube face), decoded from DXT blocks when asked; the
    // bytes and row pitch of a level as the locks hand it out; the swizzle of the format, on the bound texture
    // of the target; GL's wrap mode of an address state.
    static void UploadImage(uint32_t target, uint32_t level, uint32_t width, uint32_t height, uint32_t format,
                            bool decode, const std::vector<uint8_t>& bytes);
    static size_t LevelSize(uint32_t format, uint32_t width, uint32_t height);
    static int32_t RowPitch(uint32_t format, uint32_t width);
    static void SetSwizzle(uint32_t target, uint32_t format);
    static bool IsCompressedFormat(uint32_t format);
    static int32_t WrapModeOf(uint32_t address);

private:
    struct Level
    {
        uint32_t m_Width = 0;
        uint32_t m_Height = 0;
        std::vector<uint8_t> m_Bytes;
    };
    void Upload(uint32_t level);
    // A render target's level is drawn by GL: its pixels are read back before a lock hands them out.
    void ReadBack(uint32_t level);

    uint32_t m_Format = 0;
    uint32_t m_Name = 0;
    std::vector<Level> m_Levels;
    int32_t m_Locked = -1;
    bool m_ReadOnly = false;
    bool m_Decode = false;
    uint32_t m_Usage = 0;
    std::vector<std::unique_ptr<pfGLTextureSurface>> m_Surfaces;
    void NoteBind()
    {
        if (m_BindNotice != nullptr)
            ++*m_BindNotice;
    }
    uint64_t* m_BindNotice = nullptr;
    // The sampler parameters in force (GL's values; -1 unknown).
    int32_t m_MagFilter = -1;
    bool m_PointMin = false;
    int32_t m_SavedMinFilter = 0;
    int32_t m_WrapS = -1;
    int32_t m_WrapT = -1;
    int32_t m_Compare = 0;
};
