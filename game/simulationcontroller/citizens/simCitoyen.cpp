// simCitoyen: one inhabitant of the town: its culture, home, workplace, activity places and their road paths.
#include "simCitoyen.h"

#include "cLinkTable.h"
#include "qkMem.h"
#include "qkProbase.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpPropertyManager.h"
#include "qpPropertySet.h"
#include "simActivity.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCitoyenManager.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureManager.h"
#include "simPropertyTable.h"
#include "wdMessageCodes.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

using simCitoyenTable = simPropertyTable<simCitoyen>;

// Both tables are indexed by slot number, so their order must follow the simSLOT_ values, with the
// job after the activities. A new slot needs an entry in each.
const char* const s_SlotLabels[simSLOT_COUNT] = {"Shopping", "Entertainment", "Social", "Job"};
// Four bytes per slot, which DrawPaths copies unchanged into the 32-bit colour it hands to the
// drawing hook.
const uint8_t s_SlotColours[simSLOT_COUNT][4] = {
    {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 255, 255}, {0, 255, 255, 255}};

// The clock behind the job dates. Without a city it reads 0, so a citizen can be built before any
// city exists.
float CityYears()
{
    const simCity* city = simCity::Get();
    return city != nullptr ? city->GetTimeYear() : 0.0f;
}

// Accepts an empty slot's null, so callers can pass m_Place entries unchecked and test just the
// answer.
simActivityComponent* ActivityOf(entBase* building)
{
    return building != nullptr ? simGetCitizenHooks().m_GetActivityComponent(building) : nullptr;
}

simJobComponent* CitizenJobOf(entBase* building)
{
    return building != nullptr ? simGetCitizenHooks().m_GetJobComponent(building) : nullptr;
}

// A saved reference travels in the pointer until the link pass (as cLinkTable::SerializeReference keeps it).
template <class T> T* Unlinked(uint32_t identifier)
{
    // Identifier 42 becomes a pointer with address 42, and 0 becomes null. Such a pointer may be
    // copied or compared with null but must not be dereferenced before Relink has replaced it.
    return reinterpret_cast<T*>(uintptr_t(identifier));
}

// Replaces the identifier held in member by the object it names. The detour through raw is needed
// because a T* cannot bind to a void* reference. Without a link table the member becomes null, so
// no identifier survives posing as an address.
template <class T> void Link(T*& member, const cLinkTable* links, cLinkKind kind)
{
    void* raw = member;
    if (links != nullptr)
        links->LinkReference(raw, kind);
    else
        raw = nullptr;
    member = static_cast<T*>(raw);
}

} // namespace

// Shared by all citizens. It rises on construction, culture setting, deletion and a block read, so
// comparing two readings tells that some citizen changed, but not which one.
uint64_t simCitoyen::s_Changes = 0;

// A new citizen counts as jobless from now on. The manager's culture count is not touched here,
// and the costs stay at NO_COST until a place and its path are set.
simCitoyen::simCitoyen(int32_t culture) : m_Culture(culture)
{
    ++s_Changes;
    m_TimeCurrentJobless = CityYears();
    for (float& cost : m_PlaceCost)
        cost = NO_COST;
}

const char* simCitoyen::GetSlotLabel(int32_t slot)
{
    return slot >= 0 && slot < simSLOT_COUNT ? s_SlotLabels[slot] : "";
}

// An index out of range falls back to slot 0 because callers read four bytes through the pointer;
// GetSlotLabel can answer an empty text instead.
const uint8_t* simCitoyen::GetSlotColour(int32_t slot)
{
    return s_SlotColours[slot >= 0 && slot < simSLOT_COUNT ? slot : 0];
}

