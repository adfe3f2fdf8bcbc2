// simGangLordModule: the gang lords (slot 14 of the simulation controller).
#include "simGangLordModule.h"

namespace {

simGangLordModule* s_Instance = nullptr;

} // namespace

simGangLordModule::simGangLordModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simGangLordModule::~simGangLordModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simGangLordModule* simGangLordModule::Get()
{
    return s_Instance;
}
