// envWeatherFog: its property table.
#include "envWeatherFog.h"

#include "qpValueTypes.h"

// The distances are bound straight to their floats; each colour goes through its accessor pair,
// because the member is an envColor while the property is a qgColor.
void envWeatherFog::DescribeProperties(qpPropertySet<envWeatherFog>& set)
{
    set.AddProperty("Fog_Near", &envWeatherFog::m_Near, 0, "");
    set.AddProperty("Fog_Far", &envWeatherFog::m_Far, 0, "");
    set.AddProperty<qgColor>("Fog_Color", &envWeatherFog::GetFogColor, &envWeatherFog::SetFogColor, 0, "");
    set.AddProperty<qgColor>("Border_Color", &envWeatherFog::GetBorderColor, &envWeatherFog::SetBorderColor, 0, "");
}
