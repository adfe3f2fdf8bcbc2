// simComputeFunctions: the named simulation functions the scheduler runs, and the small ones among them.
#include "simComputeFunctions.h"

#include "cSimParameters.h"
#include "genScriptFunction.h"
#include "qkVString.h"
#include "qscRuntime.h"
#include "simAttractivity.h"
#include "simBuildingColor.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simCultureManager.h"
#include "simFunction.h"
#include "simGangLordModule.h"
#include "simGroupManager.h"
#include "simLayerUpdate.h"
#include "simMapManagerModule.h"
#include "simMediaBuildingModule.h"
#include "simMediaReportRequest.h"
#include "simPlayer.h"
#include "simPlayerManager.h"
#include "simTouristModule.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace {

// Index of the town hall function in the script runtime's table, or -1 while it has not been
// found.
int32_t s_TownHallFunction = -1;

// The names that SimFunctions.ini may list and whose runs change nothing.
void NoCompute() {}

bool HasMediaBuilding()
{
    // No media module counts as no media building.
    const simMediaBuildingModule* media = simMediaBuildingModule::Get();
    return media != nullptr && media->CountFilledSlots() != 0;
}

simPlayer* PlayerOne()
{
    const simPlayerManager* players = simPlayerManager::Get();
    return players != nullptr ? players->GetPlayer(1) : nullptr;
}

// The method is a template argument, so each pass becomes a plain function without parameters that
// can be bound by name. A run without a citizen manager does nothing.
template <void (simCitoyenManager::*Pass)()> void CitizenPass()
{
    if (simCitoyenManager* citizens = simCitoyenManager::Get())
        (citizens->*Pass)();
}

template <void (simGroupManager::*Revise)()> void GroupPass()
{
    if (simGroupManager* groups = simGroupManager::Get())
        (groups->*Revise)();
}

template <int32_t Id> void Layer()
{
    // Scheduled runs pass false for every layer, while RefreshAllLayers passes true for layers 0,
    // 5 and 4.
    ComputeLayer(Id, false);
}

} // namespace

// Computes the six culture layers, 7 to 12, then the population and worker layers and the standing
// update. It serves both as a scheduled function and as the last step of RefreshAllLayers.
void ComputeCulturesAttraction()
{
    for (int32_t layer = 7; layer <= 12; ++layer)
        ComputeLayer_Culture(layer);
    ComputeLayer_Population();
    ComputeLayer_Worker();
    UpdateStandingUpdate();
}

// Computes the layers at once instead of waiting for their scheduled turns. The numbers are those
// bound by name at the end: 1 safety, 3 education, 2 novelty, 0 land, 5 health, 4 luxury, 6
// procurement, 16 fire protection.
void RefreshAllLayers()
{
    for (int32_t layer : {1, 3, 2})
        ComputeLayer(layer, false);
    for (int32_t layer : {0, 5, 4})
        ComputeLayer(layer, true);
    ComputeLayer(6, false);
    // The same condition as in ComputeCalmingCulture, so layer 15 is left alone in both places
    // while no media slot is filled.
    if (HasMediaBuilding())
        ComputeLayer(15, false);
    ComputeLayer(16, false);
    ComputeCulturesAttraction();
}

// Recomputes the layers after a load without losing loaded values that the computation would
// replace. The houses' attractiveness is set aside first, then the layers are computed, the loaded
// cells go over them, and the attractiveness is put back last.
void RefreshAllLayersAfterLoad()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    std::vector<std::pair<entBase*, std::array<float, simCULTURE_COUNT>>> kept;
    if (houses != nullptr)
    {
        kept.reserve(houses->size());
        for (entBase* house : *houses)
        {
            std::array<float, simCULTURE_COUNT> values{};
            // One value per culture is kept for each house. The house pointers are used again
            // after the refresh, so nothing in between may destroy a house.
            for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
                values[size_t(c)] = hooks.m_GetHomeAttractiveness(house, c);
            kept.emplace_back(house, values);
        }
    }
    // Must come before RestoreLoadedCells; the other way round, the computation would write over
    // the cells just restored.
    RefreshAllLayers();
    // The layers as the running city last computed them, from the workers of that time.
    if (simMapManagerModule* maps = simMapManagerModule::Get())
        maps->RestoreLoadedCells();
    // Last, so that these values stand whatever the steps above did to the houses.
    for (const auto& [house, values] : kept)
        for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
            hooks.m_SetHouseAttraction(house, c, values[size_t(c)]);
}

