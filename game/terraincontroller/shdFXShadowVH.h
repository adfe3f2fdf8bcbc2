// shdFXShadowVH: the effect shader of "ShadowVH.fx", which darkens the ground with the sun's shadow map and clouds.
#pragma once

#include "qmMatrix.h"
#include "shdFXShader.h"

#include <cstdint>

class qgTextureDx;
struct tcCloudShadowInputs;

// Technique "t0" with pixel shaders 2.0 and the engine's capability 33 on shadow rendering path 0, "t1" with them
// on another path, "t2" otherwise on path 1; with neither it reports "no shadowmap rendering path available." and
// keeps no technique. One pass that multiplies the ground by twice its colour (blend DESTCOLOR / SRCCOLOR), tests
// alpha >= 4 and writes no depth; the file is loaded with _B_CLOUDS defined. Begin takes the shadow map, light
// position and matrices of the shadow attribute and gives no pass without a map.
class shdFXShadowVH : public shdFXShader
{
public:
    static constexpr const char* FILE = "ShadowVH.fx";
    enum Handle : uint32_t
    {
        Cloud1Tex,
        Cloud2Tex,
        UVCloudScaleOffset1,
        UVCloudScaleOffset2,
        CloudColor0,
        CloudColor1,
        fScale,
        fZScale,
        LightPos,
        TsmViewport,
        Tsm,
        UVWorldViewProj,
        ShadowTex,
        ShadowDensity,
        SunAmbient,
        SunColor,
        UVTerrainScale,
        HandleCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];

    shdFXShadowVH() = default;
    ~shdFXShadowVH() override = default;
    static shdFXShadowVH* Create();

    void GetHandles() override;
    // The technique's name for the inputs' path and capability, or null (reported) when there is none.
    static const char* ChooseTechniqueName(const tcCloudShadowInputs& inputs);
    using shdFXShader::Load;
    bool Load(const char* path, const tcCloudShadowInputs& inputs);
    // The base Begin, then the shadow attribute's values; the number of passes (0 without a shadow map).
    uint32_t BeginShadow(const tcCloudShadowInputs& inputs);
    // Remembers the pass, then the base's.
    bool BeginPass(uint32_t pass) override;
    // The values of a draw; the Mappy camera sets the densities to 1.
    void SetDrawParameters(const tcCloudShadowInputs& inputs, bool mappy, uint32_t cellsX, uint32_t cellsY,
                           float cellSize, float heightScale);

    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }
    const void* GetShadowTexture() const { return m_ShadowTexture; }
    int32_t GetCurrentPass() const { return m_CurrentPass; }
    // The last values set, for the tests: ShadowDensity and CloudColor0.
    float GetLastShadowDensity() const { return m_LastShadowDensity; }
    float GetLastCloudColour() const { return m_LastCloudColour; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HandleCount] = {};
    const void* m_ShadowTexture = nullptr;
    float m_LightPosition[3] = {0.0f, 0.0f, 0.0f};
    qmMatrix m_UV[2];
    mutable int32_t m_CurrentPass = -1;
    float m_LastShadowDensity = 0.0f;
    float m_LastCloudColour = 0.0f;
};
