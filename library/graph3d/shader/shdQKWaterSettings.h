// shdQKWaterSettings: the water block of the game shader set's settings.
#pragma once

#include "qgColor.h"
#include "shdQKPropertyObject.h"

// How the water looks: wave speed, scale and perturbation, the water's and the reflection's Fresnel terms, the
// surface and deep colours, the opacity, and the animation time (not published) that the water module sets.
// The day effects keep blocks of this class, which the water module copies over the settings' "Water".
class shdQKWaterSettings : public shdQKPropertyObject<shdQKWaterSettings>
{
public:
    shdQKWaterSettings() = default;
    static void DescribeProperties(qpPropertySet<shdQKWaterSettings>& set);

    float m_Speed = 0.001f;
    float m_Scale = 1.0f;
    float m_Perturbation = 0.01f;
    float m_WaterFresnelBias = 0.2f;
    float m_WaterFresnelPower = 5.0f;
    qgColor m_SurfaceColor = qgColor(0xFF0A96C8u);
    qgColor m_DeepColor = qgColor(0xFF0A3264u);
    float m_ReflFresnelBias = 0.8f;
    float m_ReflFresnelPower = 5.0f;
    float m_Opacity = 0.9f;
    float m_AnimationTime = 0.0f;
};
