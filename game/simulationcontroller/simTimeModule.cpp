// simTimeModule: the calendar of the simulation (slot 1 of the simulation controller).
#include "simTimeModule.h"

namespace {

simTimeModule* s_Instance = nullptr;

} // namespace

simTimeModule::simTimeModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simTimeModule::~simTimeModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simTimeModule* simTimeModule::Get()
{
    return s_Instance;
}