void simCitoyen::AddJobTraffic(int32_t delta)
{
    // Adding traffic needs a workplace, but removing it does not: the workplace reference may
    // already be dropped while the path's segments still carry this citizen's count.
    if (m_Place[simSLOT_JOB] == nullptr && delta > 0)
        return;
    for (srdMeshSegment* segment : m_Path[simSLOT_JOB])
        if (segment != nullptr)
            simGetCitizenHooks().m_AddSegmentTraffic(segment, m_Culture, delta);
}

// Puts a building in a slot, or empties the slot when building is null. Path and cost are not set
// for a new building, so the caller must set both, as TakeJob does.
void simCitoyen::SetPlace(int32_t slot, entBase* building, float value)
{
    if (slot < 0 || slot >= simSLOT_COUNT)
        return;
    // Setting the same place again changes nothing, not even the dates.
    if (building != nullptr && building == m_Place[slot])
        return;
    if (slot == simSLOT_JOB)
    {
        // These dates hold for a new job. When building is null, ClearPlace below sets them the
        // other way round.
        m_TimeCurrentJob = CityYears();
        m_TimeCurrentJobless = 0.0f;
    }
    else if (!HasJob())
        qkREPORT(wdMSG_WARNING, "Citoyen needs job before activity ");

    if (building == nullptr)
    {
        if (simActivityComponent* old = ActivityOf(m_Place[slot]))
            old->RemoveCustomer(this);
        ClearPlace(slot, false);
        return;
    }
    if (simActivityComponent* old = ActivityOf(m_Place[slot]))
        old->RemoveCustomer(this);
    m_Place[slot] = building;
    // A full place refuses the citizen; the slot keeps the building all the same.
    if (simActivityComponent* activity = ActivityOf(building))
        activity->AddCustomer(this);
    m_PlaceValue[slot] = value;
}

// Empties one slot. For an activity, keepLink leaves the building's customer list alone, for a
// citizen the building never accepted. For the job it has no effect: the worker list is LeaveJob's
// task, and just the path's traffic and the dates are settled here.
void simCitoyen::ClearPlace(int32_t slot, bool keepLink)
{
    if (slot < 0 || slot >= simSLOT_COUNT)
        return;
    m_PlaceValue[slot] = 0.0f;
    // The traffic must come off before the path is cleared, because the segments are known from
    // the path alone. Clearing the slot a second time finds an empty path and so removes nothing
    // twice.
    if (slot == simSLOT_JOB)
        for (srdMeshSegment* segment : m_Path[slot])
            if (segment != nullptr)
                simGetCitizenHooks().m_AddSegmentTraffic(segment, m_Culture, -1);
    m_Path[slot].clear();
    m_PlaceCost[slot] = 0.0f;
    if (slot == simSLOT_JOB)
    {
        m_TimeCurrentJob = 0.0f;
        m_TimeCurrentJobless = CityYears();
    }
    else if (!keepLink)
    {
        if (simActivityComponent* activity = ActivityOf(m_Place[slot]))
            activity->RemoveCustomer(this);
    }
    // Dropped last, since the customer removal above still reads the building from the slot.
    m_Place[slot] = nullptr;
}

// Takes the candidate's job if the workplace accepts the citizen; a refusal leaves the present
// job, path and traffic as they were.
void simCitoyen::TakeJob(const simPlaceCandidate& candidate)
{
    simJobComponent* job = CitizenJobOf(candidate.m_Building);
    if (job == nullptr || !job->AddWorker(this))
        return;
    simCitizenHooks& hooks = simGetCitizenHooks();
    hooks.m_RefreshAppearance(candidate.m_Building);
    // The old path is uncounted while m_Path still holds it, and the new one is counted after
    // SetPath. Going from segments A, B to B, C gives A -1, B -1 then +1, and C +1.
    AddJobTraffic(-1);
    SetPlace(simSLOT_JOB, candidate.m_Building, candidate.m_Score);
    m_PlaceCost[simSLOT_JOB] = candidate.m_PathCost;
    SetPath(simSLOT_JOB, candidate.m_Path);
    AddJobTraffic(+1);
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->NoteHire(job);
}

