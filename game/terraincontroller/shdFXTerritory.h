// shdFXTerritory: the effect shader of "TerrainTerritory.fx", which shades the land outside the player's territory.
#pragma once

#include "qgTextureCtrl.h"
#include "shdFXShader.h"

#include <cstdint>

// Draws the patches' territory alphas over the ground: technique "t0" with pixel shaders 1.1, else "t1"; one
// pass of depth-tested blending by the source alpha without depth writes or culling. It holds the tiled fill
// texture "TerritoryFill.tga" and sets the fill texture, the cell size, the height scale, the texture scale (one
// repeat every 12,800 world units), the water level and the shadow value of the shaded land.
class shdFXTerritory : public shdFXShader
{
public:
    static constexpr const char* FILE = "TerrainTerritory.fx";
    static constexpr const char* FILL_TEXTURE = "TerritoryFill.tga";
    static constexpr float UV_SCALE = 0.000078125f;
    static constexpr float SHADOW_VALUE = 0.6f;
    enum Handle : uint32_t
    {
        FillTex,
        fScale,
        fZScale,
        UVScale,
        fWaterLevel,
        fShadowValue,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];

    shdFXTerritory() = default;
    ~shdFXTerritory() override = default;
    static shdFXTerritory* Create();

    void Copy(const shdShader& other) override;
    void GetHandles() override;
    // The pass, the fill texture (null when the file is missing; the pass still draws), then the effect file with
    // its technique and handles; false when the effect did not compile.
    using shdFXShader::Load;
    bool Load(const char* path);
    // The values of a draw.
    void SetDrawParameters(float cellSize, float heightScale, float waterLevel);

    pfEffectHandle GetTechnique() const { return m_Technique; }
    const char* GetTechniqueName() const;
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }
    const qgTextureCtrl::Texture& GetFillTexture() const { return m_FillTexture; }
    // Another fill texture in place of the loaded one (a plain one shows the shading alone).
    void SetFillTexture(const qgTextureCtrl::Texture& texture) { m_FillTexture = texture; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HandleCount] = {};
    qgTextureCtrl::Texture m_FillTexture;
};
