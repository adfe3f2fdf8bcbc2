// simGroupManager: the revaluation groups of housings, workplaces and citizens, handed in turn to their passes.
#include "simGroupManager.h"

#include "qkStreamIO.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCityHooks.h"
#include "simCulture.h"
#include "simJobMoves.h"

#include <algorithm>

namespace {

// Shares out buildings and citizens over equal numbers of groups per family and hands one group at
// a time to a pass. CreateGroups has to run first, as adding members does nothing while there are
// no groups. Membership is recorded in two ways: a building's in a map held here, with the load it
// joined with, and a citizen's in the citizen itself. The cursors remember which group comes next,
// and they travel with the citizen memberships in the step state.
simGroupManager* s_GroupManager = nullptr;

} // namespace

simGroupManager::simGroupManager()
{
    s_GroupManager = this;
    // No groups exist yet at this point, so this only empties the map and zeroes the cursors.
    Reset();
}

simGroupManager::~simGroupManager()
{
    for (auto& family : m_Groups)
        for (simRevaluationGroup* group : family)
            delete group;
    if (s_GroupManager == this)
        s_GroupManager = nullptr;
}

simGroupManager* simGroupManager::Get()
{
    return s_GroupManager;
}

void simGroupManager::CreateGroups(uint32_t count)
{
    // Every family gets the same number of groups. GetGroupCount, AddBuilding and the cursor
    // checks in LoadStepState rely on that, as they look at the housing family alone.
    for (auto& family : m_Groups)
    {
        for (simRevaluationGroup* group : family)
            delete group;
        family.clear();
        for (uint32_t i = 0; i < count; ++i)
            family.push_back(new simRevaluationGroup());
    }
    // The entries hold indices into the groups just deleted, so they must go with them.
    m_Buildings.clear();
    for (uint32_t& cursor : m_Cursors)
        cursor = 0;
}

void simGroupManager::Reset()
{
    for (auto& family : m_Groups)
        for (simRevaluationGroup* group : family)
        {
            // Clear leaves the citizens' own pointers alone, so they are unlinked first; a citizen
            // still naming a group would be refused by AddCitizen.
            for (simCitoyen* citizen : group->citizens)
                citizen->m_Group = nullptr;
            group->Clear();
        }
    m_Buildings.clear();
    for (uint32_t& cursor : m_Cursors)
        cursor = 0;
}

const simRevaluationGroup* simGroupManager::GetGroup(Family family, uint32_t index) const
{
    return index < m_Groups[family].size() ? m_Groups[family][index] : nullptr;
}

uint32_t simGroupManager::LeastLoaded(Family family) const
{
    // Strict comparison keeps the lowest index on a tie: loads 5, 3, 3 give group 1. An empty
    // family also gives 0, which is no valid index, so callers check for groups beforehand.
    uint32_t best = 0;
    for (uint32_t i = 1; i < m_Groups[family].size(); ++i)
        if (m_Groups[family][i]->load < m_Groups[family][best]->load)
            best = i;
    return best;
}

bool simGroupManager::GetBuildingWeight(entBase* entity, Family& family, uint32_t& weight)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // Tested before the job component, so a class 11 building that also has jobs counts as a
    // housing.
    if (hooks.m_GetClassId(entity) == 11)
    {
        family = FAMILY_HOUSE;
        // A negative capacity is raised to 0 before the conversion; -1 would otherwise become a
        // load of 4294967295.
        weight = uint32_t(std::max(0, hooks.m_GetHouseCapacity(entity, simCULTURE_COUNT)));
        return true;
    }
    if (hooks.m_GetJobComponent(entity) != nullptr)
    {
        family = FAMILY_WORK;
        weight = uint32_t(std::max(0, simGetJobCount(entity)));
        return true;
    }
    return false;
}

void simGroupManager::AddBuilding(entBase* entity)
{
    if (entity == nullptr || m_Buildings.count(entity) != 0 || m_Groups[FAMILY_HOUSE].empty())
        return;
    Family family = FAMILY_HOUSE;
    uint32_t load = 0;
    if (!GetBuildingWeight(entity, family, load))
        return;
    const uint32_t index = LeastLoaded(family);
    m_Groups[family][index]->AddEntity(entity, load);
    // The load is stored rather than asked for again on removal, because capacity or job count may
    // have changed and the group must lose exactly what it gained.
    m_Buildings[entity] = {family, index, load};
}

void simGroupManager::RemoveBuilding(entBase* entity)
{
    auto at = m_Buildings.find(entity);
    if (at == m_Buildings.end())
        return;
    m_Groups[at->second.m_Family][at->second.m_Group]->RemoveEntity(entity, at->second.m_Load);
    m_Buildings.erase(at);
}

void simGroupManager::AddCitizen(simCitoyen* citizen)
{
    // A citizen that already names a group is left there, so repeated calls neither list it twice
    // nor count it twice.
    if (citizen == nullptr || citizen->m_Group != nullptr || m_Groups[FAMILY_CITIZEN].empty())
        return;
    m_Groups[FAMILY_CITIZEN][LeastLoaded(FAMILY_CITIZEN)]->AddCitizen(citizen);
}

void simGroupManager::RemoveCitizen(simCitoyen* citizen)
{
    if (citizen == nullptr || citizen->m_Group == nullptr)
        return;
    // A citizen its group does not list (a damaged record) still leaves it.
    if (!static_cast<simRevaluationGroup*>(citizen->m_Group)->RemoveCitizen(citizen))
        citizen->m_Group = nullptr;
}

int32_t simGroupManager::GetBuildingGroup(const entBase* entity) const
{
    auto at = m_Buildings.find(entity);
    return at != m_Buildings.end() ? int32_t(at->second.m_Group) : -1;
}

