// simRevaluationGroup: adding and removing the members of one revaluation group.
#include "simRevaluationGroup.h"

#include "simCitoyen.h"

#include <algorithm>

// Keeps a group's member lists and its load in step, so that the load can be compared between
// groups without summing the members.
void simRevaluationGroup::AddEntity(entBase* entity, uint32_t weight)
{
    buildings.push_back(entity);
    load += weight;
}

bool simRevaluationGroup::RemoveEntity(entBase* entity, uint32_t weight)
{
    auto at = std::find(buildings.begin(), buildings.end(), entity);
    if (at == buildings.end())
        return false;
    buildings.erase(at);
    // Capped at the present load: taking 5 from 3 gives 0 instead of wrapping round.
    load -= std::min(load, weight);
    return true;
}

void simRevaluationGroup::AddCitizen(simCitoyen* citizen)
{
    citizens.push_back(citizen);
    ++load;
    citizen->m_Group = this;
}

bool simRevaluationGroup::RemoveCitizen(simCitoyen* citizen)
{
    auto at = std::find(citizens.begin(), citizens.end(), citizen);
    if (at == citizens.end())
        return false;
    citizens.erase(at);
    citizen->m_Group = nullptr;
    if (load > 0)
        --load;
    return true;
}

void simRevaluationGroup::Clear()
{
    // Citizens keep pointing here afterwards, so a caller that wants them free to join again must
    // clear their pointers before the list is emptied.
    load = 0;
    buildings.clear();
    citizens.clear();
}
