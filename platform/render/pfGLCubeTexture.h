// pfGLCubeTexture: a cube texture of the GL device: six faces in memory, sent to a GL cube map at each unlock.
#pragma once

#include "pfRenderDevice.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class pfGLCubeFaceSurface;

// A cube texture of the GL device. Faces 0 to 5 are Direct3D's +X, -X, +Y, -Y, +Z, -Z, which are GL's cube map
// faces in the same order; both pick a face and its texel from a direction with the same rules and take a
// face's first row as its top, so that a face's rows go to GL as the locks hand them out. Its formats are
// those of the two-dimensional textures but the depth ones; DXT faces go as S3TC or decoded, as there. A cube of
// render-target usage in a 32-bit format is drawn into a face at a time (pfGLCubeFaceSurface), and a read-only
// lock of a face drawn so reads it back first.
class pfGLCubeTexture : public pfRenderCubeTexture
{
public:
    pfGLCubeTexture(uint32_t edge, uint32_t levels, uint32_t format, bool s3tc, uint32_t usage = 0);
    ~pfGLCubeTexture() override;
    void GetLevelDesc(uint32_t level, pfD3DSURFACE_DESC& desc) const override;
    uint32_t GetLevelCount() const override { return uint32_t(m_Levels.size()); }
    pfHRESULT LockRect(uint32_t face, uint32_t level, pfD3DLOCKED_RECT& locked, const pfRECT* rect,
                       uint32_t flags) override;
    pfHRESULT UnlockRect(uint32_t face, uint32_t level) override;
    // Level 0 of a face of a render-target cube of a 32-bit format (made on first use); null otherwise.
    pfRenderSurface* GetCubeMapSurface(uint32_t face, uint32_t level) override;
    uint32_t GetName() const { return m_Name; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetFormat() const { return m_Format; }
    static bool IsSupportedFormat(uint32_t format, bool s3tc);
    // The magnification filter (GL's) and the addressing of the three coordinates, on the cube bound to the
    // active unit: only what differs from the parameters last set is sent.
    bool SamplerDiffers(int32_t magFilter, uint32_t addressU, uint32_t addressV, uint32_t addressW) const;
    void ApplySampler(int32_t magFilter, uint32_t addressU, uint32_t addressV, uint32_t addressW);
    // A counter this texture counts up whenever it binds itself (uploads), as the two-dimensional ones do.
    void SetBindNotice(uint64_t* counter) { m_BindNotice = counter; }

private:
    struct Level
    {
        uint32_t m_Edge = 0;
        std::array<std::vector<uint8_t>, 6> m_Faces;
    };
    void Upload(uint32_t face, uint32_t level);

    uint32_t m_Format = 0;
    uint32_t m_Usage = 0;
    uint32_t m_Name = 0;
    bool m_S3TC = false;
    std::array<std::unique_ptr<pfGLCubeFaceSurface>, 6> m_FaceSurfaces;
    bool m_Decode = false;
    std::vector<Level> m_Levels;
    int32_t m_LockedFace = -1;
    int32_t m_LockedLevel = -1;
    bool m_ReadOnly = false;
    uint64_t* m_BindNotice = nullptr;
    // The sampler parameters in force (GL's values; -1 unknown).
    std::array<int32_t, 4> m_Sampler = {-1, -1, -1, -1};
};