// Gives up the job and restarts the jobless date. With keepLink the workplace's worker list and
// appearance are left untouched, for a caller that handles them itself.
void simCitoyen::LeaveJob(bool keepLink)
{
    entBase* workplace = m_Place[simSLOT_JOB];
    if (workplace != nullptr)
    {
        simCitizenHooks& hooks = simGetCitizenHooks();
        if (!hooks.m_IsTraceAttachedTo(this))
        {
            char text[96];
            std::snprintf(text, sizeof text, "Job -1 %s (?) 0x%x", simCultureManager::GetCultureName(m_Culture),
                          m_Guid);
            hooks.m_ShowTrace(workplace, text);
        }
        if (!keepLink)
        {
            // The list is asked before the building is used, because the pointer may refer to a
            // workplace that has been removed.
            if (hooks.m_IsListedWorkplace(workplace))
            {
                if (simJobComponent* job = CitizenJobOf(workplace))
                    job->RemoveWorker(this);
                hooks.m_RefreshAppearance(workplace);
            }
            else
                // The building is gone: only the reference is dropped.
                m_Place[simSLOT_JOB] = nullptr;
        }
        SetPlace(simSLOT_JOB, nullptr, 0.0f);
    }
    // Also runs when there was no workplace, so a path left behind still loses its traffic. After
    // the SetPlace above the path is already empty and this only repeats the reset.
    ClearPlace(simSLOT_JOB, false);
}

void simCitoyen::ClearActivities()
{
    for (int32_t slot = 0; slot < simSLOT_JOB; ++slot)
        SetPlace(slot, nullptr, 0.0f);
}

// Empties each slot that holds this building, since one building may fill several. The job slot
// goes through ClearPlace rather than LeaveJob, so the workplace's worker list is not updated
// here.
void simCitoyen::ClearPlaceOf(const entBase* building, bool keepLink)
{
    for (int32_t slot = 0; slot < simSLOT_COUNT; ++slot)
        if (building != nullptr && m_Place[slot] == building)
            ClearPlace(slot, keepLink);
}

// Replaces the path without touching the traffic. For the job slot the caller must count the old
// path down before and the new one up after, or the segments keep wrong totals.
void simCitoyen::SetPath(int32_t slot, const simPath& segments)
{
    if (slot < 0 || slot >= simSLOT_COUNT || m_Path[slot] == segments)
        return;
    m_Path[slot] = segments;
}

// Sets the culture and moves what is counted by it. It does not check whether the workplace has a
// job for the new culture; ChangeCulture does that.
void simCitoyen::SetCulture(int32_t culture)
{
    if (simIsCulture(m_Culture))
        if (simCitoyenManager* manager = simCitoyenManager::Get())
            manager->ChangeCultureCount(m_Culture, culture);
    // The job path's segment traffic is counted by culture: it moves with the citizen, so that the later removal
    // takes it from the culture that it was added to.
    const bool moves = culture != m_Culture && HasJob();
    if (moves)
        AddJobTraffic(-1);
    m_Culture = culture;
    ++s_Changes;
    if (moves)
        AddJobTraffic(+1);
}

// Answers false only when the change cost the citizen its job. With no job held, or with the same
// culture, the culture is simply set and the answer is true.
bool simCitoyen::ChangeCulture(int32_t culture)
{
    simJobComponent* job = CitizenJobOf(m_Place[simSLOT_JOB]);
    if (job == nullptr || !job->HasWorker(this) || culture == m_Culture)
    {
        SetCulture(culture);
        return true;
    }
    if (!job->HasFreeJob(culture))
    {
        LeaveJob(false);
        SetCulture(culture);
        return false;
    }
    // Free jobs are counted per culture, so the citizen leaves the worker list under the old
    // culture and joins it again under the new one. Changing the culture first would make the
    // removal run under the wrong one.
    job->RemoveWorker(this);
    SetCulture(culture);
    job->AddWorker(this);
    return true;
}

