// envWeatherWind: the wind of a weather preset: its ground-plane direction and its strength.
#pragma once

#include "envPropertyObject.h"
#include "qpPoint.h"

// The wind's direction on the ground plane ("Wind_Direction", kept normalised by blending) and its strength
// ("Wind_Strength"), which scroll the cloud layers and push fires.
class envWeatherWind : public envPropertyObject<envWeatherWind>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherWind>& set);

    qpP2f m_Direction{{1.0f, 0.0f}};
    float m_Strength = 0.0f;
};
