// envWeatherLightDir: its property table, and the light direction of its position.
#include "envWeatherLightDir.h"

#include "qpValueTypes.h"

#include <cmath>

// Binds the property to the setter rather than the field, so writing it also derives the light
// direction.
void envWeatherLightDir::DescribeProperties(qpPropertySet<envWeatherLightDir>& set)
{
    set.AddProperty<qpP3f>("SunPosition", &envWeatherLightDir::GetPosition, &envWeatherLightDir::SetPosition, 0, "");
}

void envWeatherLightDir::SetPosition(const qpP3f& position)
{
    m_Position = position;
    const float x = -position[0];
    const float y = -position[1];
    const float z = -position[2];
    const float length = std::sqrt(x * x + y * y + z * z);
    // Negated so that a NaN length returns too; the new position is already stored, only the
    // direction stays old.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    // Position (0, 3, 4) has length 5 and gives (0, -0.6, -0.8).
    m_Direction[0] = x / length;
    m_Direction[1] = y / length;
    m_Direction[2] = z / length;
}