float simCitoyen::ComputeSatisfaction()
{
    return simGetCitizenHooks().m_ComputeSatisfaction(this);
}

float simCitoyen::GetHomeAttractiveness() const
{
    return m_Home != nullptr ? simGetCitizenHooks().m_GetHomeAttractiveness(m_Home, m_Culture) : 0.0f;
}

// An empty slot reads as 0, so the NO_COST of a new citizen does not show through here.
float simCitoyen::GetPlaceCost(int32_t slot) const
{
    return slot >= 0 && slot < simSLOT_COUNT && m_Place[slot] != nullptr ? m_PlaceCost[slot] : 0.0f;
}

float simCitoyen::GetActivitySatisfaction(int32_t activity) const
{
    return activity >= 0 && activity < simSLOT_COUNT && m_Place[activity] != nullptr ? m_PlaceValue[activity] : 0.0f;
}

// Asks for the best place at the home's door, for any reachable workplace or, with currentJobOnly,
// for the one the caller prepared. A failed search sets score to 0; without a home, score and
// identifier keep the caller's values.
bool simCitoyen::FindPlaceFromHome(uint32_t& identifier, float& score, bool currentJobOnly)
{
    if (m_Home == nullptr)
        return false;
    score = 0.0f;
    if (simGetCitizenHooks().m_FindPlaceFromHome(m_Home, currentJobOnly ? 4 : 3, m_Culture, identifier, score))
        return true;
    score = 0.0f;
    return false;
}

// Detaches the citizen from everything that refers to it: register, group, home, homeless lists,
// activities and job. It does not free the object. The trace comes first because it needs the
// workplace still in its slot.
void simCitoyen::OnDeleted()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (HasJob() && !hooks.m_IsTraceAttachedTo(this))
    {
        char text[96];
        std::snprintf(text, sizeof text, "Job -1 %s (deleted) 0x%x", simCultureManager::GetCultureName(m_Culture),
                      m_Guid);
        hooks.m_ShowTrace(m_Place[simSLOT_JOB], text);
    }
    hooks.m_UnregisterCitizen(this);
    hooks.m_RemoveFromGroup(this);
    if (m_Home != nullptr)
        hooks.m_RemoveResident(m_Home, this, false);
    m_Home = nullptr;
    ++s_Changes;
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->RemoveFromHomelessLists(this);
    // The activity places drop the citizen too, so that none keeps a customer that no longer exists.
    for (int32_t slot = 0; slot < simSLOT_JOB; ++slot)
        ClearPlace(slot, false);
    LeaveJob(false);
}

// Second step after loading: it uses home and workplace as real pointers, so Relink must have run
// before it.
void simCitoyen::PostLink()
{
    qkProbase::StartSample("simCitoyen::PostLink");
    simCitizenHooks& hooks = simGetCitizenHooks();
    // A house already full refuses the citizen, which is then homeless.
    if (m_Home != nullptr)
        hooks.m_AddResident(m_Home, this, true);
    if (m_Home == nullptr)
        if (simCitoyenManager* manager = simCitoyenManager::Get())
            manager->MakeHomeless(this);
    // Only the reference is dropped. The path and the traffic Relink counted for it stay until the
    // job is next taken or cleared.
    if (m_Place[simSLOT_JOB] != nullptr && !hooks.m_IsListedWorkplace(m_Place[simSLOT_JOB]))
        m_Place[simSLOT_JOB] = nullptr;
    qkProbase::StopSample();
}

