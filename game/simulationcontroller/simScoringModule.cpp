// simScoringModule: the scoring module: victories and medals (slot 17 of the simulation controller).
#include "simScoringModule.h"

namespace {

simScoringModule* s_Instance = nullptr;

} // namespace

simScoringModule::simScoringModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simScoringModule::~simScoringModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simScoringModule* simScoringModule::Get()
{
    return s_Instance;
}
