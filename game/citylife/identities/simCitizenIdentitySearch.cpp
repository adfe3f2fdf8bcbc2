// simCitizenIdentityManager's searches between citizens and the pedestrians of the street traffic.
#include "qkProbase.h"
#include "qkRandom.h"
#include "simCitizenHooks.h"
#include "simCitizenIdentity.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCitoyenSelection.h"
#include "simCulture.h"
#include "simTrafficGfxBank.h"
#include "simTrafficHooks.h"
#include "simTrafficManager.h"
#include "simTrafficRoadSegment.h"

#include <cmath>

namespace {
// Ties the profiler's stop to the end of the block, so methods with several early returns close
// their sample on each of them.
struct Scope
{
    explicit Scope(const char* label) { qkProbase::StartSample(label); }
    ~Scope() { qkProbase::StopSample(); }
};

struct Candidate
{
    simCitoyen* m_Citizen = nullptr;
    // The position may be read only when this flag is set. Candidates found through a path or as
    // customers have no known place on the pavement.
    bool m_HasPosition = false;
    float m_Position = 0.0f;
};

// The traffic record of the road segment a building's door opens on.
simTrafficRoadSegment* DoorSegment(const entBase* building)
{
    float x = 0.0f;
    float y = 0.0f;
    srdMeshSegment* segment = nullptr;
    simTrafficHooks& traffic = simGetTrafficHooks();
    // The tests must keep this order, because m_GetDoor fills the segment that is then compared
    // with null. A missing piece gives null, which never matches in the searches below that
    // compare it with a holder, since they return early when that holder is null.
    if (building == nullptr || !simGetCitizenHooks().m_GetDoor(building, x, y, segment) || segment == nullptr ||
        !traffic.m_GetSegmentTraffic)
        return nullptr;
    return traffic.m_GetSegmentTraffic(segment);
}

simTrafficRoadSegment* TrafficOf(srdMeshSegment* segment)
{
    simTrafficHooks& traffic = simGetTrafficHooks();
    return segment != nullptr && traffic.m_GetSegmentTraffic ? traffic.m_GetSegmentTraffic(segment) : nullptr;
}

// Splits the candidates by whether their door is still ahead of the pedestrian at t. With t = 10
// and direction -1, a door at 4 gives (4 - 10) * -1 = 6 and goes to first, while a door at 15
// gives -5 and goes to second. A door exactly at t counts as ahead.
void Sort(qkVector<Candidate>& first, qkVector<Candidate>& second, simCitoyen* citizen, float p, float t,
          int32_t direction)
{
    ((p - t) * float(direction) >= 0.0f ? first : second).push_back(Candidate{citizen, true, p});
}
} // namespace

