// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#include "simMediaReportManager.h"

namespace {

simMediaReportManager* s_Instance = nullptr;

} // namespace

simMediaReportManager::simMediaReportManager(wdControllerBase* controller) : wdModuleBase(controller)
{
    // The most recently constructed manager becomes the published one, replacing an earlier one.
    s_Instance = this;
}

simMediaReportManager::~simMediaReportManager()
{
    // An older manager destroyed after a newer one was published must leave the newer one's
    // pointer in place.
    if (s_Instance == this)
        s_Instance = nullptr;
}

simMediaReportManager* simMediaReportManager::Get()
{
    return s_Instance;
}

// A culture outside 0 to 5 is dropped without a count, and the house is not used.
void simMediaReportManager::ReportArrival(int32_t culture, entBase*)
{
    if (culture >= 0 && culture < 6)
        ++m_Arrivals[culture];
}

void simMediaReportManager::ReportNoHousing(int32_t culture)
{
    if (culture >= 0 && culture < 6)
        ++m_NoHousing[culture];
}

// An out-of-range culture yields 0, the same answer as a culture without arrivals.
uint32_t simMediaReportManager::GetArrivals(int32_t culture) const
{
    return culture >= 0 && culture < 6 ? m_Arrivals[culture] : 0u;
}

uint32_t simMediaReportManager::GetNoHousing(int32_t culture) const
{
    return culture >= 0 && culture < 6 ? m_NoHousing[culture] : 0u;
}
