// simResidenceBuilderManager: the residence builder: construction of houses by the simulation (slot 6 of the simulation
// controller).
#include "simResidenceBuilderManager.h"

namespace {

simResidenceBuilderManager* s_Instance = nullptr;

} // namespace

simResidenceBuilderManager::simResidenceBuilderManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simResidenceBuilderManager::~simResidenceBuilderManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simResidenceBuilderManager* simResidenceBuilderManager::Get()
{
    return s_Instance;
}
