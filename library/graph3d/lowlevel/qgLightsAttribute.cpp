// qgLightsAttribute: the lights of a draw (render attribute of kind 6).
#include "qgLightsAttribute.h"

uint32_t qgLightsAttribute::GetPassCount(uint32_t lightsPerPass) const
{
    const uint32_t lights = m_Lights != nullptr ? uint32_t(m_Lights->size()) : 0;
    // A shader of no lights per pass needs no light pass (the division would be by zero).
    if (lightsPerPass == 0)
        return 0;
    const uint32_t q = lights / lightsPerPass;
    return q * lightsPerPass < lights ? q + 1 : q;
}
