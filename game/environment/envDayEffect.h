// envDayEffect: the lighting mood of one phase of the day: glow, light colours, water, sky picture and flare.
#pragma once

#include "envColor.h"
#include "envLensFlareCtrl.h"
#include "envPropertyObject.h"
#include "qgTextureCtrl.h"
#include "qkString.h"
#include "shdQKWaterSettings.h"

#include <cstdint>

class qkStreamIO;

// Filled from a .ndfx file (an XML document of the properties below) and applied to the game shader set every
// frame; the weather module keeps one per phase (0 dawn, 1 day, 2 twilight, 3 night) and one that receives the
// blend of two. The sky picture is a cube texture of six faces named after "Skybox_Hiver", loaded on first use.
class envDayEffect : public envPropertyObject<envDayEffect>
{
public:
    static constexpr uint32_t VERSION = 5;
    static const char* const PHASE_FILES[4];
    static const char* const FACES[6];

    envDayEffect();
    ~envDayEffect() override = default;
    envDayEffect(const envDayEffect&) = delete;
    envDayEffect& operator=(const envDayEffect&) = delete;

    static void DescribeProperties(qpPropertySet<envDayEffect>& set);

    // Glow, self-illumination and the light-map factor into the game shader set.
    void Apply() const;
    // This effect (A) towards B by t into the output: B's phase and glow, the rest lerped, B's sky texture, the
    // flares cross-faded, and the flare off at night from halfway on.
    void Blend(envDayEffect& b, envDayEffect& out, float t);
    // The sky cube texture, built first when there is none (empty without a sky box name).
    const qgTextureCtrl::Texture& GetSkyTexture();
    // Drops the sky texture from the texture manager when it is that texture.
    void ReleaseSkyTextureIf(const qgTextureCtrl::Texture& texture);
    // The six face files of the sky box name in the order rt, lf, bk, fr, up, dn; false (none) for a name
    // under six characters or without a four-character extension.
    bool GetFaceNames(qkString out[6]) const;
    // Reads the .ndfx file at the path (true when it is an XML document); absent values keep theirs.
    bool ReadFile(const char* path);
    // The save block (version 5: the file name; older ones the values, read only); a read loads the file named.
    bool Serialize(qkStreamIO& stream);
    void SetFilename(const qkString& name) { m_Filename = name; }
    const qkString& GetFilename() const { return m_Filename; }
    // Stores the name with the extension "png".
    void SetSkyBoxName(const qkString& name);
    const qkString& GetSkyBoxName() const { return m_SkyBoxName; }

    qgColor GetColorAmbient() const { return m_Ambient.Pack(); }
    void SetColorAmbient(const qgColor& color) { m_Ambient.Unpack(color); }
    qgColor GetColorDiffuse() const { return m_Diffuse.Pack(); }
    void SetColorDiffuse(const qgColor& color) { m_Diffuse.Unpack(color); }
    qgColor GetColorSpecular() const { return m_Specular.Pack(); }
    void SetColorSpecular(const qgColor& color) { m_Specular.Unpack(color); }

    int32_t m_Phase = 0;
    qkString m_Filename;
    bool m_GlowEnable = false;
    float m_GlowM0 = 0.0f;
    float m_GlowM1 = 0.25f;
    float m_GlowM2 = 1.0f;
    float m_GlowThreshold = 1.2f;
    float m_SelfIllum = 0.0f;
    envColor m_Ambient;
    envColor m_Diffuse;
    envColor m_Specular;
    float m_Multiplier = 1.0f;
    float m_LightmapFactor = 0.0f;
    float m_RoadSpecFactor = 1.0f;
    float m_RoadSpecPower = 20.0f;
    qkString m_SkyBoxName;
    qgTextureCtrl::Texture m_SkyTexture;
    shdQKWaterSettings m_Water;
    envLensFlareCtrl m_LensFlare;

private:
    // The accessors that also copy the glow and self-illumination to the game shader set at once.
    bool GetGlowEnable() const { return m_GlowEnable; }
    void SetGlowEnable(const bool& on);
    float GetGlowM0() const { return m_GlowM0; }
    void SetGlowM0(const float& value);
    float GetGlowM1() const { return m_GlowM1; }
    void SetGlowM1(const float& value);
    float GetGlowM2() const { return m_GlowM2; }
    void SetGlowM2(const float& value);
    float GetGlowThreshold() const { return m_GlowThreshold; }
    void SetGlowThreshold(const float& value);
    float GetSelfIllum() const { return m_SelfIllum; }
    void SetSelfIllum(const float& value);
    qkString GetSkyBoxNameValue() const { return m_SkyBoxName; }
    void SetSkyBoxNameValue(const qkString& name) { SetSkyBoxName(name); }
    bool GetSkyBoxEnable() const;
    void SetSkyBoxEnable(const bool& on);
    bool ReadOldBlock(qkStreamIO& stream, uint32_t version);
    void BuildSkyTexture();
    bool m_WarnedName = false;
};
