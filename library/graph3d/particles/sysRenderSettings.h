// sysRenderSettings: what an emitter hands its facing renderer with its particles: switches, camera and lights.
#pragma once

#include "P3f.h"
#include "qmMatrix.h"

#include <cstdint>

// One point light that reaches an emitter's particles, as its draw collects it.
struct sysParticleLight
{
    P3f m_Position = P3f(0.0f, 0.0f, 0.0f);
    // The distance at which the light no longer reaches, and the one up to which it is not attenuated.
    float m_AttenuationEnd = 0.0f;
    float m_AttenuationStart = 0.0f;
    uint8_t m_Attenuate = 0;
    // Red, green, blue, alpha, 0 to 1.
    float m_Color[4] = {0.0f, 0.0f, 0.0f, 0.0f};
};

// The settings an emitter's draw refreshes when the emitter moved, outside the shadow pass.
struct sysRenderSettings
{
    static constexpr uint32_t MAX_LIGHTS = 8;

    uint8_t m_Flip = 0;
    uint8_t m_BasePivot = 0;
    uint8_t m_Rotate = 0;
    // The inverse of the view matrix: row 0 the camera's right, row 1 its up, row 3 its position.
    qmMatrix m_CameraMatrix;
    uint8_t m_Lighting = 0;
    uint8_t m_Sort = 0;
    uint32_t m_LightCount = 0;
    sysParticleLight m_Lights[MAX_LIGHTS];
};
