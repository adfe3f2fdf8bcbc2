// simTitleBriefModule: the title and briefing of the level (slot 18 of the simulation controller).
#include "simTitleBriefModule.h"

namespace {

simTitleBriefModule* s_Instance = nullptr;

} // namespace

simTitleBriefModule::simTitleBriefModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simTitleBriefModule::~simTitleBriefModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simTitleBriefModule* simTitleBriefModule::Get()
{
    return s_Instance;
}
