// simActivitySwitcher: moves the citizens of a group from one activity to the next once they spent long enough.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class simCitoyen;

// The city makes one switcher when it is made; the culture manager hands it one citizen group at a time. A
// citizen with a home changes activity once the years spent in the current one reach the activity's duration
// (its working duration when the citizen has a job), truncated to whole years; the next activity comes from
// the working or the idle table, two entries of which ask the home's values for two cultures. A working
// citizen in activity 1 and a jobless one in activity 3 stay there until their job changes.
class simActivitySwitcher
{
public:
    // "Not switched" in the tables.
    static constexpr int32_t STAY = -1;

    simActivitySwitcher() = default;
    virtual ~simActivitySwitcher() = default;
    simActivitySwitcher(const simActivitySwitcher&) = delete;
    simActivitySwitcher& operator=(const simActivitySwitcher&) = delete;

    // The switch test on every citizen of the list, in order; the time is the city's, in years.
    void Process(const qkVector<simCitoyen*>& citizens) const;
    void Process(const qkVector<simCitoyen*>& citizens, float nowInYears) const;

    // The next activity after the current one (STAY when the citizen stays), with and without a job; the home
    // gives its values for the cultures the tables compare.
    static int32_t NextWorking(int32_t activity, const entBase* home);
    static int32_t NextIdle(int32_t activity, const entBase* home);
};
