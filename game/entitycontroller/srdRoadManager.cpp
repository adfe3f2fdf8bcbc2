// srdRoadManager: the road network module (slot 7 of the simulation controller).
#include "srdRoadManager.h"

namespace {

srdRoadManager* s_Instance = nullptr;

} // namespace

srdRoadManager::srdRoadManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

srdRoadManager::~srdRoadManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

srdRoadManager* srdRoadManager::Get()
{
    return s_Instance;
}
