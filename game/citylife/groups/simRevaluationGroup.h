// simRevaluationGroup: one revaluation group: its members and their summed weight.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class simCitoyen;

// One bucket of the slow revaluation work: its buildings and citizens in the order they joined, and its load, the
// sum of its members' weights. A citizen weighs 1 and names its group itself; a building's weight (a housing's
// capacity, a workplace's jobs) is given when it joins and leaves with it, and the group manager keeps which
// group holds it. The members are not owned.
class simRevaluationGroup
{
public:
    simRevaluationGroup() = default;
    virtual ~simRevaluationGroup() = default;
    simRevaluationGroup(const simRevaluationGroup&) = delete;
    simRevaluationGroup& operator=(const simRevaluationGroup&) = delete;

    // Appends the building and adds its weight to the load.
    void AddEntity(entBase* entity, uint32_t weight);
    // Removes the first place of the building (the members behind it move down, order kept) and takes its weight
    // off the load (never below 0); false, with nothing changed, when the group does not hold it.
    bool RemoveEntity(entBase* entity, uint32_t weight);
    // Appends the citizen, adds 1 to the load and makes the citizen name this group.
    void AddCitizen(simCitoyen* citizen);
    // Removes the first place of the citizen, clears its group and takes 1 off the load; false, with nothing
    // changed, when the group does not hold it.
    bool RemoveCitizen(simCitoyen* citizen);
    // Load 0 and no member; the members' own group fields are left as they are.
    void Clear();

    uint32_t load = 0;
    qkVector<entBase*> buildings;
    qkVector<simCitoyen*> citizens;
};
