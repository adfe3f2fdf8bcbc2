// envWeatherWater: its property table.
#include "envWeatherWater.h"

#include "qpValueTypes.h"

// Publishes the tint through accessors that pack and unpack its four floats.
void envWeatherWater::DescribeProperties(qpPropertySet<envWeatherWater>& set)
{
    set.AddProperty<qgColor>("Water_Color", &envWeatherWater::GetColor, &envWeatherWater::SetColor, 0, "");
}
