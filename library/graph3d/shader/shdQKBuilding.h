// shdQKBuilding: the building shader of the game's shader set.
#pragma once

#include "qkBoost.h"
#include "qkString.h"
#include "shdContext.h"
#include "shdFXShader.h"
#include "shdShadowSettings.h"

#include <array>
#include <cstdint>
#include <map>

class qgTextureDx;
class shdQKBuildingLocalSettings;
class shdStdmat;

// The eight per-draw flags that pick a variant of the building effect, one byte each (0 or 1), compared as
// unsigned bytes, first byte first.
struct shdQKBuildingKey
{
    uint8_t m_ShadowCast = 0;
    uint8_t m_ShadowReceive = 0;
    uint8_t m_NvShadow = 0;
    uint8_t m_AtiShadow = 0;
    uint8_t m_Highlight = 0;
    uint8_t m_LerpColor = 0;
    uint8_t m_Tsm = 0;
    uint8_t m_Burning = 0;

    bool operator<(const shdQKBuildingKey& other) const;
    bool operator==(const shdQKBuildingKey& other) const = default;
    // The key's defines in their order, each with the value "1".
    void AddDefines(shdFXDefines& defines) const;
    // From the eight bits of a number, bit 0 the first flag.
    static shdQKBuildingKey FromBits(uint32_t bits);
};

// Draws the city's buildings from their standard material on "Data/Shader/QKBuilding.fx". The material decides
// a fixed set of defines at load; the per-draw key picks one of up to 256 further variants, each compiled once
// with its 26 parameter handles looked up once. It sends the material colours, the textures with their level
// of detail, the sun, the cloud shadows, the reflection cube, the shadow map, the highlight colour and the
// burn level. The height gradient of the part goes into the vertex alpha of the shader's own buffer.
class shdQKBuilding : public shdFXShader
{
public:
    static constexpr const char* EFFECT_FILE = "Data/Shader/QKBuilding.fx";
    enum Handle : uint32_t
    {
        WorldViewProj,
        World,
        EyePos,
        SunDir,
        SunAmbient,
        SunColor,
        MaterialSpecular,
        MaterialDiffuse,
        SelfIllumCoeff,
        OpaCoeff,
        OpaFade,
        ShadowWorldViewProj,
        ShadowTex,
        ShadowAlpha,
        CloudScaleOffset0,
        CloudScaleOffset1,
        CloudColor0,
        CloudColor1,
        CloudTex,
        DiffTex,
        DirtTex,
        SelfTex,
        ReflCubeTex,
        ShadowCasterPos,
        AtiShadowBias,
        HighlightColor,
        HANDLE_COUNT
    };
    static const char* const HANDLE_NAMES[HANDLE_COUNT];
    using Handles = std::array<pfEffectHandle, HANDLE_COUNT>;
    struct Variant
    {
        boost::shared_ptr<pfEffect> m_Effect;
        Handles m_Handles{};
    };

    shdQKBuilding() = default;
    ~shdQKBuilding() override;

    shdShader* NewInstance() const override;
    using shdFXShader::Load;
    // The loader's load: the material's defines, textures and colours, the vertex layout, the buffer with the
    // height gradient, then the usual variants. False when there is no mesh part to draw.
    virtual bool Load(const shdStdmat* material, const char* name, const qkString& textureFolder,
                      const shdContext* meshPart);
    // The eight variants a building usually needs (two without a shadow path).
    virtual void PreloadVariants();
    // Makes the key's variant current, compiling it on first use.
    void FindEffect(const shdQKBuildingKey& key);
    uint32_t Begin(qgRenderContext* context) override;
    void ActivateParameters(uint32_t passIndex) override;
    void InitTechnique() override;
    void* CreateLocalSettings() const override;
    // The render settings' texture LOD channels onto the three textures.
    void SetTextureLOD();
    void FillBuffer(const qgTriMeshdata* vertexData, uint32_t first, uint32_t last, uint8_t* destination,
                    uint32_t count) override;

    const std::map<shdQKBuildingKey, Variant>& GetVariants() const { return m_Variants; }
    // The handle table of the variant in use (null before the first).
    const Handles* GetVariantHandles() const { return m_Handles; }
    const shdStdmat* GetMaterial() const { return m_Material; }
    const shdContext* GetMeshPart() const { return m_HasMeshPart ? &m_MeshPart : nullptr; }
    const qkString& GetTextureFolder() const { return m_TextureFolder; }
    bool IsLowShading() const { return m_LowShading; }
    bool UsesOpacity() const { return m_UsesOpacity; }
    float GetOpacityCoeff() const { return m_OpacityCoeff; }
    float GetOpacityFade() const { return m_OpacityFade; }
    const float* GetHighlightColor() const { return m_HighlightColor; }
    const float* GetMaterialDiffuse() const { return m_MaterialDiffuse; }
    const float* GetMaterialSpecular() const { return m_MaterialSpecular; }
    qgTextureDx* GetDiffuseTexture() const { return m_DiffuseTexture.get(); }
    qgTextureDx* GetDirtTexture() const { return m_DirtTexture.get(); }
    qgTextureDx* GetSelfTexture() const { return m_SelfTexture.get(); }
    qgTextureDx* GetReflCubeTexture() const { return m_ReflCubeTexture.get(); }
    const shdQKBuildingLocalSettings* GetLocalSettings() const { return m_LocalSettings; }
    const shdShadowSettings& GetShadow() const { return m_Shadow; }

private:
    // The burn level of this draw (the record's, else 0).
    float Burn() const;

    std::map<shdQKBuildingKey, Variant> m_Variants;
    const Handles* m_Handles = nullptr;
    boost::shared_ptr<qgTextureDx> m_DiffuseTexture;
    boost::shared_ptr<qgTextureDx> m_DirtTexture;
    boost::shared_ptr<qgTextureDx> m_SelfTexture;
    boost::shared_ptr<qgTextureDx> m_ReflCubeTexture;
    shdShadowSettings m_Shadow;
    shdQKBuildingLocalSettings* m_LocalSettings = nullptr;
    bool m_LowShading = false;
    float m_MaterialDiffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_MaterialSpecular[4] = {};
    bool m_UsesOpacity = false;
    float m_OpacityCoeff = 1.0f;
    float m_OpacityFade = 1.0f;
    float m_HighlightColor[4] = {};
    const shdStdmat* m_Material = nullptr;
    shdContext m_MeshPart;
    bool m_HasMeshPart = false;
    qkString m_TextureFolder;
};
