// envWeatherShadow: its property table.
#include "envWeatherShadow.h"

#include "qpValueTypes.h"

// Publishes a preset's shadow opacity as one property bound straight to its field.
void envWeatherShadow::DescribeProperties(qpPropertySet<envWeatherShadow>& set)
{
    set.AddProperty("Shadow_Alpha", &envWeatherShadow::m_Alpha, 0, "");
}
