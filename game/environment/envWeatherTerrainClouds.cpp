// envWeatherTerrainClouds: its property table.
#include "envWeatherTerrainClouds.h"

#include "qpValueTypes.h"

// Publishes the cloud scale, the two wind multipliers and the shadow opacity, each bound straight
// to its field; GetWindMultiplier later picks a multiplier by layer.
void envWeatherTerrainClouds::DescribeProperties(qpPropertySet<envWeatherTerrainClouds>& set)
{
    set.AddProperty("Cloud_ScaleFactor", &envWeatherTerrainClouds::m_ScaleFactor, 0, "");
    set.AddProperty("Wind_Multiplier1", &envWeatherTerrainClouds::m_WindMultiplier1, 0, "");
    set.AddProperty("Wind_Multiplier2", &envWeatherTerrainClouds::m_WindMultiplier2, 0, "");
    set.AddProperty("Cloud_Alpha", &envWeatherTerrainClouds::m_Alpha, 0, "");
}
