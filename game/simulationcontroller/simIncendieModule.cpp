// simIncendieModule: the fire module (slot 13 of the simulation controller).
#include "simIncendieModule.h"

namespace {

simIncendieModule* s_Instance = nullptr;

} // namespace

simIncendieModule::simIncendieModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simIncendieModule::~simIncendieModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simIncendieModule* simIncendieModule::Get()
{
    return s_Instance;
}
