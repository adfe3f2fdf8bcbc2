// shdQKFogLayer: the fog layer's property table.
#include "shdQKFogLayer.h"

#include "qpValueTypes.h"

void shdQKFogLayer::DescribeProperties(qpPropertySet<shdQKFogLayer>& set)
{
    set.AddProperty("Range", &shdQKFogLayer::m_Range, 0, "");
    set.AddProperty("Density", &shdQKFogLayer::m_Density, 0, "");
}
