// simCitizenTestSupport: a small town for the citizen tests: buildings and road segments behind the citizen hooks.
#pragma once

#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simTransmitterActivity.h"
#include "simTransmitterJob.h"
#include "vhKeptHooks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

// One building of the town: a house, a workplace or an activity place, with what the entity side would keep.
struct simFakeBuilding
{
    // Zero until Add numbers the building; m_FindEntityById searches the town for this value.
    uint32_t m_Id = 0;
    uint32_t m_ClassId = 3;
    // The component below is built on a raw pointer to this data. Members are destroyed in reverse
    // order, so keeping the data declared before its component means the component goes first; the
    // activity pair follows the same rule.
    std::unique_ptr<simTransmitterJob> m_JobData;
    std::unique_ptr<simJobComponent> m_Job;
    std::unique_ptr<simTransmitterActivity> m_ActivityData;
    std::unique_ptr<simActivityComponent> m_Activity;
    qkVector<simCitoyen*> m_Residents;
    // Only AddHouse sets this; a workplace or an activity place keeps -1.
    int32_t m_HouseCulture = -1;
    bool m_Accepts = true;
    bool m_Listed = true;
    bool m_RoadAccess = true;
    // Indexed by culture, 0 to 5; the hook that reads it checks no range.
    float m_Attraction[6] = {};
    // The housing search: room for any culture, the capacity by culture (6: the whole), the owner, whether the
    // house takes a candidate, and the ground position.
    bool m_Room = true;
    int32_t m_Capacity[7] = {};
    int32_t m_Owner = 0;
    bool m_Good = true;
    float m_X = 0.0f;
    float m_Y = 0.0f;
    // Passes the building's own address off as an entity. No entBase exists behind it, so a hook
    // that receives such a pointer has to turn it back with Of before reading anything.
    entBase* Entity() { return reinterpret_cast<entBase*>(this); }
};

// The town: its buildings and segments, the traffic per segment and culture, the traces shown and the
// identities filled, reached by the citizen hooks while a fixture lives.
class simFakeTown
{
public:
    // The hook lambdas capture nothing and reach the town through this pointer. It is a static
    // inside an inline function, so all the test files that include this header share one. SetUp
    // sets it and TearDown sets it back to null.
    static simFakeTown*& Current()
    {
        static simFakeTown* s_Town = nullptr;
        return s_Town;
    }
    // The reverse of Entity. It checks nothing: the pointer must come from a building of the town,
    // since the hooks dereference the result at once.
    static simFakeBuilding* Of(const entBase* entity)
    {
        return reinterpret_cast<simFakeBuilding*>(const_cast<entBase*>(entity));
    }

    // Class 11 is what makes a building a house for the hooks: m_GetResidents and
    // m_HouseHasRoomFor compare with it.
    simFakeBuilding& AddHouse(int32_t culture)
    {
        simFakeBuilding& b = Add(11);
        b.m_HouseCulture = culture;
        m_Houses.push_back(b.Entity());
        return b;
    }
    // A workplace offering jobs to each culture; its own culture is the emitter's.
    simFakeBuilding& AddWorkplace(std::vector<int32_t> jobs, int32_t culture = 0)
    {
        simFakeBuilding& b = Add(10);
        b.m_JobData = std::make_unique<simTransmitterJob>();
        int32_t total = 0;
        // The entry's position is the culture, and entries beyond the sixth are left out of the
        // total too. For example {2} gives two jobs to culture 0, none to the others and a total
        // of 2.
        for (size_t c = 0; c < jobs.size() && c < 6; ++c)
        {
            b.m_JobData->m_JobCulture[c] = jobs[c];
            total += jobs[c];
        }
        b.m_JobData->m_TotalJob = total;
        b.m_JobData->m_DominantCulture = culture;
        b.m_Job = std::make_unique<simJobComponent>(b.m_JobData.get());
        m_Workplaces.push_back(b.Entity());
        return b;
    }
    // An activity place joins neither m_Houses nor m_Workplaces, so the hooks reach it only by its
    // pointer or its identifier.
    simFakeBuilding& AddActivity(int32_t customerMax)
    {
        simFakeBuilding& b = Add(3);
        b.m_ActivityData = std::make_unique<simTransmitterActivity>();
        b.m_ActivityData->m_CustomerMax = customerMax;
        b.m_Activity = std::make_unique<simActivityComponent>(b.m_ActivityData.get());
        return b;
    }
    // A segment is just the address of one char in the store, enough to tell segments apart but
    // never to be read as a srdMeshSegment. The store grows up to n, so Segment(3) in a new town
    // makes 0 to 3, and the same number gives the same pointer each time. n must not be negative.
    srdMeshSegment* Segment(int32_t n)
    {
        while (int32_t(m_SegmentStore.size()) <= n)
            m_SegmentStore.emplace_back();
        return reinterpret_cast<srdMeshSegment*>(&m_SegmentStore[size_t(n)]);
    }
    simPath Path(std::initializer_list<int32_t> segments)
    {
        simPath path;
        for (int32_t n : segments)
            path.push_back(Segment(n));
        return path;
    }
    // Looks up with find, so that asking about a segment adds no entry to the map. A segment
    // without traffic and a culture outside its counts both give 0.
    int32_t Traffic(int32_t segment, int32_t culture)
    {
        auto at = m_Traffic.find(Segment(segment));
        return at != m_Traffic.end() && at->second.size() > size_t(culture) ? at->second[size_t(culture)] : 0;
    }
    int32_t TotalTraffic()
    {
        int32_t total = 0;
        for (auto& [segment, counts] : m_Traffic)
            for (int32_t count : counts)
                total += count;
        return total;
    }

