// simElectricityManager: the electricity and waste manager (slot 11 of the simulation controller).
#include "simElectricityManager.h"

namespace {

simElectricityManager* s_Instance = nullptr;

} // namespace

simElectricityManager::simElectricityManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simElectricityManager::~simElectricityManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simElectricityManager* simElectricityManager::Get()
{
    return s_Instance;
}
