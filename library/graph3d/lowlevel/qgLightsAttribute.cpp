// qgLightsAttribute: the instances of a batched draw (render attribute of kind 6).
#include "qgLightsAttribute.h"

uint32_t qgLightsAttribute::GetDrawCount(uint32_t batchSize) const
{
    const uint32_t matrices = m_Matrices != nullptr ? uint32_t(m_Matrices->size()) : 0;
    if (batchSize == 0)
        return 0;
    return (matrices + batchSize - 1) / batchSize;
}
