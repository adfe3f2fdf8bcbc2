// smoMobilierManager: the street-furniture module (slot 8 of the simulation controller).
#include "smoMobilierManager.h"

namespace {

smoMobilierManager* s_Instance = nullptr;

} // namespace

smoMobilierManager::smoMobilierManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

smoMobilierManager::~smoMobilierManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

smoMobilierManager* smoMobilierManager::Get()
{
    return s_Instance;
}
