// simEmpruntManager: the loans of the city, so far their place among the city's objects.
#include "simEmpruntManager.h"

namespace {

simEmpruntManager* s_Instance = nullptr;

} // namespace

simEmpruntManager::simEmpruntManager()
{
    s_Instance = this;
}

simEmpruntManager::~simEmpruntManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simEmpruntManager* simEmpruntManager::Get()
{
    return s_Instance;
}
