// secLifeController: the module's life.
#include "secLifeController.h"

namespace {

secLifeController* s_Instance = nullptr;

} // namespace

secLifeController::secLifeController(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

secLifeController::~secLifeController()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

secLifeController* secLifeController::Get()
{
    return s_Instance;
}

bool secLifeController::Ignite(const char*)
{
    return wdModuleBase::Ignite("");
}
