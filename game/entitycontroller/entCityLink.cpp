// entCityLink: the entity controller's filling of the city entries the buildings call when they change.
#include "entCityLink.h"
#include "entHookLink.h"

#include "cSimParameters.h"
#include "entBase.h"
#include "entInterfaceHooks.h"
#include "entSimulationHooks.h"
#include "proPrototype.h"
#include "saySayneteController.h"
#include "simBuildingColor.h"
#include "simCitizenHooks.h"
#include "simCity.h"
#include "simCultureFormulas.h"
#include "simElectricityManager.h"
#include "simEventTable.h"
#include "simMapHooks.h"
#include "simPopulationFlag.h"
#include "simTransmitterJob.h"

#include <cmath>

namespace {

// The first word of the prototype's job record, its jobs for culture 0 (Suits): a training building with such jobs
// trains towards Suits (the first training list), the others towards Bobos.
uint32_t JobFlagWord(const proPrototype* prototype)
{
    const simTransmitterJob* job = prototype != nullptr ? prototype->m_TransmitterJob : nullptr;
    return job != nullptr && job->m_JobCulture[0] > 0 ? uint32_t(job->m_JobCulture[0]) : 0u;
}

// The town services count their users and producers again now.
void RecountTownServices()
{
    if (simElectricityManager* services = simElectricityManager::Get())
    {
        services->m_Dirty = true;
        services->Process();
    }
}

void SetPopulationChanged()
{
    simPopulationFlag::Raise();
}

// The city's formula with the house as the subject; the ties are drawn from the simulation's stream.
float PreferredCultureForNewBuilding(entBase* house)
{
    if (house == nullptr || simCity::Get() == nullptr)
        return -1.0f;
    simGetCitizenHooks().m_SetAsCurrentSubject(house);
    return GetPreferedCultureForNewBuilding_RandomBetweenMax();
}

// A new fire: the street scenes look at their buildings again and the alarm colours are drawn again when shown.
void OnFireStarted(entBase* entity)
{
    if (entity == nullptr)
        return;
    if (saySayneteController* saynetes = saySayneteController::Get())
        saynetes->InvalidateVisibility();
    simBuildingColor::RefreshIfActive();
}

} // namespace

float entCityLink::ComputeReachLeft(float range, float length)
{
    const cSimParameters* parameters = cSimParameters::Get();
    if (parameters == nullptr || !(parameters->m_TMaxTrafic > 0.0f) || !std::isfinite(parameters->m_CoefTrafic))
        return range;
    return range - length * parameters->m_CoefTrafic / parameters->m_TMaxTrafic;
}

void entCityLink::Fill()
{
    Link(true);
}

void entCityLink::Empty()
{
    Link(false);
}

void entCityLink::Link(bool fill)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    entLinkHook(sim.m_ComputeReachLeft, &entCityLink::ComputeReachLeft, fill);
    entLinkHook(sim.m_GetJobFlagWord, JobFlagWord, fill);
    entLinkHook(sim.m_RecountTownServices, RecountTownServices, fill);
    entLinkHook(sim.m_SetPopulationChanged, SetPopulationChanged, fill);
    entLinkHook(sim.m_GetPreferredCultureForNewBuilding, PreferredCultureForNewBuilding, fill);
    entLinkHook(entGetInterfaceHooks().m_OnFireStarted, OnFireStarted, fill);
}
