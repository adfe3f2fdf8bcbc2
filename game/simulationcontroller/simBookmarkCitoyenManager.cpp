// simBookmarkCitoyenManager: the bookmarked citizens (slot 10 of the simulation controller).
#include "simBookmarkCitoyenManager.h"

namespace {

simBookmarkCitoyenManager* s_Instance = nullptr;

} // namespace

simBookmarkCitoyenManager::simBookmarkCitoyenManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simBookmarkCitoyenManager::~simBookmarkCitoyenManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simBookmarkCitoyenManager* simBookmarkCitoyenManager::Get()
{
    return s_Instance;
}
