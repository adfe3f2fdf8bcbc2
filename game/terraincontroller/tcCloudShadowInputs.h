// tcCloudShadowInputs: what the cloud-shadow pass reads of the sectors, the shadow map, the weather and the options.
#pragma once

#include "qmMatrix.h"

#include <cstdint>

class lgtLightMdl;
class qgShadowAttribute;
class qgTextureDx;

// Filled by the sector graph, the shadow-map control, the weather and the option graph through the terrain's
// hooks. The defaults are a device without a shadow-map rendering path: the pass does not run.
struct tcCloudShadowInputs
{
    // The sector graph module's two switches (the pass runs while the first is clear and the second set).
    bool m_SectorSwitch1 = false;
    bool m_SectorSwitch2 = true;
    // The option graph's answer for the ground shadows: the pass runs only while it is true, and it is the
    // receive-shadow flag of the render context's shadow attribute.
    bool m_ShadowOption = false;
    // The shadow-map control: its rendering path (0, 1, or 2 for none), depth bias, light transform and the
    // engine's shadow pass count; whether the device has the capability the engine tests with code 33.
    int32_t m_RenderPath = 2;
    float m_DepthBias = 0.0f;
    qmMatrix m_LightTransform;
    uint32_t m_ShadowPassCount = 1;
    // The sector graph's sun: the pass lights the device with it alone, and the shadow pass count is then the
    // number of shadow-casting lights (null: the lights are left as they are and the count above is taken).
    lgtLightMdl* m_SunLight = nullptr;
    bool m_Capability33 = false;
    // The render context's shadow attribute: whether it is enabled and has a map, the map's texture, the light
    // position and the two matrices whose product maps the world to the map. The map is the device texture.
    // The attribute itself (null: none), whose receive-shadow flag the pass sets to the option's answer.
    qgShadowAttribute* m_Attribute = nullptr;
    bool m_AttributeEnabled = false;
    bool m_HasShadowMap = false;
    const void* m_ShadowTexture = nullptr;
    float m_LightPosition[3] = {0.0f, 0.0f, 0.0f};
    qmMatrix m_UVMatrices[2];
    // The weather: Shadow_Alpha, Cloud_Alpha, the two cloud layers' offsets and textures, and the cloud scale.
    float m_ShadowAlpha = 0.0f;
    float m_CloudAlpha = 0.0f;
    float m_CloudOffset[2][2] = {{0.0f, 0.0f}, {0.0f, 0.0f}};
    float m_CloudScale = 1.0f;
    qgTextureDx* m_CloudTexture[2] = {nullptr, nullptr};
    // The day effect: the ambient and diffuse colours (0xAARRGGBB) and the intensity.
    uint32_t m_SunAmbient = 0xFF404040u;
    uint32_t m_SunDiffuse = 0xFFFFFFFFu;
    float m_SunIntensity = 1.0f;
};