void ComputeCalmingCulture()
{
    // Without a filled media slot the layer is not computed, so its cells keep what they held.
    if (HasMediaBuilding())
        ComputeLayer(15, false);
}

// Works out each culture's mean satisfaction and, from it, the cap on its population. Both are
// stored in the city, so without a city or the parameters nothing changes.
void ComputeNoSatisfaction()
{
    simCity* city = simCity::Get();
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const cSimParameters* p = cSimParameters::Get();
    if (city == nullptr || p == nullptr)
        return;
    uint32_t count[simCULTURE_COUNT] = {};
    float sum[simCULTURE_COUNT] = {};
    if (citizens != nullptr)
    {
        const qkVector<simCitoyen*> list = citizens->GetCitizenList();
        for (const simCitoyen* citizen : list)
        {
            const int32_t c = citizen->GetCulture();
            // A culture outside the range would index past count and sum, so such a citizen is
            // left out of every mean.
            if (c < 0 || c >= simCULTURE_COUNT)
                continue;
            ++count[c];
            sum[c] += citizen->GetSatisfaction();
        }
    }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // A culture with no citizens gets 100, which also avoids dividing by zero.
        const float mean = count[c] > 0 ? sum[c] / float(count[c]) : 100.0f;
        city->m_CultureSatisfaction[c] = mean;
        const int32_t maximum = cSimParameters::PopMax(c);
        // There are three bands, with the lower threshold tested first. For a maximum of 500 and a
        // percentage of 50, a mean below m_ThresholdCatastrophe gives 250, one from there up to
        // below m_ThresholdCatastropheWeak gives 500, and any higher mean keeps 100000. A mean
        // exactly on a threshold belongs to the band above it.
        uint32_t cap = 100000;
        if (mean < p->m_ThresholdCatastrophe)
        {
            // In double, so that a whole product (500 x 50 % = 250) is not cut to one less.
            const double share = double(maximum) * double(p->m_PopMaxPourcent) * 0.01;
            // A negative share becomes 0, because converting a negative double to an unsigned
            // integer is undefined. The weaker band guards its maximum in the same way, where the
            // cast would wrap to a huge cap.
            cap = share > 0.0 ? uint32_t(std::trunc(share)) : 0u;
        }
        else if (mean < p->m_ThresholdCatastropheWeak)
            cap = maximum > 0 ? uint32_t(maximum) : 0u;
        city->m_CultureCap[c] = cap;
    }
}

void ComputeHistoric()
{
    // The player's sample does not depend on the city, so it is taken even when the city is
    // missing and the culture series are skipped.
    if (simPlayer* player = PlayerOne())
        player->SampleHistory();
    simCity* city = simCity::Get();
    if (city == nullptr)
        return;
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // The first argument selects the series: 0 employed, 1 entertained, 2 citizens, 3 mean
        // satisfaction. Each run pushes one value to all four for every culture, so they stay the
        // same length as far as this function fills them.
        city->GetCultureSeries(0, c).Push(float(simCountEmployedOfCulture(c)));
        city->GetCultureSeries(1, c).Push(float(simCountEntertainedOfCulture(c)));
        city->GetCultureSeries(2, c).Push(float(simCountCitizensOfCulture(c)));
        city->GetCultureSeries(3, c).Push(simGetMeanSatisfaction(c));
    }
}

void ComputeHistoricYear()
{
    if (simPlayer* player = PlayerOne())
        player->ResetRunningTotals();
}

// Calls the script function of that name. The search by name happens on the first run only, and
// later runs use the stored index.
void ComputeTownHall()
{
    qscRuntime* runtime = qscGetRuntime();
    if (s_TownHallFunction < 0)
    {
        if (runtime == nullptr)
            return;
        const int32_t index = runtime->m_Functions.FindFunctionByTypeNames("Compute_TownHall", qkVString());
        // A failed search stores nothing, so the next run searches again; a script loaded later is
        // still found.
        if (index < 0)
            return;
        s_TownHallFunction = index;
    }
    genScriptFunction("Compute_TownHall", 0, s_TownHallFunction).CallF32();
}

// An index is good only for the function table it was found in. Call this when the scripts are
// replaced, or ComputeTownHall would call whatever then stands at the old index.
void simForgetTownHallScript()
{
    s_TownHallFunction = -1;
}

