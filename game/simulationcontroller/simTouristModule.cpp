// simTouristModule: the tourist module (slot 16 of the simulation controller).
#include "simTouristModule.h"

namespace {

simTouristModule* s_Instance = nullptr;

} // namespace

simTouristModule::simTouristModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simTouristModule::~simTouristModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simTouristModule* simTouristModule::Get()
{
    return s_Instance;
}
