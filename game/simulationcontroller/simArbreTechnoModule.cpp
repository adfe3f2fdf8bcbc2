// simArbreTechnoModule: the technology tree (slot 15 of the simulation controller).
#include "simArbreTechnoModule.h"

namespace {

simArbreTechnoModule* s_Instance = nullptr;

} // namespace

simArbreTechnoModule::simArbreTechnoModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simArbreTechnoModule::~simArbreTechnoModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simArbreTechnoModule* simArbreTechnoModule::Get()
{
    return s_Instance;
}
