// envWeatherWind: its property table.
#include "envWeatherWind.h"

#include "qpValueTypes.h"

// Publishes the wind's direction and strength as two properties bound straight to their fields.
void envWeatherWind::DescribeProperties(qpPropertySet<envWeatherWind>& set)
{
    set.AddProperty("Wind_Direction", &envWeatherWind::m_Direction, 0, "");
    set.AddProperty("Wind_Strength", &envWeatherWind::m_Strength, 0, "");
}
