// envWeatherTerrainClouds: the two cloud layers of a weather preset that shade the ground.
#pragma once

#include "envPropertyObject.h"
#include <cstdint>

// The cloud texture's scale ("Cloud_ScaleFactor", used divided by 102400), the wind factors of cloud layers 0
// and 1 ("Wind_Multiplier1", "Wind_Multiplier2") and the opacity of the clouds' shadow ("Cloud_Alpha").
class envWeatherTerrainClouds : public envPropertyObject<envWeatherTerrainClouds>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherTerrainClouds>& set);
    // Multiplier 2 for a layer index other than 0, multiplier 1 for layer 0.
    float GetWindMultiplier(int32_t layer) const { return layer != 0 ? m_WindMultiplier2 : m_WindMultiplier1; }
    float m_ScaleFactor = 0.0f;
    float m_WindMultiplier1 = 0.0f;
    float m_WindMultiplier2 = 0.0f;
    float m_Alpha = 0.0f;
};
