// envWeatherShadow: the shadow opacity of a weather preset.
#pragma once

#include "envPropertyObject.h"

// How dark the shadows of a season are ("Shadow_Alpha").
class envWeatherShadow : public envPropertyObject<envWeatherShadow>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherShadow>& set);

    float m_Alpha = 0.0f;
};
