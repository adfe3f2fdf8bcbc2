// shdFXWater: the effect shader of "water.fx", which draws the sea plane of the map.
#pragma once

#include "shdFXShader.h"

#include <cstdint>

class qgTextureDx;

// The program-wide water texture: while it holds one, the water effect draws with it instead of the live
// wave normal map (the game mode's commands fill and empty it).
struct tcWaterTextureHolder
{
    boost::shared_ptr<qgTextureDx> m_Texture;
};
tcWaterTextureHolder& tcGetWaterTextureHolder();

// Technique "t0" from pixel shaders 1.1, else "t1"; its first pass blends by source alpha with alpha test
// on. Below pixel shaders 1.1 a second pass of the same states without depth writes is added, and both
// passes map camera-space positions to the map's coordinates through texture transforms.
class shdFXWater : public shdFXShader
{
public:
    enum Handle : uint32_t
    {
        WorldViewProj,
        World,
        EyePos,
        BumpScale,
        WaterColour,
        NormalTex,
        SkyTex,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];
    static constexpr float BUMP_SCALE = 4.0f;

    shdFXWater() = default;
    ~shdFXWater() override = default;
    static shdFXWater* Create();

    using shdFXShader::Load;
    bool Load(const char* path);
    void GetHandles() override;
    // The wave normal map (or the program-wide water texture when it holds one), the sky and the water
    // colour; below pixel shaders 1.1 the texture transforms of a pass with the wave offsets.
    void SetDrawParameters(uint32_t pass, const float waveOffsetA[2], const float waveOffsetB[2]);
    void SetNormalMap(const boost::shared_ptr<qgTextureDx>& texture) { m_NormalMap = texture; }
    qgTextureDx* GetNormalMap() const { return m_NormalMap.get(); }
    void SetWaterColour(const float colour[4]);
    const float* GetWaterColour() const { return m_WaterColour; }
    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HandleCount] = {};
    boost::shared_ptr<qgTextureDx> m_NormalMap;
    float m_WaterColour[4] = {0.1f, 0.24f, 0.32f, 0.8f};
};
