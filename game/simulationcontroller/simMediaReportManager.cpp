// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#include "simMediaReportManager.h"

namespace {

simMediaReportManager* s_Instance = nullptr;

} // namespace

simMediaReportManager::simMediaReportManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Instance = this;
}

simMediaReportManager::~simMediaReportManager()
{
    if (s_Instance == this)
        s_Instance = nullptr;
}

simMediaReportManager* simMediaReportManager::Get()
{
    return s_Instance;
}