// Collects citizens of the pedestrian's culture who have a reason to be on its road segment and
// draws one at random. The second list is used only when the first is empty. Null means that no
// segment holds the pedestrian, that it has no placement, or that nobody fits.
simCitoyen* simCitizenIdentityManager::FindMatchingCitizenFromID(int32_t pedestrianId, P3f* position)
{
    Scope scope("simCitizenIdentityManager::FindMatchingCitizenFromID");
    const int32_t culture = PedestrianCulture(pedestrianId);
    simTrafficManager* traffic = simTrafficManager::Get();
    simTrafficRoadSegment* holder =
        traffic != nullptr ? traffic->FindPedestrianHolder(TrafficObjectId(pedestrianId)) : nullptr;
    if (holder == nullptr)
        return nullptr;
    simCitizenHooks& hooks = simGetCitizenHooks();
    qkVector<Candidate> first;
    qkVector<Candidate> second;
    int32_t side = -1;
    // Ids with the top bit set are not matched by door and side. A citizen qualifies when its job
    // path runs over the holder segment. Such ids are negative as int32_t, which is why callers
    // test for -1 and not for values below zero.
    if ((uint32_t(pedestrianId) & 0x80000000u) != 0)
    {
        if (m_Owner != nullptr)
            for (simCitoyen* citizen : m_Owner->GetCitizenList())
            {
                if (citizen == nullptr || citizen->GetCulture() != culture)
                    continue;
                for (srdMeshSegment* segment : citizen->GetPath(simSLOT_JOB))
                    if (TrafficOf(segment) == holder)
                    {
                        first.push_back(Candidate{citizen, false, 0.0f});
                        // One hit is enough; without the break a path that uses the segment twice
                        // would enter its citizen twice.
                        break;
                    }
            }
    }
    else
    {
        float t = 0.0f;
        int32_t direction = 1;
        side = holder->GetPedestrianPlacement(TrafficObjectId(pedestrianId), t, direction);
        if (side < 0)
            return nullptr;
        // The side must match before p is used, because DoorDistance measures from opposite ends
        // of the segment on the two sides. Only on the same side can p be compared with t.
        auto onSide = [&](const entBase* building, float& p) {
            return DoorSegment(building) == holder && simCitoyenSelection::DoorDistance(building, p) == side;
        };
        if (const qkVector<entBase*>* housings = hooks.m_GetHousings())
            for (entBase* house : *housings)
            {
                float p = 0.0f;
                if (!onSide(house, p))
                    continue;
                if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
                    for (simCitoyen* resident : *residents)
                        if (resident != nullptr && resident->GetCulture() == culture)
                            Sort(first, second, resident, p, t, direction);
            }
        // A citizen who lives and works on this side of the segment can be entered once here and
        // once as a resident, which raises its chance in the draw.
        if (const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces())
            for (entBase* building : *workplaces)
            {
                float p = 0.0f;
                if (!onSide(building, p))
                    continue;
                // Customers are asked for by culture, so the range is checked first. They go
                // straight into the preferred list, without a position, wherever the building's
                // door lies relative to the pedestrian.
                if (culture >= 0 && culture < 6)
                    if (const simActivityComponent* activity = hooks.m_GetActivityComponent(building))
                        for (simCitoyen* user : activity->GetCustomers(culture))
                            first.push_back(Candidate{user, false, 0.0f});
                const simJobComponent* job = hooks.m_GetJobComponent(building);
                if (job != nullptr && job->GetWorkersOfCultureCount(culture) > 0)
                    for (simCitoyen* worker : job->GetWorkers())
                        if (worker != nullptr && worker->GetCulture() == culture)
                            Sort(first, second, worker, p, t, direction);
            }
    }
    const qkVector<Candidate>& chosen = !first.empty() ? first : second;
    if (chosen.empty())
        return nullptr;
    // The cast to unsigned keeps the index in range even for a negative draw, and the test above
    // rules out a division by zero.
    const Candidate& c = chosen[size_t(uint32_t(m_Random->Next())) % chosen.size()];
    // The caller's position is written only for a resident or worker matched by door. In the other
    // cases it keeps its old value, so the caller must set it beforehand.
    if (position != nullptr && c.m_HasPosition && side >= 0)
    {
        const simTrafficPavement& pavement = holder->GetPavement(side);
        *position = pavement.ToWorld(c.m_Position, pavement.GetWidth());
    }
    return c.m_Citizen;
}

// Looks for a figure in three steps: a pedestrian already walking on the first segment of the
// citizen's trip, then one at a building's door, then, if allowRandom is set, a figure of the
// right culture. Returns -1 when the steps allowed find nothing.
int32_t simCitizenIdentityManager::SelectSomeoneAsACitoyen(simCitoyen* citizen, int32_t meshIndex, bool allowRandom)
{
    Scope scope("simCitizenIdentityManager::SelectSomeoneAsACitoyen");
    simTrafficGfxBank* bank = simTrafficGfxBank::Get();
    if (citizen == nullptr || bank == nullptr)
        return -1;
    simCitizenHooks& hooks = simGetCitizenHooks();
    const int32_t phase = simCitoyenSelection::WhatIsHeDoing(citizen, nullptr);
    const bool walking = phase == 1 || phase == 3;
    const bool homeward = phase == 3 || phase == 4;
    const int32_t culture = citizen->GetCulture();
    TrafficObjectId found = TRAFFIC_NONE;
    const simPath& path = citizen->GetPath(simSLOT_JOB);
    if (walking && !path.empty() && citizen->HasJob())
    {
        // The trip's starting point: the workplace on the way home, otherwise the home. The path
        // is stored from home to work, so the matching segment is its last or its first one.
        entBase* door = homeward ? citizen->GetJob() : citizen->GetHome();
        float d = 0.0f;
        const int32_t side = simCitoyenSelection::DoorDistance(door, d);
        // Without a usable door there is no side to search. This exit comes before the random
        // choice, so allowRandom has no effect on it.
        if (side < 0)
            return -1;
        srdMeshSegment* segment = homeward ? path.back() : path.front();
        int32_t direction = 1;
        simSegmentEnds own;
        if (hooks.m_GetSegmentEnds(segment, 0, own))
        {
            if (path.size() == 1)
            {
                float jx = 0.0f;
                float jy = 0.0f;
                float hx = 0.0f;
                float hy = 0.0f;
                hooks.m_GetGroundPosition(citizen->GetJob(), jx, jy);
                hooks.m_GetGroundPosition(citizen->GetHome(), hx, hy);
                const bool jobFarther =
                    std::hypot(jx - own.m_AX, jy - own.m_AY) > std::hypot(hx - own.m_AX, hy - own.m_AY);
                direction = homeward ? (jobFarther ? 1 : 2) : (jobFarther ? 2 : 1);
            }
            else
            {
                simSegmentEnds ends;
                srdMeshSegment* neighbour = homeward ? path[path.size() - 2] : path[1];
                const bool touches =
                    hooks.m_GetSegmentEnds(neighbour, 0, ends) && (own.m_IdA == ends.m_IdA || own.m_IdA == ends.m_IdB);
                direction = touches ? 2 : 1;
            }
        }
        if (simTrafficRoadSegment* traffic = TrafficOf(segment))
            found = traffic->PickWalkingPedestrian(*bank, culture, direction, d, side);
        if (found != TRAFFIC_NONE)
            return int32_t(found);
    }
    // A strict request ends here for a walker without a matching pedestrian and for phase 0. Only
    // phases 2 and 4 go on to search at a door.
    if (!allowRandom && (walking || phase == 0))
        return -1;
    entBase* building = (phase == 0 || phase == 2) && citizen->HasJob() ? citizen->GetJob() : citizen->GetHome();
    if (simTrafficRoadSegment* traffic = DoorSegment(building))
        found = traffic->SelectSomeoneAsACitoyen(*bank, building, culture, meshIndex);
    if (allowRandom && found == TRAFFIC_NONE)
    {
        // One draw decides both questions. An even r, such as 6, lets the bank choose; r = 5 asks
        // for a model with true, because 5 >> 1 is 2, and r = 7 asks with false, because 7 >> 1 is
        // 3.
        const uint32_t r = uint32_t(m_Random->Next());
        found =
            r % 2 == 0 ? bank->ChoosePedestrianModel(culture) : bank->PedestrianIdForModel(culture, (r >> 1) % 2 == 0);
    }
    return found == TRAFFIC_NONE ? -1 : int32_t(found);
}

