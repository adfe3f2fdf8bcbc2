// scaCarpetManager: the module's life.
#include "scaCarpetManager.h"

namespace {

scaCarpetManager* s_Instance = nullptr;

} // namespace

scaCarpetManager::scaCarpetManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

scaCarpetManager::~scaCarpetManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

scaCarpetManager* scaCarpetManager::Get()
{
    return s_Instance;
}

bool scaCarpetManager::Ignite(const char*)
{
    return wdModuleBase::Ignite("");
}

bool scaCarpetManager::PostIgnite()
{
    return true;
}
