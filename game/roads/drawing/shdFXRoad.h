// shdFXRoad: the road effect: the three road layers' textures, the road vertex layout and the values of a pass.
#pragma once

#include "qgTextureCtrl.h"
#include "qgVBDeclaration.h"
#include "shdFXDefines.h"
#include "shdFXShader.h"
#include "shdShadowSettings.h"

#include <cstdint>

struct srdDecalDepthBias;

// Draws the road batches with "Road_2.fx": technique t0 on pixel shaders 2.0 with the half-float texture type,
// t1 otherwise. It holds the layer being drawn, whose atlas and alpha texture the pass binds, two passes of
// depth-tested alpha blending with counter-clockwise culling (the second without depth writes), the road vertex
// declaration and 21 parameter handles set at each pass from the day effect, the weather, the camera and the
// terrain. The decal layer is drawn with the projection's near and far planes moved by the camera's decal
// offsets.
class shdFXRoad : public shdFXShader
{
public:
    enum Handle : uint32_t
    {
        RoadDiffTex,
        LightmapTex,
        LightmapDirTex,
        CloudTex,
        InfluenceTex,
        AlphaTex,
        SunDir,
        SunColor,
        SunAmbient,
        ShadowDensity,
        LMFactor,
        EyePos,
        UVTerrainScale,
        CloudScaleOffset0,
        CloudScaleOffset1,
        CloudColor0,
        CloudColor1,
        InfluenceColor,
        SpecFactor,
        SpecPower,
        FogDepthConstant,
        HandleCount,
    };
    // The texture slots, in the order they are held.
    enum Texture : uint32_t
    {
        TexRoadBase,
        TexPavement,
        TexDecals,
        TexInfluence,
        TexAlpha,
        TexAlphaDecals,
        TextureCount,
    };
    static const char* const HANDLE_NAMES[HandleCount];
    static const char* const TEXTURE_NAMES[TextureCount];

    shdFXRoad();
    ~shdFXRoad() override;
    // The factory operation: a new road effect.
    static shdFXRoad* Create();

    // Marks the context's shadow attribute as receiving; false when the shadow settings refuse the context.
    uint32_t Begin(qgRenderContext* context) override;
    // The road vertex declaration on the device, the layer's values with the projection offsets, then the pass.
    bool BeginPass(uint32_t pass) override;
    // The base's copy, then the textures (shared) and the handles.
    void Copy(const shdShader& other) override;
    // "t0" with pixel shaders 2.0 and the half-float texture type, else "t1"; null without the technique.
    void ChooseTechnique();
    // The base handles, then the 21 named ones (null for a name the effect lacks).
    void GetHandles() override;
    // The values of the current layer: the base matrices, sun, colours, shadow, eye, terrain, influence, clouds,
    // fog and textures, then the shadow settings' four parameters.
    void SetMatrices(bool flag = true);
    // The declaration, the two passes, the textures (at the texture quality the options allow), the definitions
    // and the effect with its technique and handles; false when the effect did not load.
    bool LoadRoad(const char* entry);
    void LoadTextures();
    void SetLayer(int32_t layer) { m_nLayer = layer; }
    int32_t GetLayer() const { return m_nLayer; }

    // The decal offsets of the camera for a layer: the previous set's offsets moved towards the current ones by
    // the transition (both 0 for layers 0 and 1).
    static void GetDepthOffsets(int32_t layer, float& nearOffset, float& farOffset);
    static void GetDepthOffsets(const srdDecalDepthBias& bias, float& nearOffset, float& farOffset);
    // The shader's matrices with WorldViewProj built from a projection whose near and far planes are moved by
    // the offsets (the projection itself when both are 0 or it is not a perspective one).
    static void SetOffsetMatrices(shdFXShader& shader, float nearOffset, float farOffset);
    // Whether shadows are off for the roads: the camera type of entry 4 of the camera parameters is Mappy.
    static bool AreShadowsOff();

    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HandleCount ? m_Handles[index] : nullptr; }
    const qgTextureCtrl::Texture& GetTexture(uint32_t slot) const;
    const qgVBDeclaration& GetRoadDeclaration() const { return m_Declarations[0]; }
    qgVBDeclaration& GetRoadDeclaration() { return m_Declarations[0]; }
    const shdFXDefines& GetDefines() const { return m_Defines; }
    // The texture quality the road textures were last loaded at (0 high, 1 medium).
    int32_t GetLoadedQuality() const { return m_nLoadedQuality; }
    // The offsets the last pass used.
    float GetNearOffset() const { return m_fNearOffset; }
    float GetFarOffset() const { return m_fFarOffset; }

private:
    pfEffectHandle m_Handles[HandleCount] = {};
    qgTextureCtrl::Texture m_Textures[TextureCount];
    int32_t m_nLayer = 0;
    qgVBDeclaration m_Declarations[3];
    pfEffectHandle m_Technique = nullptr;
    shdFXDefines m_Defines;
    // Whether the draw casts or receives the sun's shadow, and its shadow parameters.
    shdShadowSettings m_ShadowSettings;
    qgTextureCtrl::Texture m_BlackLightMap;
    int32_t m_nLoadedQuality = 0;
    mutable float m_fNearOffset = 0.0f;
    mutable float m_fFarOffset = 0.0f;
};
