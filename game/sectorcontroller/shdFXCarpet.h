// shdFXCarpet: the effect shader that draws the ground carpets: its layout, pass, textures and values.
#pragma once

#include "qgTextureCtrl.h"
#include "qgVBDeclaration.h"
#include "shdFXDefines.h"
#include "shdFXShader.h"
#include "shdShadowSettings.h"

#include <cstdint>

// Draws the carpet tiles with "Carpet_2.fx": technique t0 on pixel shaders 2.0 with half-float textures, t1
// otherwise. It keeps the two stream layouts of the drawer's buffers, one pass of depth-tested alpha
// blending without culling, the carpet textures of CarpetParameters.ini (one per tile) and the 18 parameter
// handles it sets before each draw from the day effect, the weather, the camera and the terrain.
class shdFXCarpet : public shdFXShader
{
public:
    static constexpr uint32_t TEXTURE_SLOTS = 25;
    static constexpr uint32_t HANDLE_WORDS = 40;
    enum Handle : uint32_t
    {
        CarpetDiffTex,
        LightmapTex,
        CloudTex,
        TileSizeUV,
        ShadowDensity,
        SunDir,
        SunColor,
        SunAmbient,
        LMFactor,
        UVTerrainScale,
        SpecFactor,
        SpecPower,
        EyePos,
        CloudScaleOffset0,
        CloudScaleOffset1,
        CloudColor0,
        CloudColor1,
        FogDepthConstant,
        HandleCount,
    };
    // The effect names of the handles, in the handles' order.
    static const char* const HANDLE_NAMES[HandleCount];

    shdFXCarpet();
    ~shdFXCarpet() override;
    // The factory operation: a new carpet effect shader.
    static shdFXCarpet* Create();

    // False when the shadow settings refuse the context; else the base's begin.
    uint32_t Begin(qgRenderContext* context) override;
    // Sets the shader's declaration (positions and values) on the device, then begins the base pass.
    bool BeginPass(uint32_t pass) override;
    // The base's copy, then the carpet textures (shared) and the handle words.
    void Copy(const shdShader& other) override;
    // "t0" with pixel shaders 2.0 and the A16B16G16R16F texture type, else "t1"; null without the technique.
    void ChooseTechnique();
    // The base handles, then the 18 named ones (null for a name the effect lacks).
    void GetHandles() override;
    // The layouts, the pass, the textures, the definitions by the shadow options, the effect and its handles.
    bool LoadEffect(const char* name, const void* ignored = nullptr);
    // The stream layouts: positions (position, 2-D normal, texture coordinates: 24 bytes), values (a colour),
    // and both on streams 0 and 1 as the shader's declaration; built again only when missing.
    void BuildDeclarations();
    void EnsureDeclarations();
    // The carpet textures of [CARPETTEXTURES] "Texture%d" in CarpetParameters.ini (slots 0 to 22).
    void LoadTextures();
    // The values of a draw: matrices, sun, colours, shadow, eye, terrain and tile scales, clouds, fog, maps.
    void SetParameters(qgRenderContext* context);
    // Binds carpet texture slot tile on stage 0; nothing for an empty slot.
    void ActivateTile(uint32_t tile);

    pfEffectHandle GetTechnique() const { return m_Technique; }
    pfEffectHandle GetHandle(uint32_t index) const { return index < HANDLE_WORDS ? m_Handles[index] : nullptr; }
    const qgTextureCtrl::Texture& GetTexture(uint32_t slot) const;
    void SetCarpetTexture(uint32_t slot, const qgTextureCtrl::Texture& texture);
    qgVBDeclaration& GetPositionLayout() { return m_Declarations[0]; }
    qgVBDeclaration& GetValueLayout() { return m_Declarations[1]; }
    const shdFXDefines& GetDefines() const { return m_Defines; }

private:
    pfEffectHandle m_Technique = nullptr;
    pfEffectHandle m_Handles[HANDLE_WORDS] = {};
    qgTextureCtrl::Texture m_Textures[TEXTURE_SLOTS];
    qgVBDeclaration m_Declarations[2];
    qgVBDeclaration m_ShaderDeclaration;
    shdFXDefines m_Defines;
    // Whether the draw casts or receives the sun's shadow, and its shadow parameters.
    shdShadowSettings m_ShadowSettings;
};
