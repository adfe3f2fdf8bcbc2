// simCityVar: the variation state of the city: catastrophe records and the city level.
#include "simCityVar.h"

namespace {

simCityVar* s_Instance = nullptr;

} // namespace

simCityVar::simCityVar(uint32_t catastrophes) : m_Catastrophes(catastrophes)
{
    s_Instance = this;
}

bool simCityVar::LoadSettings()
{
    return true;
}

simCityVar::~simCityVar()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCityVar* simCityVar::Get()
{
    return s_Instance;
}
