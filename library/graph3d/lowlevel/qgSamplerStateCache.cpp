// qgSamplerStateCache: setting, reading and cleaning the cached sampler states.
#include "qgSamplerStateCache.h"

#include <cstring>

// Keeps a 32-bit value per stage and type with one dirty flag for the whole stage, raised by a
// changed value and lowered by MarkClean. Floats share the table as raw bits.
bool qgSamplerStateCache::Set(uint32_t stage, uint32_t type, uint32_t value)
{
    if (stage >= StageCount || type >= TypeCount || m_Values[stage][type] == value)
        return false;
    m_Values[stage][type] = value;
    m_Dirty[stage] = true;
    return true;
}

bool qgSamplerStateCache::SetFloat(uint32_t stage, uint32_t type, float value)
{
    uint32_t bits = 0;
    // The comparison in Set is therefore bitwise: going from 0.0f to -0.0f counts as a change.
    std::memcpy(&bits, &value, sizeof bits);
    return Set(stage, type, bits);
}

uint32_t qgSamplerStateCache::Get(uint32_t stage, uint32_t type) const
{
    return stage < StageCount && type < TypeCount ? m_Values[stage][type] : 0;
}

float qgSamplerStateCache::GetFloat(uint32_t stage, uint32_t type) const
{
    const uint32_t bits = Get(stage, type);
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void qgSamplerStateCache::MarkClean(uint32_t stage)
{
    if (stage < StageCount)
        m_Dirty[stage] = false;
}
