// qgLightsAttribute: the lights of a draw (render attribute of kind 6).
#pragma once

#include "qgRenderAttribute.h"
#include "qkVector.h"

class lgtLightMdl;

// Two light lists that the code setting up a draw fills before each object it draws (not owned; null when
// the list is empty).
class qgLightsAttribute : public qgRenderAttribute
{
public:
    static constexpr int32_t Kind = 6;
    using LightList = qkVector<lgtLightMdl*>;
    qgLightsAttribute() : qgRenderAttribute(Kind) {}

    // The passes a shader that handles lightsPerPass lights per pass needs for the light list: the quotient
    // rounded up (0 for no list, and for 0 lights per pass).
    uint32_t GetPassCount(uint32_t lightsPerPass) const;

    const LightList* m_Lights = nullptr;
    const LightList* m_SecondLights = nullptr;
};
