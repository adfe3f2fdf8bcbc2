// simTerritoryModule: the territory module: the districts of the map and their owners (slot 3 of the simulation
// controller).
#include "simTerritoryModule.h"

namespace {

simTerritoryModule* s_Instance = nullptr;

} // namespace

simTerritoryModule::simTerritoryModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simTerritoryModule::~simTerritoryModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simTerritoryModule* simTerritoryModule::Get()
{
    return s_Instance;
}
