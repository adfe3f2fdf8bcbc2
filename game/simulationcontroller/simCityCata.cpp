// simCityCata: the catastrophe state of the city.
#include "simCityCata.h"

namespace {

simCityCata* s_Instance = nullptr;

} // namespace

simCityCata::simCityCata()
{
    s_Instance = this;
}

void simCityCata::Init()
{
    m_Names.clear();
    m_Values.clear();
    m_Field = 0;
}

simCityCata::~simCityCata()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simCityCata* simCityCata::Get()
{
    return s_Instance;
}