// First step after ReadBlock: turns the stored identifiers into pointers, then signs the citizen
// up with its activities and workplace. It must run once per read, since a second run would treat
// real addresses as identifiers and count the traffic twice.
void simCitoyen::Relink()
{
    const cLinkTable* links = cLinkTable::Get();
    Link(m_Home, links, cLinkKind::Entity);
    for (entBase*& place : m_Place)
        Link(place, links, cLinkKind::Entity);
    for (int32_t slot = 0; slot < simSLOT_JOB; ++slot)
        if (simActivityComponent* activity = ActivityOf(m_Place[slot]))
            if (!activity->AddCustomer(this))
                ClearPlace(slot, true);
    if (simJobComponent* job = CitizenJobOf(m_Place[simSLOT_JOB]))
    {
        job->AddWorker(this);
        simGetCitizenHooks().m_RefreshAppearance(m_Place[simSLOT_JOB]);
    }
    // Segments that no longer resolve leave the path rather than stand in it as nulls.
    for (simPath& path : m_Path)
    {
        simPath linked;
        for (srdMeshSegment* segment : path)
        {
            Link(segment, links, cLinkKind::RoadSegment);
            if (segment != nullptr)
                linked.push_back(segment);
        }
        path = linked;
    }
    // Counted last, when the job path holds resolved segments only and a workplace that no longer
    // exists has become null.
    AddJobTraffic(+1);
}

// Writes a short state with entity identifiers in place of pointers, whose addresses differ
// between processes. Job and paths are not part of it.
void simCitoyen::WriteCheckState(qkStreamIO& stream) const
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    simBlockWriter out(stream);
    out.U32(uint32_t(m_Culture));
    out.U32(m_Home != nullptr ? hooks.m_GetEntityId(m_Home) : 0u);
    for (int32_t slot = 0; slot < simSLOT_JOB; ++slot)
    {
        out.U32(m_Place[slot] != nullptr ? hooks.m_GetEntityId(m_Place[slot]) : 0u);
        out.F32(m_PlaceValue[slot]);
        out.F32(m_PlaceCost[slot]);
    }
    out.I32(m_Activity);
    out.F32(m_LastActivityChange);
}

bool simCitoyen::Serialize(qkStreamIO& stream)
{
    qkSerializeTag tag(stream, BLOCK_VERSION);
    if (stream.GetMode() != qkSTREAM_MODE_READ)
    {
        WriteBlock(stream);
        return tag.CheckSectionTag();
    }
    const uint32_t version = tag.GetVersion();
    // A block from a newer version has an unknown layout, so it is refused unread; the section tag
    // is still checked on the way out.
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        return false;
    }
    const bool read = ReadBlock(stream, version);
    // The tag check stands first so that a failed read cannot skip it through the short-circuit.
    return tag.CheckSectionTag() && read && !stream.HasDataError();
}

// The order and widths must match what ReadBlock expects for BLOCK_VERSION; any change here needs
// a higher version and a branch there. Without a link table all references are written as 0. The
// current activity and its date are not in this block.
void simCitoyen::WriteBlock(qkStreamIO& stream)
{
    cLinkTable* links = cLinkTable::Get();
    auto id = [links](const void* object) { return links != nullptr ? links->GetIdentifier(object) : 0u; };
    simBlockWriter out(stream);
    out.I64(m_DepartureTimer);
    out.U32(m_Guid);
    out.U32(simSLOT_COUNT);
    for (const simPath& path : m_Path)
    {
        out.U32(uint32_t(path.size()));
        for (const srdMeshSegment* segment : path)
            out.U32(id(segment));
    }
    out.F32(m_TimeCurrentJob);
    out.F32(m_TimeCurrentJobless);
    out.F32(m_Satisfaction);
    out.U32(id(m_Home));
    out.U32(simSLOT_COUNT);
    for (float value : m_PlaceValue)
        out.F32(value);
    out.U32(simSLOT_COUNT);
    for (float cost : m_PlaceCost)
        out.F32(cost);
    out.U32(simSLOT_COUNT);
    for (const entBase* place : m_Place)
        out.U32(id(place));
    out.U32(uint32_t(m_Culture));
}

