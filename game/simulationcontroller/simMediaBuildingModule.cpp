// simMediaBuildingModule: the media buildings (slot 12 of the simulation controller).
#include "simMediaBuildingModule.h"

namespace {

simMediaBuildingModule* s_Instance = nullptr;

} // namespace

simMediaBuildingModule::simMediaBuildingModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simMediaBuildingModule::~simMediaBuildingModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simMediaBuildingModule* simMediaBuildingModule::Get()
{
    return s_Instance;
}
