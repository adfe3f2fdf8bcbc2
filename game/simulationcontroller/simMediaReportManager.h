// simMediaReportManager: the media report manager (slot 9 of the simulation controller).
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

class entBase;

// Queues the media reports that the simulation requests and shows them in turn; its queue comes with the scoring and
// media reports. The one instance is published through a global pointer while it lives.
class simMediaReportManager : public wdModuleBase
{
public:
    explicit simMediaReportManager(wdControllerBase* controller);
    ~simMediaReportManager() override;

    // The published instance, or null.
    static simMediaReportManager* Get();

    const char* GetName() override { return "simMediaReportManager"; }

    // What the immigration tells the reports: the once-a-second housing check, a culture's arrival at a housing
    // and a culture that found no housing. The requests that these feed come with the media report requests;
    // until then the manager counts them.
    void CheckHousingEachSecond() { ++m_HousingChecks; }
    void ReportArrival(int32_t culture, entBase* house);
    void ReportNoHousing(int32_t culture);
    uint32_t GetHousingChecks() const { return m_HousingChecks; }
    uint32_t GetArrivals(int32_t culture) const;
    uint32_t GetNoHousing(int32_t culture) const;

private:
    uint32_t m_HousingChecks = 0;
    uint32_t m_Arrivals[6] = {};
    uint32_t m_NoHousing[6] = {};
};