    // A deque, because growing at the end leaves its elements where they are. The references
    // returned by the Add methods and the entity pointers held by citizens and lists would dangle
    // if a vector moved the buildings. The segment store relies on the same property.
    std::deque<simFakeBuilding> m_Buildings;
    std::deque<char> m_SegmentStore;
    qkVector<entBase*> m_Houses;
    qkVector<entBase*> m_Workplaces;
    // Each entry has six counts, one per culture, from the first time m_AddSegmentTraffic touches
    // the segment.
    std::map<srdMeshSegment*, std::vector<int32_t>> m_Traffic;
    std::vector<std::string> m_Traces;
    std::vector<simCitoyen*> m_Identities;
    std::vector<simCitoyen*> m_Registered;
    // The path the road manager finds for a recomputed job path.
    simPath m_NextPath;
    // Counts attempts, including those refused for want of road access.
    int32_t m_PathComputations = 0;
    std::vector<entBase*> m_Subjects;
    int32_t m_JobReachRefreshes = 0;

private:
    // The number is taken after the building is appended, so the first one gets 0x101 and the
    // second 0x102. Buildings are never removed, which keeps the numbers unique within a town.
    simFakeBuilding& Add(uint32_t classId)
    {
        m_Buildings.emplace_back();
        simFakeBuilding& b = m_Buildings.back();
        b.m_ClassId = classId;
        b.m_Id = 0x100u + uint32_t(m_Buildings.size());
        return b;
    }
};

