// secFireParticleController: the module's life.
#include "secFireParticleController.h"

namespace {

secFireParticleController* s_Instance = nullptr;

} // namespace

secFireParticleController::secFireParticleController(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

secFireParticleController::~secFireParticleController()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

secFireParticleController* secFireParticleController::Get()
{
    return s_Instance;
}

bool secFireParticleController::Ignite(const char*)
{
    return wdModuleBase::Ignite("");
}
