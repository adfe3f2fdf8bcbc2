// simMapManagerModule: the simulation map manager: the layers of the city over the terrain (slot 0 of the simulation
// controller).
#include "simMapManagerModule.h"

namespace {

simMapManagerModule* s_Instance = nullptr;

} // namespace

simMapManagerModule::simMapManagerModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simMapManagerModule::~simMapManagerModule()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simMapManagerModule* simMapManagerModule::Get()
{
    return s_Instance;
}

float simMapManagerModule::GetValueAtQueryCell(int32_t) const
{
    return 0.0f;
}