// Fills the citizen hooks with the town of the fixture and empties them again afterwards.
class simCitizenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must be set before any hook runs, since many of them dereference Current without a
        // check.
        simFakeTown::Current() = &m_Town;
        cLinkTable::Publish(&m_Links);
        simCitizenHooks& h = simGetCitizenHooks();
        using T = simFakeTown;
        h.m_GetJobComponent = [](entBase* e) { return T::Of(e)->m_Job.get(); };
        h.m_GetActivityComponent = [](entBase* e) { return T::Of(e)->m_Activity.get(); };
        h.m_GetEntityId = [](const entBase* e) { return T::Of(e)->m_Id; };
        h.m_GetClassId = [](const entBase* e) { return T::Of(e)->m_ClassId; };
        h.m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* {
            return T::Of(e)->m_ClassId == 11 ? &T::Of(e)->m_Residents : nullptr;
        };
        h.m_GetHouseCulture = [](const entBase* e) { return T::Of(e)->m_HouseCulture; };
        h.m_HouseAcceptsCulture = [](const entBase* e, int32_t) { return T::Of(e)->m_Accepts; };
        h.m_GetHomeAttractiveness = [](const entBase* e, int32_t c) { return T::Of(e)->m_Attraction[c]; };
        // Keeps both sides of the link: the house lists the citizen and the citizen knows its
        // home. m_RemoveResident below only takes it off the list, so clearing the citizen's home
        // is left to the caller.
        h.m_AddResident = [](entBase* e, simCitoyen* c, bool) {
            T::Of(e)->m_Residents.push_back(c);
            c->SetHome(e);
        };
        h.m_RemoveResident = [](entBase* e, simCitoyen* c, bool) {
            auto& r = T::Of(e)->m_Residents;
            r.erase(std::remove(r.begin(), r.end(), c), r.end());
        };
        h.m_GetWorkplaces = []() -> const qkVector<entBase*>* { return &T::Current()->m_Workplaces; };
        h.m_GetHousings = []() -> const qkVector<entBase*>* { return &T::Current()->m_Houses; };
        h.m_IsListedWorkplace = [](const entBase* e) { return T::Of(e)->m_Listed; };
        h.m_RefreshAppearance = [](entBase*) {};
        h.m_ShowTrace = [](entBase*, const char* text) { T::Current()->m_Traces.push_back(text); };
        h.m_IsTraceAttachedTo = [](const simCitoyen*) { return false; };
        h.m_AddSegmentTraffic = [](srdMeshSegment* s, int32_t culture, int32_t delta) {
            auto& counts = T::Current()->m_Traffic[s];
            // New counts start at zero and existing ones are kept, so the call only matters the
            // first time a segment is met.
            counts.resize(6);
            counts[size_t(culture)] += delta;
        };
        h.m_ClearAllSegmentTraffic = [] { T::Current()->m_Traffic.clear(); };
        h.m_ComputeJobPath = [](entBase* home, entBase* work, int32_t, qkVector<srdMeshSegment*>& path) {
            // Counted before the access check, so that a refused search shows up in the count as
            // well. A refusal leaves the caller's path untouched; a success gives m_NextPath
            // whichever two buildings are asked about.
            ++T::Current()->m_PathComputations;
            if (!T::Of(home)->m_RoadAccess || !T::Of(work)->m_RoadAccess)
                return false;
            path = T::Current()->m_NextPath;
            return true;
        };
        h.m_RegisterCitizen = [](simCitoyen* c, uint32_t) { T::Current()->m_Registered.push_back(c); };
        h.m_UnregisterCitizen = [](simCitoyen* c) {
            auto& r = T::Current()->m_Registered;
            r.erase(std::remove(r.begin(), r.end(), c), r.end());
        };
        h.m_RemoveFromGroup = [](simCitoyen*) {};
        h.m_RefreshJobReach = [] { ++T::Current()->m_JobReachRefreshes; };
        // A value that tells the cultures apart: culture 1 gives 0.25 * 2 = 0.5.
        h.m_ComputeSatisfaction = [](simCitoyen* c) { return 0.25f * float(c->GetCulture() + 1); };
        h.m_ForgetCitizen = [](simCitoyen*) {};
        h.m_FillIdentityForCitizen = [](int32_t, simCitoyen* c, int32_t) {
            T::Current()->m_Identities.push_back(c);
            return true;
        };
        h.m_MarkUtilityBalance = [] {};
        h.m_RefreshConstructionPanel = [] {};
        h.m_GetCurrentFunctionName = [] { return ""; };
        h.m_HouseHasRoomFor = [](const entBase* e, int32_t) { return T::Of(e)->m_ClassId == 11 && T::Of(e)->m_Room; };
        h.m_GetHouseCapacity = [](const entBase* e, int32_t c) {
            // Index 6 is the whole house; any other index outside 0 to 5 answers 0 instead of
            // reading past the array.
            return c >= 0 && c <= 6 ? T::Of(e)->m_Capacity[c] : 0;
        };
        h.m_GetOwnerPlayer = [](const entBase* e) { return T::Of(e)->m_Owner; };
        h.m_IsAGoodCandidate = [](entBase* e, simCitoyen*, float) { return T::Of(e)->m_Good; };
        h.m_FindEntityById = [](uint32_t id) -> entBase* {
            for (simFakeBuilding& b : T::Current()->m_Buildings)
                if (b.m_Id == id)
                    return b.Entity();
            return nullptr;
        };
        h.m_SetAsCurrentSubject = [](entBase* e) { T::Current()->m_Subjects.push_back(e); };
        h.m_GetGroundPosition = [](const entBase* e, float& x, float& y) {
            x = T::Of(e)->m_X;
            y = T::Of(e)->m_Y;
            return true;
        };
        h.m_RegisterNewCitizen = [](simCitoyen* c) {
            T::Current()->m_Registered.push_back(c);
            // The identifier follows the register's length after the addition: the first citizen
            // in an empty register gets 0x1001. The length shrinks when citizens are unregistered,
            // so a number can come up again.
            return uint32_t(0x1000 + T::Current()->m_Registered.size());
        };
    }
    // Withdraws the two pointers to members of the fixture, which would dangle once the fixture is
    // destroyed.
    void TearDown() override
    {
        cLinkTable::Publish(nullptr);
        simFakeTown::Current() = nullptr;
    }

    // A citizen of the manager, housed in the house when one is given.
    simCitoyen* Citizen(int32_t culture, simFakeBuilding* house = nullptr)
    {
        // The home is given through the hook and not by SetHome alone, so that the house's
        // resident list agrees with the citizen.
        simCitoyen* c = m_Manager.CreateCitizen(culture);
        m_Manager.AddCitizen(c);
        if (house != nullptr)
            simGetCitizenHooks().m_AddResident(house->Entity(), c, false);
        return c;
    }
    // The path is taken as the test gives it and no search is made. An empty path makes a job
    // whose way crosses no segment, for tests that don't look at traffic.
    simPlaceCandidate Offer(simFakeBuilding& workplace, simPath path, float cost = 5.0f, float score = 0.5f)
    {
        simPlaceCandidate offer;
        offer.m_Building = workplace.Entity();
        offer.m_Path = path;
        offer.m_PathCost = cost;
        offer.m_Score = score;
        return offer;
    }

    // The table is made first and the hooks kept next, so that the fixture's filling goes back when it ends.
    simCitizenHooks& m_Hooks = simGetCitizenHooks();
    vhKeptHooks m_KeptHooks;
    cLinkTable m_Links;
    simFakeTown m_Town;
    // Declared last and so destroyed first, while the town its citizens point into still exists.
    simCitoyenManager m_Manager;
};
