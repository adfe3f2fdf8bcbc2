// simActivitySwitcher: moves the citizens of a group from one activity to the next once they spent long enough.
#include "simActivitySwitcher.h"

#include "simActivity.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCity.h"

namespace {

// The home's value for a culture (the six values the house stores).
float HomeValue(const entBase* home, int32_t culture)
{
    return simGetCitizenHooks().m_GetHomeAttractiveness(home, culture);
}

} // namespace

// Repeated switches lead every listed activity to 1, where the citizen stays: 3 goes to 4 or 2,
// then 4 runs through 5 to 1, and 2 runs through 0 to 1.
int32_t simActivitySwitcher::NextWorking(int32_t activity, const entBase* home)
{
    switch (activity)
    {
    case 0:
        return 1;
    case 2:
        return 0;
    // Equal values choose 2.
    case 3:
        // Fringe (4) against AllAm (2).
        return HomeValue(home, 4) > HomeValue(home, 2) ? 4 : 2;
    case 4:
        return 5;
    case 5:
        return 1;
    default:
        return STAY;
    }
}

// Here the chains end at 3: 1 goes to 0 or 5, then 0 runs through 2 to 3, and 5 runs through 4 to
// 3.
int32_t simActivitySwitcher::NextIdle(int32_t activity, const entBase* home)
{
    switch (activity)
    {
    case 0:
        return 2;
    case 1:
        // Suits (0) against Bobos (5).
        return HomeValue(home, 0) > HomeValue(home, 5) ? 0 : 5;
    // Equal values choose 5.
    case 2:
        return 3;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return STAY;
    }
}

void simActivitySwitcher::Process(const qkVector<simCitoyen*>& citizens) const
{
    const simCity* city = simCity::Get();
    Process(citizens, city != nullptr ? city->GetTimeInYears() : 0.0f);
}

void simActivitySwitcher::Process(const qkVector<simCitoyen*>& citizens, float nowInYears) const
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (simCitoyen* citizen : citizens)
    {
        entBase* home = citizen != nullptr ? citizen->GetHome() : nullptr;
        if (home == nullptr)
            continue;
        const simActivity& record = citizen->GetActivityRecord();
        const float spent = nowInYears - citizen->GetLastActivityChange();
        int32_t next = STAY;
        if (citizen->HasJob())
        {
            // A missing working duration counts as 0, so the citizen may switch as soon as the
            // time spent is not negative.
            const float working = record.m_WorkingDuration != nullptr ? *record.m_WorkingDuration : 0.0f;
            // Only the duration is truncated, not the time spent: a duration of 2.7 becomes 2, so
            // 2.0 years are enough and 1.9 are not.
            if (record.m_Index != 1 && spent >= static_cast<float>(simCity::ToInteger(working)))
                next = NextWorking(record.m_Index, home);
        }
        else if (record.m_Index != 3 && spent >= static_cast<float>(simCity::ToInteger(record.m_Duration)))
            next = NextIdle(record.m_Index, home);
        if (next == STAY)
            continue;
        // A citizen moves at most one step per call, even when the time spent would cover several
        // durations.
        citizen->SetActivity(next, nowInYears);
        // This runs after the switch and once per switched citizen, so a home where three
        // residents switch is recomputed three times.
        hooks.m_RecomputeHouseCulture(home);
    }
}
