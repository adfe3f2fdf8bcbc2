// scaMotifCarpetManager: the module's life.
#include "scaMotifCarpetManager.h"

namespace {

scaMotifCarpetManager* s_Instance = nullptr;

} // namespace

scaMotifCarpetManager::scaMotifCarpetManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

scaMotifCarpetManager::~scaMotifCarpetManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

scaMotifCarpetManager* scaMotifCarpetManager::Get()
{
    return s_Instance;
}

bool scaMotifCarpetManager::Ignite(const char*)
{
    return wdModuleBase::Ignite("");
}

bool scaMotifCarpetManager::Serialize(qkStreamIO&)
{
    return true;
}
