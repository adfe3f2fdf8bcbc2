// simOrderManager: the order manager (slot 5 of the simulation controller).
#include "simOrderManager.h"

namespace {

simOrderManager* s_Instance = nullptr;

} // namespace

simOrderManager::simOrderManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simOrderManager::~simOrderManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simOrderManager* simOrderManager::Get()
{
    return s_Instance;
}
