// envWeatherWater: the water tint of a weather preset.
#pragma once

#include "envColor.h"
#include "envPropertyObject.h"

// The tint of the water ("Water_Color"), kept as four floats and published packed.
class envWeatherWater : public envPropertyObject<envWeatherWater>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherWater>& set);
    qgColor GetColor() const { return m_Color.Pack(); }
    void SetColor(const qgColor& color) { m_Color.Unpack(color); }
    envColor m_Color;
};