// Reads every layout up to BLOCK_VERSION: job dates exist from version 1, paths from 2, the guid
// from 4 and the departure timer from 5. References stay identifiers until Relink.
bool simCitoyen::ReadBlock(qkStreamIO& stream, uint32_t version)
{
    simBlockReader in(stream);
    if (version >= 5)
        m_DepartureTimer = in.I64();
    uint32_t guid = 0;
    if (version >= 4)
        guid = in.U32();
    // Fields that later versions no longer store must still be consumed, or everything after them
    // would be read from the wrong place.
    if (version >= 3 && version <= 5)
    {
        in.SkipString();
        in.U32();
    }
    simPath paths[simSLOT_COUNT];
    if (version >= 2)
    {
        in.ExactCount(simSLOT_COUNT);
        for (simPath& path : paths)
        {
            const uint32_t n = in.Count(4);
            path.reserve(n);
            for (uint32_t i = 0; i < n && in.Ok(); ++i)
                path.push_back(Unlinked<srdMeshSegment>(in.U32()));
        }
    }
    float timeJob = 0.0f;
    float timeJobless = 0.0f;
    if (version >= 1)
    {
        timeJob = in.F32();
        timeJobless = in.F32();
    }
    if (version <= 5)
    {
        in.SkipString();
        in.U32();
        in.U8();
    }
    const float satisfaction = in.F32();
    const uint32_t home = in.U32();
    float values[simSLOT_COUNT];
    float costs[simSLOT_COUNT];
    uint32_t places[simSLOT_COUNT];
    in.ExactCount(simSLOT_COUNT);
    for (float& value : values)
        value = in.F32();
    in.ExactCount(simSLOT_COUNT);
    for (float& cost : costs)
        cost = in.F32();
    in.ExactCount(simSLOT_COUNT);
    for (uint32_t& place : places)
        place = in.U32();
    const uint32_t culture = in.U32();
    // The culture is compared unsigned, so one test covers both ends: a stored -1 reads as
    // 4294967295 and is refused like 6.
    if (!in.Ok() || culture >= uint32_t(simCULTURE_COUNT))
        return false;

    // The whole block was read: only now does the citizen take its fields.
    m_Guid = guid;
    // Versions before 4 hold no guid, so it stays 0 and the citizen is not registered here.
    if (guid != 0)
        simGetCitizenHooks().m_RegisterCitizen(this, guid);
    for (int32_t slot = 0; slot < simSLOT_COUNT; ++slot)
    {
        m_Path[slot] = paths[slot];
        m_PlaceValue[slot] = values[slot];
        m_PlaceCost[slot] = costs[slot];
        m_Place[slot] = Unlinked<entBase>(places[slot]);
    }
    m_TimeCurrentJob = timeJob;
    m_TimeCurrentJobless = timeJobless;
    // A stored value that is negative or not a number becomes 0.
    m_Satisfaction = satisfaction >= 0.0f ? satisfaction : 0.0f;
    m_Home = Unlinked<entBase>(home);
    // Set directly, not through SetCulture, which would move counts and could send traffic to path
    // entries that are still identifiers.
    m_Culture = int32_t(culture);
    ++s_Changes;
    return true;
}

void simCitoyen::DrawPaths() const
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (int32_t slot = 0; slot < simSLOT_COUNT; ++slot)
    {
        if (m_Place[slot] == nullptr)
            continue;
        uint32_t colour = 0;
        std::memcpy(&colour, s_SlotColours[slot], 4);
        for (srdMeshSegment* segment : m_Path[slot])
            hooks.m_DrawSegment(segment, colour);
        char label[96];
        std::snprintf(label, sizeof label, "%s - %f", s_SlotLabels[slot], double(m_PlaceCost[slot]));
        // Each slot has its own height, 100, 120, 140 and 160 pixels, so labels stay apart when
        // one building fills several slots.
        hooks.m_DrawLabelAtBuilding(m_Place[slot], label, 100 + 20 * slot);
    }
}

