// simEventEffect: one effect of an event: the layer or demography it changes and by how much.
#include "simEventEffect.h"

#include "qkINI.h"

#include <cstring>

namespace {

const char* const s_Layers[] = {"land", "safety", "novelty", "education", "luxury", "health", "procurement"};
const char* const s_Demographies[] = {"suits", "preppy", "allam", "lowlife", "fringe", "bobos"};

template <size_t N> int32_t IndexOf(const char* const (&names)[N], const char* name, int32_t first)
{
    for (size_t i = 0; name != nullptr && i < N; ++i)
        if (std::strcmp(names[i], name) == 0)
            return first + int32_t(i);
    return -1;
}

} // namespace

bool simEventEffect::IsEffectSection(qkINI& ini, const char* section)
{
    const char* value = nullptr;
    return ini.FindKeyValue(section, "layer", value) || ini.FindKeyValue(section, "demography", value);
}

int32_t simEventEffect::LayerOf(const char* name)
{
    return IndexOf(s_Layers, name, 0);
}

int32_t simEventEffect::DemographyOf(const char* name)
{
    return IndexOf(s_Demographies, name, 7);
}

void simEventEffect::Read(qkINI& ini, const char* section)
{
    ini.GetValue(section, "layer", "");
    m_Layer = LayerOf(ini.GetCurrentValue().c_str());
    m_HasLayer = m_Layer >= 0 ? 1 : 0;
    m_Intensity = ini.GetFloat(section, "intensity", 0.0f);
    m_Radius = ini.GetFloat(section, "radius", 0.0f);
    // The reset key is written with a tab before its '=' and looked up with it.
    m_Reset = ini.GetBool(section, "reset\t", false);
    ini.GetValue(section, "demography", "");
    m_Demography = DemographyOf(ini.GetCurrentValue().c_str());
    m_HasDemography = m_Demography >= 0 ? 1 : 0;
    m_RadiusAttack = ini.GetFloat(section, "radiusAttack", 0.0f);
}
