// Fuzz target of the citizen manager's block: read into a small town of a house, a workplace, an activity place
// and three road segments that the link table knows, then relinked, post-linked and checked; a block that loads
// is written and read back.
#include "FuzzHarness.h"
#include "cLinkTable.h"
#include "qkStreamBin.h"
#include "simCitizenHooks.h"
#include "simCitoyen.h"
#include "simCitoyenManager.h"
#include "simCulture.h"
#include "simTransmitterActivity.h"
#include "simTransmitterJob.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>

namespace {

// A building of the town, reached through the hooks as the entity side would be.
struct FuzzBuilding
{
    uint32_t m_ClassId = 3;
    simJobComponent* m_Job = nullptr;
    simActivityComponent* m_Activity = nullptr;
    qkVector<simCitoyen*> m_Residents;
};

FuzzBuilding* Of(const entBase* entity)
{
    return reinterpret_cast<FuzzBuilding*>(const_cast<entBase*>(entity));
}

struct FuzzTown
{
    FuzzBuilding m_Buildings[3];
    // The segments are objects of the same shape, registered as road segments: a damaged block that names a
    // segment where a building stands finds nothing there, and were the kinds ever mixed up, the town would still
    // answer for it as the entity side would have to.
    FuzzBuilding m_Segments[3];
    simTransmitterJob m_JobData;
    simTransmitterActivity m_ActivityData;
    simJobComponent m_Job{&m_JobData};
    simActivityComponent m_Activity{&m_ActivityData};
    qkVector<entBase*> m_Houses;
    qkVector<entBase*> m_Workplaces;
    std::map<srdMeshSegment*, int64_t> m_Traffic;
    std::map<uint32_t, simCitoyen*> m_Guids;