// Ties the names to their code. The name is what the scheduler's settings refer to, so renaming
// one here cuts it off from them.
void simBindComputeFunctions()
{
    simFunction::Bind("Compute_Safety", Layer<1>);
    simFunction::Bind("Compute_Education", Layer<3>);
    simFunction::Bind("Compute_Novelty", Layer<2>);
    simFunction::Bind("Compute_Luxury", Layer<4>);
    simFunction::Bind("Compute_Procurement", Layer<6>);
    simFunction::Bind("Compute_Land", Layer<0>);
    simFunction::Bind("Compute_Health", Layer<5>);
    simFunction::Bind("Compute_CulturesAttraction", ComputeCulturesAttraction);
    simFunction::Bind("Compute_AllSatisfactions", CitizenPass<&simCitoyenManager::UpdateAllSatisfactions>);
    // The name stays bound to a function that does nothing, so a listed entry still has something
    // to run.
    simFunction::Bind("Compute_FindJobs", NoCompute);
    simFunction::Bind("Compute_Trafic", CitizenPass<&simCitoyenManager::RefreshAllJobTraffic>);
    simFunction::Bind("Compute_Activities", NoCompute);
    simFunction::Bind("Compute_AllJoblessFindAJob", CitizenPass<&simCitoyenManager::AllJoblessFindAJob>);
    simFunction::Bind("Compute_RevaluationIndustry", GroupPass<&simGroupManager::ReviseNextWorkGroup>);
    simFunction::Bind("Compute_RevaluationHouse", GroupPass<&simGroupManager::ReviseNextHouseGroup>);
    simFunction::Bind("Compute_TurnSim", NoCompute);
    simFunction::Bind("Compute_HomelessFindResidence", CitizenPass<&simCitoyenManager::AllHomelessFindAHome>);
    simFunction::Bind("Compute_ChangeCulture", NoCompute);
    simFunction::Bind("Compute_Demography", NoCompute);
    simFunction::Bind("Compute_RevaluationCitoyen", GroupPass<&simGroupManager::ReviseNextCitizenGroup>);
    simFunction::Bind("Compute_Historic", ComputeHistoric);
    simFunction::Bind("Compute_HistoricYear", ComputeHistoricYear);
    // The lambdas look their module up at each run, not when bound. Binding may therefore come
    // before the modules exist, and a run while one is absent does nothing.
    simFunction::Bind("Compute_CultureIncoloreWorker", [] {
        if (simCultureManager* cultures = simCultureManager::Get())
            cultures->ChooseWorkerStreamCulture();
    });
    simFunction::Bind("Compute_CultureIncoloreHouse", [] {
        if (simCultureManager* cultures = simCultureManager::Get())
            cultures->ChooseHouseStreamCulture();
    });
    simFunction::Bind("Compute_TownHall", ComputeTownHall);
    // The hook is also read at each run, so the function installed at that moment is the one
    // called.
    simFunction::Bind("Compute_DistrictCulture", [] { simGetCityHooks().m_UpdateDistrictCulture(); });
    simFunction::Bind("Compute_CulturalPeace", ComputeCulturalPeace);
    // Bound through its own function rather than Layer<15> because of the media building test;
    // layer 16 on the next line is computed without a condition.
    simFunction::Bind("Compute_CalmingCulture", ComputeCalmingCulture);
    simFunction::Bind("Compute_FireProtect", Layer<16>);
    simFunction::Bind("DispatchSocialPeaceMalus", [] {
        if (simCity* city = simCity::Get())
            city->DispatchSocialPeaceMalus();
    });
    simFunction::Bind("CulturalUpgradeByTraining", CulturalUpgradeByTraining);
    simFunction::Bind("Compute_NoSatisfaction", ComputeNoSatisfaction);
    simFunction::Bind("Compute_Alarm", simBuildingColor::RefreshIfActive);
    simFunction::Bind("Compute_MediaBuildingsCreation", [] {
        if (simMediaBuildingModule* media = simMediaBuildingModule::Get())
            media->UpdateMediaBuildings();
    });
    simFunction::Bind("Compute_GangLordCreation", [] {
        if (simGangLordModule* gangLords = simGangLordModule::Get())
            gangLords->TryCreateGangLord();
    });
    simFunction::Bind("Compute_GangLordAction", [] {
        if (simGangLordModule* gangLords = simGangLordModule::Get())
            gangLords->TryAttack();
    });
    simFunction::Bind("Compute_MediaReport", [] {
        if (simMediaReportRequest* requests = simMediaReportRequest::Get())
            requests->Process();
    });
    simFunction::Bind("Compute_TouristRepartition", [] {
        if (simTouristModule* tourists = simTouristModule::Get())
            tourists->ComputeTouristRepartition();
    });
    // "Compute_StartFirePropagation" is bound by the fires.
}
