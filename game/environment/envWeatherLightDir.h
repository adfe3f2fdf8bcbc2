// envWeatherLightDir: the sun of a weather preset: its position and the direction its light travels.
#pragma once

#include "envPropertyObject.h"
#include "qpPoint.h"

// The sun's position ("SunPosition") and the light direction derived from it: the normalised opposite of the
// position. A position of (0, 0, 0) names no direction and keeps the one held.
class envWeatherLightDir : public envPropertyObject<envWeatherLightDir>
{
public:
    static void DescribeProperties(qpPropertySet<envWeatherLightDir>& set);
    qpP3f GetPosition() const { return m_Position; }
    // Stores the position and, when it is not (0, 0, 0), its normalised negation as the light direction.
    void SetPosition(const qpP3f& position);
    qpP3f m_Position{{0.0f, 0.0f, 0.0f}};
    qpP3f m_Direction{{0.0f, 0.0f, -1.0f}};
};
