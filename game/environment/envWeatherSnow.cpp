// envWeatherSnow: its property table and the copy of the building snow into the shader settings.
#include "envWeatherSnow.h"

#include "qpValueTypes.h"
#include "shdQKLoader.h"

// Holds a preset's snow values and hands the building part to the shaders. The constructor sets
// the building defaults, DescribeProperties publishes the fields for terrain, trees and buildings,
// and ApplyBuildingSnow copies the building block into the shared shader settings.
envWeatherSnow::envWeatherSnow()
{
    m_BuildingSnow.m_Scale = 1000.0f;
    m_BuildingSnow.m_Threshold = 2.0f;
    m_BuildingSnow.m_Brightness = 1.0f;
}

void envWeatherSnow::DescribeProperties(qpPropertySet<envWeatherSnow>& set)
{
    set.AddProperty("Snow/Terrain/Coeff", &envWeatherSnow::m_TerrainCoeff, 0, "");
    set.AddProperty("Snow/Terrain/Noise/Scale", &envWeatherSnow::m_TerrainNoiseScale, 0, "");
    set.AddProperty("Snow/Terrain/Noise/Bias", &envWeatherSnow::m_TerrainNoiseBias, 0, "");
    set.AddProperty("Snow/Terrain/Noise/Sharpness", &envWeatherSnow::m_TerrainNoiseSharpness, 0, "");
    set.AddProperty("Snow/Tree/Coeff", &envWeatherSnow::m_TreeCoeff, 0, "");
    set.AddProperty("Snow/Tree/Scale", &envWeatherSnow::m_TreeScale, 0, "");
    set.AddAggregation(shdQKSnowSettings::GetPropertySet(), &envWeatherSnow::m_BuildingSnow, "Building_Snow");
}

void envWeatherSnow::ApplyBuildingSnow() const
{
    shdQKLoader* loader = shdQKLoader::GetRegistered();
    // Without a registered loader there are no settings to write, and the call does nothing.
    if (loader == nullptr)
        return;
    shdQKSnowSettings& snow = loader->GetSettings().m_Snow;
    // Copied field by field, so anything else in the shared block keeps its value.
    snow.m_Scale = m_BuildingSnow.m_Scale;
    snow.m_Threshold = m_BuildingSnow.m_Threshold;
    snow.m_Brightness = m_BuildingSnow.m_Brightness;
}