    FuzzTown()
    {
        m_Buildings[0].m_ClassId = 11;
        m_Buildings[1].m_ClassId = 10;
        m_Buildings[1].m_Job = &m_Job;
        m_Buildings[2].m_Activity = &m_Activity;
        for (FuzzBuilding& segment : m_Segments)
            segment.m_ClassId = 0;
        for (int32_t c = 0; c < 6; ++c)
            m_JobData.m_JobCulture[c] = 2;
        m_JobData.m_TotalJob = 12;
        m_JobData.m_DominantCulture = 1;
        m_ActivityData.m_CustomerMax = 3;
        m_Houses.push_back(reinterpret_cast<entBase*>(&m_Buildings[0]));
        m_Workplaces.push_back(reinterpret_cast<entBase*>(&m_Buildings[1]));
    }
};

FuzzTown* s_Town = nullptr;

void FillHooks()
{
    simCitizenHooks& h = simGetCitizenHooks();
    h.m_GetJobComponent = [](entBase* e) { return Of(e)->m_Job; };
    h.m_GetActivityComponent = [](entBase* e) { return Of(e)->m_Activity; };
    h.m_GetEntityId = [](const entBase* e) { return uint32_t(uintptr_t(e) & 0xFFFFu); };
    h.m_GetClassId = [](const entBase* e) { return Of(e)->m_ClassId; };
    h.m_GetResidents = [](const entBase* e) -> const qkVector<simCitoyen*>* { return &Of(e)->m_Residents; };
    h.m_HouseAcceptsCulture = [](const entBase*, int32_t culture) { return culture != 3; };
    h.m_AddResident = [](entBase* e, simCitoyen* c, bool) { Of(e)->m_Residents.push_back(c); };
    h.m_RemoveResident = [](entBase* e, simCitoyen* c, bool) {
        auto& r = Of(e)->m_Residents;
        r.erase(std::remove(r.begin(), r.end(), c), r.end());
    };
    h.m_GetWorkplaces = []() -> const qkVector<entBase*>* { return &s_Town->m_Workplaces; };
    h.m_GetHousings = []() -> const qkVector<entBase*>* { return &s_Town->m_Houses; };
    h.m_IsListedWorkplace = [](const entBase* e) { return Of(e)->m_Job != nullptr; };
    h.m_RefreshAppearance = [](entBase*) {};
    h.m_ShowTrace = [](entBase*, const char*) {};
    h.m_IsTraceAttachedTo = [](const simCitoyen*) { return false; };
    h.m_AddSegmentTraffic = [](srdMeshSegment* s, int32_t, int32_t delta) { s_Town->m_Traffic[s] += delta; };
    h.m_RegisterCitizen = [](simCitoyen* c, uint32_t guid) { s_Town->m_Guids[guid] = c; };
    h.m_UnregisterCitizen = [](simCitoyen*) {};
    h.m_RemoveFromGroup = [](simCitoyen*) {};
    h.m_ComputeSatisfaction = [](simCitoyen* c) { return c->GetSatisfaction() * 0.5f; };
    h.m_ForgetCitizen = [](simCitoyen*) {};
    h.m_MarkUtilityBalance = [] {};
    h.m_RefreshConstructionPanel = [] {};
    h.m_GetCurrentFunctionName = [] { return ""; };
    h.m_ComputeJobPath = [](entBase*, entBase*, int32_t, qkVector<srdMeshSegment*>&) { return false; };
    h.m_RefreshJobReach = [] {};
}

// The town's objects answer for the identifiers 1 to 6 of the load.
void Register(cLinkTable& links, FuzzTown& town)
{
    links.Reset();
    void* objects[] = {&town.m_Buildings[0], &town.m_Buildings[1], &town.m_Buildings[2],
                       &town.m_Segments[0],  &town.m_Segments[1],  &town.m_Segments[2]};
    for (uint32_t i = 0; i < 6; ++i)
    {
        const uint32_t id = i + 1;
        qkStreamBin stream;
        stream.CreateCopy(&id, 4);
        stream.SetMode(qkSTREAM_MODE_READ);
        links.SerializePointer(stream, objects[i], i < 3 ? cLinkKind::Entity : cLinkKind::RoadSegment);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzSilenceReports(
        {qkERR_TRACE, qkERR_FAILED, qkERR_WARNING_ZERO, qkERR_WARNING, qkERR_CORRUPT_DATA, 0x10000003u, 0x10000004u});
    if (size > 0x100000)
        return 0;
    FillHooks();
    cLinkTable links;
    cLinkTable::Publish(&links);
    {
        FuzzTown town;
        s_Town = &town;
        simCitoyenManager::s_CheckJobLinks = true;
        simCitoyenManager::s_CheckCultures = true;
        simCitoyenManager manager;
        qkStreamBin input;
        input.Attach(const_cast<uint8_t*>(data), uint32_t(size));
        input.SetMode(qkSTREAM_MODE_READ);
        Register(links, town);
        const bool ok = manager.Serialize(input);
        FUZZ_REQUIRE(ok || manager.GetCitizenList().empty());
        manager.RelinkAll();
        links.Free();
        manager.PostLink();
        manager.CheckConsistency();
        manager.UpdateAllSatisfactions();
        uint32_t counted = 0;
        for (int32_t c = 0; c < 6; ++c)
            counted += manager.GetCitizenCount(c);
        FUZZ_REQUIRE(counted == manager.GetCitizenList().size());
        for (const simCitoyen* citizen : manager.GetCitizenList())
        {
            FUZZ_REQUIRE(citizen->GetCulture() >= 0 && citizen->GetCulture() < 6);
            FUZZ_REQUIRE(citizen->GetSatisfaction() >= 0.0f || citizen->GetSatisfaction() == -1.0f);
        }
        FUZZ_REQUIRE(town.m_Job.GetWorkers().size() <= 12);
        if (ok)
        {
            qkStreamBin saved;
            saved.SetMode(qkSTREAM_MODE_WRITE);
            links.BeginSave();
            FUZZ_REQUIRE(manager.Serialize(saved));
            links.EndSave();
            saved.Seek(0, 0);
            saved.SetMode(qkSTREAM_MODE_READ);
            const size_t count = manager.GetCitizenList().size();
            // The citizens leave the town's buildings before the block is read into a second manager.
            for (FuzzBuilding& building : town.m_Buildings)
                building.m_Residents.clear();
            town.m_Job.Reset();
            simCitoyenManager again;
            FUZZ_REQUIRE(again.Serialize(saved));
            FUZZ_REQUIRE(again.GetCitizenList().size() == count);
        }
        for (FuzzBuilding& building : town.m_Buildings)
            building.m_Residents.clear();
        s_Town = nullptr;
    }
    cLinkTable::Publish(nullptr);
    return 0;
}
