// simCultureState: the arrival clock of one culture and its arrival attempt.
#include "simCultureState.h"

#include "simCitizenArrival.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"
#include "simMediaReportManager.h"
#include "simTownSettings.h"
#include "wdNetworkSession.h"

#include <cstdio>

simCultureState::simCultureState(simCultureInfo* cultureInfo) : info(cultureInfo)
{
    if (info != nullptr)
    {
        threshold = info->timeToComing;
        rate = info->immigrationRate;
    }
}

float simCultureState::TryImmigration()
{
    float best = -1000.0f;
    // Every machine of a network game weighs the arrival alike (the same draws, the same reports), so that their
    // cities stay the same; only the host issues it, as command 11, which every machine then runs at one step.
    if (info == nullptr)
        return best;
    simCitoyenManager* citizens = simCitoyenManager::Get();
    if (citizens == nullptr)
        return best;
    const int32_t culture = int32_t(info->index);
    simCitoyen* candidate = citizens->CreateCitizen(culture);
    entBase* house = citizens->FindBestHouse(candidate, best, -1);
    const simTownSettings* town = simTownSettings::Get();
    const float minimum = town != nullptr ? town->GetStayThreshold(culture) : 0.0f;
    simMediaReportManager* reports = simMediaReportManager::Get();
    if (best >= minimum)
    {
        const uint32_t housing = house != nullptr ? simGetCitizenHooks().m_GetEntityId(house) : 0u;
        if (wdIsNetworkHost())
            simCitizenArrival::Issue(housing, culture);
        if (house != nullptr && reports != nullptr)
            reports->ReportArrival(culture, house);
    }
    else
    {
        if (reports != nullptr)
            reports->ReportNoHousing(culture);
        const simCultureManager* manager = simCultureManager::Get();
        if (manager != nullptr && manager->m_ShowDepartures)
        {
            char text[256];
            std::snprintf(text, sizeof text, "Le citoyen %s va dans une autre ville satisfaction :%f vs %f!!!  ",
                          info->name.c_str(), double(best), double(minimum));
            simGetCityHooks().m_ShowScreenMessage(text, 3000);
        }
    }
    delete candidate;
    return best;
}
