// simObjectifManager: the scripted objectives of the city, so far their reset.
#include "simObjectifManager.h"

namespace {

simObjectifManager* s_Instance = nullptr;

} // namespace

simObjectifManager::simObjectifManager()
{
    s_Instance = this;
}

void simObjectifManager::Reset()
{
    ++m_Resets;
}

simObjectifManager::~simObjectifManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simObjectifManager* simObjectifManager::Get()
{
    return s_Instance;
}
