// shdQKFogLayer: one fog layer of the game shader set's settings (range and density).
#pragma once

#include "qpPoint.h"
#include "shdQKPropertyObject.h"

// A fog layer: its near and far distances and its density, published as "Range" and "Density".
class shdQKFogLayer : public shdQKPropertyObject<shdQKFogLayer>
{
public:
    shdQKFogLayer() = default;
    shdQKFogLayer(float nearDistance, float farDistance, float density) : m_Density(density)
    {
        m_Range[0] = nearDistance;
        m_Range[1] = farDistance;
    }
    static void DescribeProperties(qpPropertySet<shdQKFogLayer>& set);

    // Near and far distance.
    qpP2f m_Range;
    float m_Density = 0.5f;
};