int32_t simGroupManager::GetCitizenGroup(const simCitoyen* citizen) const
{
    if (citizen == nullptr || citizen->m_Group == nullptr)
        return -1;
    const auto& family = m_Groups[FAMILY_CITIZEN];
    // Only pointers are compared, so a group that is not in this family gives -1 without being
    // dereferenced. The search is linear in the number of groups.
    auto at = std::find(family.begin(), family.end(), static_cast<simRevaluationGroup*>(citizen->m_Group));
    return at != family.end() ? int32_t(at - family.begin()) : -1;
}

void simGroupManager::Advance(Family family)
{
    // With 24 groups the cursor goes from 23 to 24 and wraps to 0, so each group comes up once in
    // 24 calls.
    if (++m_Cursors[family] >= m_Groups[family].size())
        m_Cursors[family] = 0;
}

void simGroupManager::ReviseNextHouseGroup()
{
    if (m_Groups[FAMILY_HOUSE].empty())
        return;
    // The cursor moves on even when no pass is set, so the rotation does not depend on SetPasses.
    if (m_HousePass != nullptr)
        m_HousePass(m_Groups[FAMILY_HOUSE][m_Cursors[FAMILY_HOUSE]]->buildings);
    Advance(FAMILY_HOUSE);
}

void simGroupManager::ReviseNextWorkGroup()
{
    if (m_Groups[FAMILY_WORK].empty())
        return;
    if (m_WorkPass != nullptr)
        m_WorkPass(m_Groups[FAMILY_WORK][m_Cursors[FAMILY_WORK]]->buildings);
    Advance(FAMILY_WORK);
}

void simGroupManager::ReviseNextCitizenGroup()
{
    if (m_Groups[FAMILY_CITIZEN].empty())
        return;
    if (m_CitizenPass != nullptr)
        m_CitizenPass(m_Groups[FAMILY_CITIZEN][m_Cursors[FAMILY_CITIZEN]]->citizens);
    Advance(FAMILY_CITIZEN);
}

void simGroupManager::RefreshJobReach()
{
    // The road network clears the work values of the six cultures, then every workplace group spreads its job
    // satisfaction for each culture along the roads (activity kind 3) without clearing them again.
    for (int32_t culture = 0; culture < simCULTURE_COUNT; ++culture)
        simGetCitizenHooks().m_ResetRoadValues(3, culture);
    for (const simRevaluationGroup* group : m_Groups[FAMILY_WORK])
        SpreadJobRoadValues(group->buildings);
}

void simGroupManager::SaveStepState(qkStreamIO& stream) const
{
    // These four words and the citizen count below form the 20 bytes that LoadStepState reads as
    // one head of five words; two citizens make a record of 28 bytes.
    const uint32_t head[4] = {STEP_STATE_VERSION, m_Cursors[0], m_Cursors[1], m_Cursors[2]};
    stream.Write(head, 4, 4);
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const uint32_t count = citizens != nullptr ? uint32_t(citizens->GetCitizenList().size()) : 0u;
    stream.Write(&count, 4, 1);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t group = GetCitizenGroup(citizens->GetCitizenList()[i]);
        stream.Write(&group, 4, 1);
    }
}

bool simGroupManager::LoadStepState(qkStreamIO& stream, uint32_t length)
{
    uint32_t head[5] = {};
    if (length < 20 || stream.Read(head, 4, 5) != 5 || head[0] != STEP_STATE_VERSION)
        return false;
    const simCitoyenManager* citizens = simCitoyenManager::Get();
    const uint32_t count = head[4];
    const uint32_t groups = GetGroupCount();
    // The count must match the current citizen list, because the record names no citizens and ties
    // each entry to one by position alone.
    if (citizens == nullptr || count != citizens->GetCitizenList().size() || uint64_t(length) != 20u + 4u * count)
        return false;
    // A cursor must name an existing group, 0 to 23 for 24 groups; without groups only 0 is
    // accepted.
    for (int i = 1; i <= 3; ++i)
        if (groups == 0 ? head[i] != 0 : head[i] >= groups)
            return false;
    // The memberships go into a temporary list and are checked in full before any group is
    // touched, which is what lets a failed load leave the state as it was.
    qkVector<int32_t> members(count, -1);
    if (count > 0 && stream.Read(members.data(), 4, count) != count)
        return false;
    for (int32_t member : members)
        if (member < -1 || member >= int32_t(groups))
            return false;
    // Only the citizen family is rebuilt; building groups, their loads and the map stay.
    for (simRevaluationGroup* group : m_Groups[FAMILY_CITIZEN])
    {
        for (simCitoyen* citizen : group->citizens)
            citizen->m_Group = nullptr;
        group->Clear();
    }
    for (uint32_t i = 0; i < count; ++i)
        if (members[i] >= 0)
        {
            // Added straight to the recorded group, bypassing the least-loaded choice. Each call
            // adds 1 to the load, so the loads are rebuilt without being stored.
            m_Groups[FAMILY_CITIZEN][uint32_t(members[i])]->AddCitizen(citizens->GetCitizenList()[i]);
        }
    for (int i = 0; i < 3; ++i)
        m_Cursors[i] = head[i + 1];
    return true;
}

void simGroupManager::JoinUngroupedCitizens()
{
    // Citizens that already have a group are passed over, so this can run after a partly filled
    // step state or more than once.
    if (const simCitoyenManager* citizens = simCitoyenManager::Get())
        for (simCitoyen* citizen : citizens->GetCitizenList())
            if (citizen->m_Group == nullptr)
                AddCitizen(citizen);
}
