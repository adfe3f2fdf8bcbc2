// simOrderManager: the order manager (slot 5 of the simulation controller).
#include "simOrderManager.h"

namespace {

simOrderManager* s_OrderManager = nullptr;

} // namespace

simOrderManager::simOrderManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_OrderManager = this;
}

simOrderManager::~simOrderManager()
{
    if (s_OrderManager == this)
        s_OrderManager = nullptr;
}

simOrderManager* simOrderManager::Get()
{
    return s_OrderManager;
}
