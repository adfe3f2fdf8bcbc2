// shdFXTerritoryQuad: the effect shader that draws the territory quads over the terrain.
#pragma once

#include "qgTextureCtrl.h"
#include "shdFXShader.h"

#include <cstdint>

class qgVBDx;

// Draws the territories with "TerritoryQuad.fx": one pass without depth test or writes, blended by the source
// alpha and without culling, so that a quad lies over the ground whatever the order of the quads. It holds the
// fill texture "TerritoryFill.tga" (loaded at full quality) and sets "FillTex", "fScale" (the height field's
// cell size), "UVScale", "fZQuad" (the water level), "Color" and "HatchingFactor".
class shdFXTerritoryQuad : public shdFXShader
{
public:
    static constexpr const char* FILE = "TerritoryQuad.fx";
    static constexpr const char* FILL_TEXTURE = "TerritoryFill.tga";
    // "UVScale": 0.0003125 / 20 on each of its four floats.
    static constexpr float UV_SCALE = 0.0003125f / 20.0f;
    enum Handle : uint32_t
    {
        FillTex,
        fScale,
        UVScale,
        fZQuad,
        Color,
        HatchingFactor,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];

    shdFXTerritoryQuad();
    ~shdFXTerritoryQuad() override;
    static shdFXTerritoryQuad* Create();

    void Copy(const shdShader& other) override;
    // The base handles, then the six named ones in their order.
    void GetHandles() override;
    // Hands the buffer to the device (its stream and layout), then begins the effect's pass inside the profiler
    // scope "shdFX:ActBuffer".
    void ActivateBuffer(qgVBDx* buffer);
    // The base matrices, the UV scale, the cell size, the water level and the fill texture.
    void SetParameters(qgRenderContext* context);
    // The colour (ARGB) of the next territory, and its hatching factor.
    void SetColor(uint32_t colour);
    void SetHatchingFactor(float factor);
    // The pass, the fill texture at full quality, then the effect as every effect shader loads it.
    bool LoadFile(const char* name, const void* include = nullptr);

    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }
    const qgTextureCtrl::Texture& GetFillTexture() const { return m_FillTexture; }

private:
    pfEffectHandle m_Handles[HandleCount] = {};
    qgTextureCtrl::Texture m_FillTexture;
};
