// envWeatherSnow: the snow of a weather preset on the terrain, the trees and the buildings.
#pragma once

#include "envPropertyObject.h"
#include "shdQKSnowSettings.h"

// The terrain's snow amount and noise ("Snow/Terrain/Coeff", "Snow/Terrain/Noise/Scale", "Bias", "Sharpness"),
// the trees' snow ("Snow/Tree/Coeff", "Snow/Tree/Scale") and the buildings' snow block of the game shader
// settings, published under "Building_Snow".
class envWeatherSnow : public envPropertyObject<envWeatherSnow>
{
public:
    envWeatherSnow();
    virtual ~envWeatherSnow() = default;
    envWeatherSnow(const envWeatherSnow&) = default;
    envWeatherSnow& operator=(const envWeatherSnow&) = default;

    static void DescribeProperties(qpPropertySet<envWeatherSnow>& set);
    // Copies the building snow's scale, threshold and brightness into the game shader settings' snow block.
    void ApplyBuildingSnow() const;

    float m_TerrainCoeff = 0.0f;
    float m_TerrainNoiseScale = 0.0003f;
    float m_TerrainNoiseBias = 0.0f;
    float m_TerrainNoiseSharpness = 10.0f;
    float m_TreeCoeff = 0.0f;
    float m_TreeScale = 0.0025f;
    shdQKSnowSettings m_BuildingSnow;
};
