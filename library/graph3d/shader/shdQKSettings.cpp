// shdQKSettings: the render settings' defaults, shading level and property table.
#include "shdQKSettings.h"

#include "qgEngineDx.h"
#include "qgTextureDx.h"
#include "qkBoost.h"
#include "qpValueTypes.h"

namespace {

// Chooses the shading level the device can take, empties the light map on device loss and
// publishes the settings by path. Construction first joins the engine's dynamic texture owners,
// then asks for the best level; destruction leaves the owners again. Without an engine neither
// registration happens and the level keeps its initial 0. The property table is filled separately,
// once for the class and not for each object.
constexpr uint32_t s_PixelShader11 = 0xFFFF0101u;
// The major version sits in the second-lowest byte and the minor in the lowest, so plain
// comparison orders them: 1.1 (0xFFFF0101) is below 2.0 (0xFFFF0200), and the 0 used without an
// engine is below both.
constexpr uint32_t s_PixelShader20 = 0xFFFF0200u;
// The engine's code of A16B16G16R16F textures.
constexpr uint32_t s_HalfFloatRGBA = 33;

} // namespace

shdQKSettings::shdQKSettings()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->AddDynamicTextureOwner(this);
    // Without pixel shader 1.1 no level is stored: the reduced path of level 0 stays.
    SetShadingLevel(1);
}

shdQKSettings::~shdQKSettings()
{
    if (qgEngineDx* engine = qgEngineDx::Get())
        engine->RemoveDynamicTextureOwner(this);
}

void shdQKSettings::OnLostDevice()
{
    // The slot stays empty until someone sets a light map again, so readers must cope with a null
    // texture.
    m_LightMap.Set(boost::shared_ptr<qgTextureDx>());
}

bool shdQKSettings::SetShadingLevel(int32_t level)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    const uint32_t version = engine != nullptr ? engine->GetPixelShaderVersion() : 0;
    // The engine needs no null test here: without one the version is 0 and the comparison before
    // it already fails.
    if (level == 1 && version >= s_PixelShader20 && engine->HasTextureFormat(s_HalfFloatRGBA))
    {
        m_ShadingLevel = 1;
        return true;
    }
    // A request for level 1 on a 1.4 device (0xFFFF0104) lands here, stores 0 and returns true, so
    // true does not mean the requested level was granted. A level such as 2 or -1 matches neither
    // branch and changes nothing.
    if ((level == 1 || level == 0) && version >= s_PixelShader11)
    {
        m_ShadingLevel = 0;
        return true;
    }
    return false;
}

void shdQKSettings::DescribeProperties(qpPropertySet<shdQKSettings>& set)
{
    set.AddProperty("Fog/Enable", &shdQKSettings::m_FogEnable, 0, "");
    set.AddProperty("Fog/Color", &shdQKSettings::m_FogColor, 0, "");
    // The three fog layers share one table, bound to different members; the last argument keeps
    // their paths apart. These strings are lookup keys, so changing one breaks code that asks for
    // the old path.
    set.AddAggregation(shdQKFogLayer::GetPropertySet(), &shdQKSettings::m_DepthFog, "Depth");
    set.AddAggregation(shdQKFogLayer::GetPropertySet(), &shdQKSettings::m_HeightFog, "Height");
    set.AddAggregation(shdQKFogLayer::GetPropertySet(), &shdQKSettings::m_PollutionFog, "Polution");
    set.AddAggregation(shdQKSnowSettings::GetPropertySet(), &shdQKSettings::m_Snow, "Snow");
    set.AddProperty("Glow/Enable", &shdQKSettings::m_GlowEnable, 0, "");
    set.AddProperty("Glow/Multiplier0", &shdQKSettings::m_GlowMultiplier0, 0, "");
    set.AddProperty("Glow/Multiplier1", &shdQKSettings::m_GlowMultiplier1, 0, "");
    set.AddProperty("Glow/Multiplier2", &shdQKSettings::m_GlowMultiplier2, 0, "");
    set.AddProperty("Glow/Threshold", &shdQKSettings::m_GlowThreshold, 0, "");
    set.AddProperty("DOF/Enable", &shdQKSettings::m_DOFEnable, 0, "");
    set.AddProperty("DOF/Range", &shdQKSettings::m_DOFRange, 0, "");
    set.AddProperty("DOF/Bias", &shdQKSettings::m_DOFBias, 0, "");
    set.AddProperty("Building/Disable NormalMap", &shdQKSettings::m_NormalMapOff, 0,
                    "Enable/Disable per pixel lighting.");
    set.AddAggregation(shdQKBuildingTextureLOD::GetPropertySet(), &shdQKSettings::m_TextureLOD, "Building/Texture LOD");
    set.AddProperty("Building/SelfIllum", &shdQKSettings::m_SelfIllum, 0, "");
    set.AddProperty("Building/Delabrement", &shdQKSettings::m_Dilapidation, 0, "");
    set.AddProperty("Building/Burning", &shdQKSettings::m_Burning, 0, "");
    // The shading level, cloud and light-map fields get no path in this table; code reaches them
    // as members.
    set.AddAggregation(shdQKWaterSettings::GetPropertySet(), &shdQKSettings::m_Water, "Water");
}
