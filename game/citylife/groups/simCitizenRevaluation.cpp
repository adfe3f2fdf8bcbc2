// simCitizenRevaluation: the revaluation of a group of citizens.
#include "simCitizenRevaluation.h"

#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCity.h"
#include "simCultureInfo.h"
#include "simCultureManager.h"

namespace {

// Moves citizens between cultures once they have spent long enough in a job or without one. The
// group manager's pass enters through the static call, which forwards to the instance behind this
// pointer. For each citizen the elapsed time is held against its culture's limit, then the next
// culture is looked up, and only after the change are the workplace and home told to refresh.
simCitizenRevaluation* s_CitizenRevaluation = nullptr;

// The culture a citizen turns to: with a job (down), or without one (up); -1 for none.
int32_t NextCulture(int32_t culture, bool working, const entBase* home)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // A tie goes to the second culture, since only a strictly greater attractiveness picks the
    // first: 5 against 5 for a working LowLife gives Allam.
    auto better = [&](int32_t first, int32_t second) {
        return hooks.m_GetHomeAttractiveness(home, first) > hooks.m_GetHomeAttractiveness(home, second) ? first
                                                                                                        : second;
    };
    if (working)
        switch (culture)
        {
        case simCULTURE_SUITS:
        case simCULTURE_BOBOS:
            return simCULTURE_PREPPY;
        case simCULTURE_ALLAM:
            return simCULTURE_SUITS;
        case simCULTURE_LOWLIFE:
            return better(simCULTURE_FRINGE, simCULTURE_ALLAM);
        case simCULTURE_FRINGE:
            return simCULTURE_BOBOS;
        default:
            return -1;
        }
    // LowLife falls to the default here as Preppy does above, so each direction has one end where
    // the answer is -1.
    switch (culture)
    {
    case simCULTURE_SUITS:
        return simCULTURE_ALLAM;
    case simCULTURE_PREPPY:
        return better(simCULTURE_SUITS, simCULTURE_BOBOS);
    case simCULTURE_ALLAM:
    case simCULTURE_FRINGE:
        return simCULTURE_LOWLIFE;
    case simCULTURE_BOBOS:
        return simCULTURE_FRINGE;
    default:
        return -1;
    }
}

} // namespace

simCitizenRevaluation::simCitizenRevaluation()
{
    s_CitizenRevaluation = this;
}

simCitizenRevaluation::~simCitizenRevaluation()
{
    // Clears the pointer only while it still names this object, so destroying an earlier instance
    // does not unpublish a later one.
    if (s_CitizenRevaluation == this)
        s_CitizenRevaluation = nullptr;
}

simCitizenRevaluation* simCitizenRevaluation::Get()
{
    return s_CitizenRevaluation;
}

void simCitizenRevaluation::Revaluate(const qkVector<simCitoyen*>& citizens) const
{
    const simCity* city = simCity::Get();
    const simCultureManager* cultures = simCultureManager::Get();
    if (city == nullptr || cultures == nullptr)
        return;
    const float now = city->GetTimeInYears();
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (simCitoyen* citizen : citizens)
    {
        entBase* home = citizen != nullptr ? citizen->GetHome() : nullptr;
        if (home == nullptr)
            continue;
        const int32_t culture = citizen->GetCulture();
        const simCultureInfo* info = cultures->GetInfo(culture);
        if (info == nullptr)
            continue;
        // A worker's time is the time spent in its job, a jobless citizen's the time spent without one.
        const bool working = citizen->HasJob();
        const float elapsed = now - (working ? citizen->m_TimeCurrentJob : citizen->m_TimeCurrentJobless);
        // Reaching the limit exactly is enough: at year 12.5 with a start of 10.0 the elapsed 2.5
        // passes a limit of 2.5 and fails one of 3.
        if (elapsed < (working ? info->timeDownCulture : info->timeUpgradeCulture))
            continue;
        const int32_t target = NextCulture(culture, working, home);
        if (target < 0)
            continue;
        // A worker moves within its job component, or leaves a workplace without a job for the new culture.
        entBase* workplace = citizen->GetJob();
        // The workplace is read before this call because the change can take the citizen out of
        // its job; the building it left still needs its appearance refreshed.
        citizen->ChangeCulture(target);
        if (workplace != nullptr)
            hooks.m_RefreshAppearance(workplace);
        hooks.m_RecomputeHouseCulture(home);
    }
}

void simCitizenRevaluation::RevaluateGroup(const qkVector<simCitoyen*>& citizens)
{
    if (const simCitizenRevaluation* revaluation = Get())
        revaluation->Revaluate(citizens);
}