// Updates m_GoalReached only when the home's or the workplace's door lies on the pedestrian's own
// segment and side. On every early return the flag keeps its former value.
void simCitizenIdentityManager::FindGoalForPedestrian(simCitizenIdentity& identity)
{
    Scope scope("simCitizenIdentityManager::FindGoalForPedestrian");
    simTrafficManager* traffic = simTrafficManager::Get();
    simCitoyen* citizen = identity.m_Citizen;
    if (traffic == nullptr || citizen == nullptr || identity.m_PedestrianId == -1)
        return;
    const TrafficObjectId id = TrafficObjectId(identity.m_PedestrianId);
    simTrafficRoadSegment* holder = traffic->FindPedestrianHolder(id);
    if (holder == nullptr)
        return;
    float t = 0.0f;
    int32_t direction = 1;
    const int32_t side = holder->GetPedestrianPlacement(id, t, direction);
    if (side < 0)
        return;
    float x = 0.0f;
    // DoorDistance writes straight into the identity, so m_HomeDoor can change even when the side
    // then fails to match. The home is tried first and wins if both doors are on this side.
    if (DoorSegment(citizen->GetHome()) == holder &&
        simCitoyenSelection::DoorDistance(citizen->GetHome(), identity.m_HomeDoor) == side)
        x = identity.m_HomeDoor;
    else if (citizen->HasJob() && DoorSegment(citizen->GetJob()) == holder &&
             simCitoyenSelection::DoorDistance(citizen->GetJob(), identity.m_JobDoor) == side)
        x = identity.m_JobDoor;
    else
        return;
    // The goal is reached once the door is level with the pedestrian or behind it: x = 12, t = 15
    // and direction 1 give -3, hence 1.
    identity.m_GoalReached = (x - t) * float(direction) <= 0.0f ? 1 : 0;
}

// The identity is changed only once a figure has been found, so a false result leaves it as it
// was. Modes 1 and 2 ask the bank for a model directly; other modes go through the full search
// with the random choice allowed.
bool simCitizenIdentityManager::FillIdentityForCitizen(simCitizenIdentity& identity, simCitoyen* citizen, int32_t mode)
{
    if (citizen == nullptr)
        return false;
    int32_t id = -1;
    if (mode == 1 || mode == 2)
    {
        simTrafficGfxBank* bank = simTrafficGfxBank::Get();
        const TrafficObjectId figure =
            bank != nullptr ? bank->PedestrianIdForModel(citizen->GetCulture(), mode == 1) : TRAFFIC_NONE;
        id = figure == TRAFFIC_NONE ? -1 : int32_t(figure);
    }
    else
        id = SelectSomeoneAsACitoyen(citizen, -1, true);
    if (id == -1)
        return false;
    // Both fields are set before BuildIdentity, which receives nothing but the identity.
    identity.m_PedestrianId = id;
    identity.m_Citizen = citizen;
    BuildIdentity(identity);
    return true;
}
