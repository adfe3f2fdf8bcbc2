// shdQKSettings: the render settings the game's own shaders share.
#pragma once

#include "qgColor.h"
#include "qgDeviceListener.h"
#include "qkSharedRef.h"
#include "shdQKBuildingTextureLOD.h"
#include "shdQKFogLayer.h"
#include "shdQKPropertyObject.h"
#include "shdQKSnowSettings.h"
#include "shdQKWaterSettings.h"

#include <cstdint>

class qgTextureDx;

extern template class qkSharedSlot<qgTextureDx>;

// Fog ranges, snow, glow, depth of field, building options, water appearance, light-map inputs and the shading
// level the device allows: one block inside the game shader-set loader, published by path (directly, and under
// "Settings" in the loader's table). The environment, the sectors and the street furniture write it every
// frame; the game shaders read it while they draw. A device loss empties the light-map texture.
class shdQKSettings : public qgDeviceListener, public shdQKPropertyObject<shdQKSettings>
{
public:
    shdQKSettings();
    ~shdQKSettings() override;
    shdQKSettings(const shdQKSettings&) = delete;
    shdQKSettings& operator=(const shdQKSettings&) = delete;

    static void DescribeProperties(qpPropertySet<shdQKSettings>& set);

    void OnLostDevice() override;
    // Level 1 needs pixel shader 2.0 and 16-bit float RGBA textures, level 0 pixel shader 1.1; a level the
    // device cannot take falls to the next lower one. False, nothing stored, when none of them can be had.
    bool SetShadingLevel(int32_t level);

    int32_t m_ShadingLevel = 0;
    bool m_FogEnable = false;
    shdQKFogLayer m_DepthFog = shdQKFogLayer(50000.0f, 500000.0f, 0.5f);
    shdQKFogLayer m_HeightFog = shdQKFogLayer(10000.0f, 40000.0f, 0.5f);
    shdQKFogLayer m_PollutionFog = shdQKFogLayer(1000.0f, 4000.0f, 0.5f);
    qgColor m_FogColor = qgColor(0xFFFFFFFFu);
    shdQKSnowSettings m_Snow;
    bool m_GlowEnable = false;
    float m_GlowMultiplier0 = 0.125f;
    float m_GlowMultiplier1 = 0.25f;
    float m_GlowMultiplier2 = 1.0f;
    float m_GlowThreshold = 1.0f;
    bool m_DOFEnable = false;
    float m_DOFRange = 25000.0f;
    float m_DOFBias = 1.05f;
    bool m_NormalMapOff = false;
    float m_SelfIllum = 0.0f;
    float m_Dilapidation = 0.0f;
    shdQKBuildingTextureLOD m_TextureLOD;
    bool m_BuildingShadows = true;
    float m_WeatherFactor = 1.0f;
    float m_Burning = 0.0f;
    float m_TextureSizeScale = 1.0f;
    bool m_StartUp = false;
    float m_CloudTransform0[4] = {};
    float m_CloudTransform1[4] = {};
    float m_CloudColor0[4] = {};
    float m_CloudColor1[4] = {};
    qkSharedSlot<qgTextureDx> m_CloudTextures[2];
    float m_TerrainUVScale[2] = {1.0f, 1.0f};
    float m_LightMapFactor = 1.0f;
    qkSharedSlot<qgTextureDx> m_LightMap;
    shdQKWaterSettings m_Water;
};
