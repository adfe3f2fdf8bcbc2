// envWeatherFog: the fog of a weather preset: its distances, its colour and the map border's.
#pragma once

#include "envColor.h"
#include "envPropertyObject.h"

// The fog's start and end distances ("Fog_Near", "Fog_Far"), its colour ("Fog_Color") and the colour of the
// fog at the map's border ("Border_Color"), the colours kept as four floats and published packed.
class envWeatherFog : public envPropertyObject<envWeatherFog>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherFog>& set);
    qgColor GetFogColor() const { return m_FogColor.Pack(); }
    void SetFogColor(const qgColor& color) { m_FogColor.Unpack(color); }
    qgColor GetBorderColor() const { return m_BorderColor.Pack(); }
    void SetBorderColor(const qgColor& color) { m_BorderColor.Unpack(color); }
    float m_Near = 0.0f;
    float m_Far = 0.0f;
    envColor m_FogColor;
    envColor m_BorderColor;
};