// The identifier is unsigned but the property is a signed integer, so one above 2147483647 shows
// as negative. 0 stands for no workplace.
int32_t simCitoyen::GetJobId() const
{
    return m_Place[simSLOT_JOB] != nullptr ? int32_t(simGetCitizenHooks().m_GetEntityId(m_Place[simSLOT_JOB])) : 0;
}

int32_t simCitoyen::GetHomeId() const
{
    return m_Home != nullptr ? int32_t(simGetCitizenHooks().m_GetEntityId(m_Home)) : 0;
}

int32_t simCitoyen::GetLoisirId() const
{
    const entBase* place = m_Place[simSLOT_ENTERTAINMENT];
    return place != nullptr ? int32_t(simGetCitizenHooks().m_GetEntityId(place)) : 0;
}

// Built on first use and then reused. Without a property manager it answers null and builds
// nothing, so a later call can still succeed.
qpPropertySet<simCitoyen>* simCitoyen::GetPropertyTable()
{
    if (qpPropertySet<simCitoyen>* current = simCitoyenTable::Current())
        return current;
    qpPropertyManager* manager = qpPropertyManager::Get();
    if (manager == nullptr)
        return nullptr;
    simCitoyenTable* table = qkNEW(qkMEM_CAT_PROPERTIES, simCitoyenTable);
    if (table == nullptr)
        return nullptr;
    using C = simCitoyen;
    table->CreateRootProperty();
    table->AddProperty<float>("Satisfaction", &C::GetSatisfaction, &C::SetNothing<float>, qpEFlag_READONLY);
    // The two dates are bound to the fields themselves, unlike the properties around them, which
    // go through getters.
    table->AddProperty("Time Current Job", &C::m_TimeCurrentJob);
    table->AddProperty("Time Current Jobless", &C::m_TimeCurrentJobless);
    table->AddProperty<int32_t>("Guid", &C::GetGuidValue, &C::SetNothing<int32_t>, qpEFlag_READONLY);
    table->AddProperty<int32_t>("Job", &C::GetJobId, &C::SetNothing<int32_t>);
    table->AddProperty<int32_t>("Home", &C::GetHomeId, &C::SetNothing<int32_t>);
    table->AddProperty<int32_t>("Loisir", &C::GetLoisirId, &C::SetNothing<int32_t>);
    table->AddProperty<int32_t>("CultureID", &C::GetCultureId, &C::SetNothing<int32_t>);
    manager->RegisterClass(table);
    return table;
}

qpIterator simCitoyen::GetPropertySet()
{
    qpPropertySet<simCitoyen>* table = GetPropertyTable();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Answers null both when there is no table and when the path names no property.
qpVariable* simCitoyen::FindVariable(const char* path)
{
    qpPropertySet<simCitoyen>* table = GetPropertyTable();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

const simActivity& simCitoyen::GetActivityRecord() const
{
    return simCity::GetActivityRecordOf(simCity::Get(), m_Activity);
}

void simCitoyen::SetActivity(int32_t index)
{
    const simCity* city = simCity::Get();
    SetActivity(index, city != nullptr ? city->GetTimeInYears() : 0.0f);
}

// An index out of range changes nothing. Setting the current activity again still renews its date.
void simCitoyen::SetActivity(int32_t index, float nowInYears)
{
    if (index < 0 || index >= simActivity::COUNT)
        return;
    if (simCitoyenManager* manager = simCitoyenManager::Get())
        manager->ChangeActivityCount(m_Activity, index);
    m_Activity = index;
    m_LastActivityChange = nowInYears;
}

// Puts back a saved activity without telling the manager, so the counts per activity are left to
// the caller. An index out of range becomes 0 here, where SetActivity would ignore it.
void simCitoyen::RestoreActivity(int32_t index, float lastChange)
{
    m_Activity = index >= 0 && index < simActivity::COUNT ? index : 0;
    m_LastActivityChange = lastChange;
}
