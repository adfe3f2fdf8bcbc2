// simCitoyenManager: every citizen of the town, the counts and lists around them, road changes and their checks.
#include "simCitoyenManager.h"

#include "cVirtualTable.h"
#include "coDebugMenu.h"
#include "pfDiskPath.h"
#include "qkINI.h"
#include "qkProbase.h"
#include "qkRandom.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "saySayneteController.h"
#include "simArrivalIndex.h"
#include "simBlockReader.h"
#include "simCitizenHooks.h"
#include "simCitizenIdentity.h"
#include "simCitizenIdentityManager.h"
#include "simCitoyenSelection.h"
#include "simCity.h"
#include "simCulture.h"
#include "simCultureFormulas.h"
#include "simDemography.h"
#include "simTrafficManager.h"
#include "wdMessageCodes.h"
#include "wdProgramHooks.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <unordered_set>
#include <utility>

namespace {

// Set by the constructor and cleared by the destructor, so it is null before the first manager
// exists and after the current one goes. It does not own the manager.
simCitoyenManager* s_CitoyenManager = nullptr;

// Indexed by culture number. Init copies these into m_CultureIcons, so a reordering here changes
// which icon each culture gets.
const char* const s_CultureIcons[simCULTURE_COUNT] = {
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_SUITS.PNG",
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_PREPPY.PNG",
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_ALL-AM.PNG",
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_LOW-LIFE.PNG",
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_FRINGE.PNG",
    "DATA/..\\..\\DATA\\INTERFACE\\OVERLAY_GRAPH\\CULTURE_BOBO.PNG",
};

// The keys of citoyen.ini, in reading order, with the entry of the maxima they fill.
const struct
{
    const char* m_Key;
    // Kept explicitly because the reading order is not the culture order: "bobos" is read third
    // but fills entry 5. Entry 6, one past the last culture, is the ceiling for the whole town.
    int32_t m_Index;
} s_MaxPopKeys[] = {{"suits", 0},  {"preppy", 1},  {"bobos", 5},   {"allam", 2},
                    {"fringe", 4}, {"lowlife", 3}, {"maxtotal", 6}};

// Used to keep the debug menu entries out of the world editor.
bool InWorldEditor()
{
    return wdGetProgramHooks().m_IsWorldEditor();
}

// Removes at most one entry and keeps the order of the rest. A value that is not in the list
// changes nothing.
template <class T> void EraseFirst(qkVector<T>& list, const T& value)
{
    auto at = std::find(list.begin(), list.end(), value);
    if (at != list.end())
        list.erase(at);
}

// Linear search, so its cost grows with the list. Where one call per citizen would add up, as in
// PostLink, a set stands in for it.
template <class T> bool Holds(const qkVector<T>& list, const T& value)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Turns a null name into an empty string, so callers can test name[0] to learn whether there is a
// function to mention in a report.
const char* CitizenFunctionName()
{
    const char* name = simGetCitizenHooks().m_GetCurrentFunctionName();
    return name != nullptr ? name : "";
}

// Works as a latch: once the count of a culture reaches its threshold the flag is set, and a later
// fall in the count does not clear it here. The callers pass the count after they have raised it,
// so the citizen that reaches the threshold is the one that trips it.
void ImmigrationStartTest(int32_t culture, uint32_t count)
{
    // The culture is tested before it indexes the flags, so -1 or another value outside the
    // cultures ends here.
    simDemography* demography = simDemography::Get();
    if (demography == nullptr || !simIsCulture(culture) || demography->m_ImmigrationStarted[culture])
        return;
    if (int64_t(count) >= int64_t(demography->GetImmigrationStartThreshold(culture)))
        demography->m_ImmigrationStarted[culture] = true;
}

// A plain function for the menu to call. It looks the manager up at the time of the call and does
// nothing when there is none.
void DumpCitoyenCommand()
{
    if (const simCitoyenManager* manager = simCitoyenManager::Get())
        manager->DumpCitoyen();
}

} // namespace

// Both switches are flipped from the debug menu and read by CheckConsistency. While they are off,
// the two checks that walk the citizens are skipped.
bool simCitoyenManager::s_CheckJobLinks = false;
bool simCitoyenManager::s_CheckCultures = false;

simCitoyenManager::simCitoyenManager()
{
    // Published before Reset runs, so anything reached from there that calls Get() already finds
    // this manager.
    s_CitoyenManager = this;
    Reset();
    // The identity manager and the followed citizen come with the citizens' companions.
    if (!InWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddSketchToggleGroup("Debug Citizen");
            menu->AddSketchToggle("Debug Citizen", "Job Perdu", &s_CheckJobLinks, nullptr);
            menu->AddSketchToggle("Debug Citizen", "Wrong Culture", &s_CheckCultures, nullptr);
        }
}

// The citizens go before the companions, since DestroyAll still calls SetScriptCitizen.
simCitoyenManager::~simCitoyenManager()
{
    DestroyAll();
    DestroyCompanions();
    // A manager built later has put itself in the pointer; this test keeps the older one from
    // clearing it.
    if (s_CitoyenManager == this)
        s_CitoyenManager = nullptr;
}

simCitoyenManager* simCitoyenManager::Get()
{
    return s_CitoyenManager;
}

// Frees the citizens without calling OnDeleted, so it does not detach them one by one from
// buildings or segments as DeleteLeavingCitizens does. It fits the end of the manager or the
// replacement of the whole town. The counts per culture are left alone; a load clears them itself
// in Serialize.
void simCitoyenManager::DestroyAll()
{
    for (simCitoyen* citizen : m_Citizens)
        delete citizen;
    m_Citizens.clear();
    simCitoyen::NoteChange();
    m_Members.clear();
    m_Leaving.clear();
    for (auto& list : m_Homeless)
        list.clear();
    for (uint32_t& count : m_CountPerActivity)
        count = 0;
    // The scripted citizen may be one of those just freed, so the pointer is dropped with them.
    SetScriptCitizen(nullptr, -1);
}

// Returns false when the table does not know citoyen.ini; the companions, the path toggle and the
// culture icons are then not set up. A file that is known but cannot be loaded is not a failure:
// each maximum becomes 1 and the setup goes on.
bool simCitoyenManager::Init()
{
    if (!InWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddCategory("Dump sim info");
            menu->AddCommand("Dump sim info", "DumpCitoyen", DumpCitoyenCommand);
        }
    cVirtualTable* table = cVirtualTable::Get();
    const qkString* path = table != nullptr ? table->Find("citoyen.ini") : nullptr;
    if (path == nullptr)
        return false;
    // The maxima matter only while m_BlockCitizens is set, see IsMaxPopReached.
    qkINI ini;
    if (ini.Load(*path, false, false))
        for (const auto& key : s_MaxPopKeys)
            m_DebugMaxPop[key.m_Index] = ini.GetInt("DEBUG_MAX_POP_CITIZEN", key.m_Key, 1);
    else
        for (const auto& key : s_MaxPopKeys)
            m_DebugMaxPop[key.m_Index] = 1;
    MakeCompanions();
    if (!InWorldEditor())
        if (coDebugMenu* menu = coDebugMenu::Get())
        {
            menu->AddSketchToggleGroup("Sim");
            menu->AddSketchToggle("Sim", "ShowAllPaths Citoyen", &m_ShowAllPaths, nullptr);
        }
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
        m_CultureIcons[c].Assign(s_CultureIcons[c]);
    return true;
}

// Moves through the citizen list in a ring, in either direction and by any step. With 5 citizens,
// cursor 0 and step -1: -1 % 5 is -1, plus 5 is 4, so the cursor lands on the last one. From
// cursor 3, step 4 gives 7 % 5 = 2.
void simCitoyenManager::MoveCursor(int32_t step)
{
    const int64_t count = int64_t(m_Citizens.size());
    if (count == 0)
    {
        m_Cursor = 0;
        return;
    }
    // The remainder of a negative number is negative or zero in C++, hence the added count and
    // second remainder. The sum is made in 64 bits so that a large step cannot overflow.
    m_Cursor = int32_t(((int64_t(m_Cursor) + step) % count + count) % count);
}

// Empties the lists without freeing the citizens, so whoever still has citizens in the manager
// must call DestroyAll first, as Serialize does. The counts per culture are not touched here
// either.
void simCitoyenManager::Reset()
{
    m_Cursor = 0;
    SetScriptCitizen(nullptr, -1);
    m_ChangedSegments.clear();
    m_Citizens.clear();
    simCitoyen::NoteChange();
    m_Members.clear();
    for (uint32_t& count : m_CountPerActivity)
        count = 0;
    m_Leaving.clear();
    for (auto& list : m_Homeless)
        list.clear();
    // Must run while the hired job components are still alive, because it writes to each of them.
    ResetHires();
    m_RoadCountdown = ROAD_COUNTDOWN;
    m_HousePhase = 0;
    // The traffic keeps its segments: the roads remove theirs as they go.
    if (m_Saynetes != nullptr)
        m_Saynetes->Reset();
    if (m_Selection != nullptr)
        m_Selection->Reset();
    simGetCitizenHooks().m_ForgetCitizen(nullptr);
}

// The new citizen is not yet in any list or count. Until AddCitizen takes it, DestroyAll will not
// free it and Contains answers false.
simCitoyen* simCitoyenManager::CreateCitizen(int32_t culture) const
{
    return new simCitoyen(culture);
}

// Takes the citizen into the list, from which the manager later deletes it. There is no test for a
// citizen that is already in, so each must be added once. A citizen without a valid culture is
// listed and counted by activity, but by no culture.
void simCitoyenManager::AddCitizen(simCitoyen* citizen)
{
    if (citizen == nullptr)
        return;
    const int32_t culture = citizen->GetCulture();
    if (simIsCulture(culture))
    {
        ++m_CountPerCulture[culture];
        ImmigrationStartTest(culture, m_CountPerCulture[culture]);
    }
    // The activity is used as an index without a test, so it must be in range before the citizen
    // is added.
    ++m_CountPerActivity[citizen->GetActivity()];
    m_Citizens.push_back(citizen);
    m_Members.insert(citizen);
    simCitoyen::NoteChange();
}

// Moves one citizen from one count to the other. An index out of range stands for no activity on
// that side: (2, -1) only takes one off activity 2, as when a citizen is deleted. A count at 0
// stays there, as the unsigned value would otherwise wrap to a huge number.
void simCitoyenManager::ChangeActivityCount(int32_t oldActivity, int32_t newActivity)
{
    const int32_t count = static_cast<int32_t>(std::size(m_CountPerActivity));
    if (oldActivity >= 0 && oldActivity < count && m_CountPerActivity[oldActivity] > 0)
        --m_CountPerActivity[oldActivity];
    if (newActivity >= 0 && newActivity < count)
        ++m_CountPerActivity[newActivity];
}

uint32_t simCitoyenManager::GetActivityCount(int32_t activity) const
{
    const int32_t count = static_cast<int32_t>(std::size(m_CountPerActivity));
    return activity >= 0 && activity < count ? m_CountPerActivity[activity] : 0;
}

// Compares the pointer without reading through it, so it can be asked about a citizen that may
// already be deleted. A citizen marked as leaving is still contained until DeleteLeavingCitizens
// removes it.
bool simCitoyenManager::Contains(const simCitoyen* citizen) const
{
    return m_Members.count(citizen) != 0;
}

// Adjusts the counts only; the citizen's own culture is not set here. The gaining culture goes
// through the immigration test as it does for a new citizen.
void simCitoyenManager::ChangeCultureCount(int32_t oldCulture, int32_t newCulture)
{
    if (simIsCulture(oldCulture) && m_CountPerCulture[oldCulture] > 0)
        --m_CountPerCulture[oldCulture];
    if (simIsCulture(newCulture))
    {
        ++m_CountPerCulture[newCulture];
        ImmigrationStartTest(newCulture, m_CountPerCulture[newCulture]);
    }
}

// The limits apply only in the blocking mode; otherwise the answer is false whatever the
// population. The town total is tested first and stops any culture, even an invalid one. That
// total uses the list's size, so leavers not yet deleted still fill it.
bool simCitoyenManager::IsMaxPopReached(int32_t culture) const
{
    if (!m_BlockCitizens)
        return false;
    if (int64_t(m_Citizens.size()) >= int64_t(m_DebugMaxPop[simCULTURE_COUNT]))
        return true;
    return simIsCulture(culture) && simCountCitizensOfCulture(culture) >= m_DebugMaxPop[culture];
}

// Clears the home and lists the citizen under its culture, once. The search for an earlier entry
// covers the lists of every culture, so a citizen listed under a former culture is not added a
// second time. One without a valid culture loses its home but gets into no list.
void simCitoyenManager::MakeHomeless(simCitoyen* citizen)
{
    if (citizen == nullptr)
        return;
    citizen->SetHome(nullptr);
    // During PostLink the set mirrors the lists, and a lookup replaces the walk over them.
    if (m_HomelessIndexed)
    {
        if (m_HomelessIndex.count(citizen) != 0)
            return;
    }
    else
        for (const auto& list : m_Homeless)
            if (Holds(list, citizen))
                return;
    if (simIsCulture(citizen->GetCulture()))
    {
        m_Homeless[citizen->GetCulture()].push_back(citizen);
        if (m_HomelessIndexed)
            m_HomelessIndex.insert(citizen);
    }
}

// Looks through each culture's list, because the citizen's present culture need not be the one it
// was listed under. The index is kept in step, or MakeHomeless would take the citizen for listed
// and skip it.
void simCitoyenManager::RemoveFromHomelessLists(const simCitoyen* citizen)
{
    // The cast only matches the element type of the list; the pointer is compared, not written
    // through.
    for (auto& list : m_Homeless)
        EraseFirst(list, const_cast<simCitoyen*>(citizen));
    if (m_HomelessIndexed)
        m_HomelessIndex.erase(citizen);
}

// First half of a removal in two steps. The citizen leaves its culture's count at once but stays
// in m_Citizens, in m_Members and in its activity count, so walks under way and positions in the
// list stay valid. DeleteLeavingCitizens does the rest.
void simCitoyenManager::MarkLeaving(simCitoyen* citizen)
{
    // A second call for the same citizen stops here, so the culture count drops once and m_Leaving
    // holds it once.
    if (citizen == nullptr || citizen->IsLeaving())
        return;
    const int32_t culture = citizen->GetCulture();
    if (simIsCulture(culture) && m_CountPerCulture[culture] > 0)
        --m_CountPerCulture[culture];
    m_Leaving.push_back(citizen);
    citizen->SetLeaving();
    // The followed citizen and the bookmark overlay drop it.
    if (m_Selection != nullptr)
        m_Selection->ForgetCitizen(citizen);
    simGetCitizenHooks().m_ForgetCitizen(citizen);
    // Only a program with the bookmark overlay has its chooser (the simulation runner has none).
    if (simGetCitizenHooks().m_ForgetBookmarkCandidate)
        simGetCitizenHooks().m_ForgetBookmarkCandidate(citizen);
}

// Second half of the removal. It must not run inside a walk over m_Citizens, since the list is
// compacted and the citizens are freed; CheckConsistency runs it before its own walks.
void simCitoyenManager::DeleteLeavingCitizens()
{
    if (m_Leaving.empty())
        return;
    // The leavers are moved aside and the member list emptied first, so the loop does not depend
    // on m_Leaving while OnDeleted and the hooks run.
    const qkVector<simCitoyen*> leaving = m_Leaving;
    m_Leaving.clear();
    // The list loses the first entry of each leaving citizen in one pass, the others keeping their order, as
    // erasing them one by one would leave it (each erasure would shift the whole list behind it).
    std::unordered_set<const simCitoyen*> erased(leaving.begin(), leaving.end());
    // The test also takes the citizen out of the set, so it is true once for each pointer. The set
    // is captured by reference because remove_if may copy the lambda, and the copies must share
    // it.
    m_Citizens.erase(std::remove_if(m_Citizens.begin(), m_Citizens.end(),
                                    [&erased](const simCitoyen* citizen) { return erased.erase(citizen) != 0; }),
                     m_Citizens.end());
    simCitoyen::NoteChange();
    for (simCitoyen* citizen : leaving)
    {
        // From here on Contains answers false for the citizen, also to code reached from
        // OnDeleted.
        m_Members.erase(citizen);
        // The culture count was already lowered by MarkLeaving; only the activity count is still
        // to be settled.
        ChangeActivityCount(citizen->GetActivity(), -1);
        citizen->OnDeleted();
        if (m_ScriptCitizen == citizen)
            SetScriptCitizen(nullptr, -1);
        // MarkLeaving has already told these holders to drop the citizen. They are told again just
        // before the memory goes, in case one picked it up in between.
        if (m_Selection != nullptr)
            m_Selection->ForgetCitizen(citizen);
        simGetCitizenHooks().m_ForgetCitizen(citizen);
        if (simGetCitizenHooks().m_ForgetBookmarkCandidate)
            simGetCitizenHooks().m_ForgetBookmarkCandidate(citizen);
        delete citizen;
    }
}

// Reaches the citizens through the houses, so one that is on no house's resident list keeps its
// old satisfaction.
void simCitoyenManager::UpdateAllSatisfactions()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    if (houses == nullptr)
        return;
    // The pass changes only the satisfactions: the residents of a house share its residence terms.
    simResidenceMemoScope memo;
    for (entBase* house : *houses)
        if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
            for (simCitoyen* resident : *residents)
                resident->SetSatisfaction(resident->ComputeSatisfaction());
}

// Fills the caller's array, which needs room for PICK_SLOTS entries. The two flags become one
// mode: the first adds 1, the second adds 2, both give 3. The result is the number of citizens
// picked, even when the array or the identity manager is missing and nothing was filled.
int32_t simCitoyenManager::PickRandomCitizens(std::shared_ptr<simCitizenIdentity>* slots, int32_t culture, bool flag1,
                                              bool flag2)
{
    return PickCitizens(culture, [this, slots, flag1, flag2](int32_t slot, simCitoyen* citizen) {
        if (slots == nullptr || m_Identities == nullptr)
            return;
        // An identity already in the slot is reused and overwritten, so others that share that
        // pointer see the new content.
        if (!slots[slot])
            slots[slot] = std::make_shared<simCitizenIdentity>();
        m_Identities->FillIdentityForCitizen(*slots[slot], citizen, (flag1 ? 1 : 0) + (flag2 ? 2 : 0));
    });
}

// Same choice of citizens and same mode value, but the identity is filled through the hook by slot
// number instead of in a caller's array.
int32_t simCitoyenManager::PickRandomCitizens(int32_t culture, bool flag1, bool flag2)
{
    const int32_t mode = (flag1 ? 1 : 0) + (flag2 ? 2 : 0);
    return PickCitizens(culture, [mode](int32_t slot, simCitoyen* citizen) {
        simGetCitizenHooks().m_FillIdentityForCitizen(slot, citizen, mode);
    });
}

// Picks up to PICK_SLOTS different citizens. Each slot draws a random start and walks the list
// from there, wrapping round, to the first citizen that matches and is not picked yet. With 5
// citizens and start 3 the order is 3, 4, 0, 1, 2. A culture out of range means any culture.
int32_t simCitoyenManager::PickCitizens(int32_t culture, const std::function<void(int32_t, simCitoyen*)>& fill)
{
    const uint32_t count = uint32_t(m_Citizens.size());
    if (count == 0)
        return 0;
    const bool anyCulture = !simIsCulture(culture);
    qkVector<const simCitoyen*> picked;
    int32_t filled = 0;
    qkRandom& random = qkGetRandom();
    for (int32_t slot = 0; slot < PICK_SLOTS; ++slot)
    {
        // One number is drawn for each slot tried, including a last one that finds nobody, so a
        // change here shifts the random sequence for later users of the generator.
        const uint32_t start = uint32_t(random.Next()) % count;
        simCitoyen* found = nullptr;
        for (uint32_t i = 0; i < count && found == nullptr; ++i)
        {
            simCitoyen* candidate = m_Citizens[(start + i) % count];
            if ((anyCulture || candidate->GetCulture() == culture) && !Holds(picked, (const simCitoyen*)candidate))
                found = candidate;
        }
        // A full turn found nobody, and later slots would find nobody either, so the search ends
        // and the slots filled stay contiguous from 0.
        if (found == nullptr)
            break;
        picked.push_back(found);
        // A slot that the identity manager cannot fill still counts.
        fill(filled, found);
        ++filled;
    }
    return filled;
}

const qkString& simCitoyenManager::GetCultureIcon(int32_t culture) const
{
    // Static because the function returns a reference, which must outlive the call.
    static const qkString s_None;
    return simIsCulture(culture) ? m_CultureIcons[culture] : s_None;
}

float simCitoyenManager::GetJoblessCount() const
{
    return float(simCountJobless());
}

// The share is taken of the whole town, not of the culture: 5 jobless of a culture among 50
// citizens give 10, however many citizens that culture has. An empty town gives 0 instead of a
// division by zero.
float simCitoyenManager::GetJoblessPercentOfCulture(int32_t culture) const
{
    if (m_Citizens.empty())
        return 0.0f;
    return float(simCountJoblessOfCulture(culture)) * 100.0f / float(m_Citizens.size());
}

// Writes the count, then the citizens in list order, so two towns with the same citizens in
// another order give different output.
void simCitoyenManager::WriteCheckState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(uint32_t(m_Citizens.size()));
    for (const simCitoyen* citizen : m_Citizens)
        citizen->WriteCheckState(stream);
}

// Leavers are not in this number, as MarkLeaving took them off; GetLeaverCount gives those still
// waiting to be deleted.
uint32_t simCitoyenManager::GetCitizenCount(int32_t culture) const
{
    return simIsCulture(culture) ? m_CountPerCulture[culture] : 0;
}

uint32_t simCitoyenManager::GetLeaverCount(int32_t culture) const
{
    uint32_t count = 0;
    for (const simCitoyen* citizen : m_Leaving)
        if (citizen->GetCulture() == culture)
            ++count;
    return count;
}

// Adds one citizen of the culture to each segment of the path. A segment that appears twice in the
// path is counted twice, and RemovePathTraffic takes it off twice. Both must be called with the
// same path and culture, or the counts drift.
void simCitoyenManager::AddPathTraffic(const simPath& path, int32_t culture)
{
    // The walk uses a copy, so it holds even if the caller's path is changed while the hook runs.
    const simPath copy = path;
    for (srdMeshSegment* segment : copy)
        if (segment != nullptr)
            simGetCitizenHooks().m_AddSegmentTraffic(segment, culture, +1);
}

void simCitoyenManager::RemovePathTraffic(const simPath& path, int32_t culture)
{
    const simPath copy = path;
    for (srdMeshSegment* segment : copy)
        if (segment != nullptr)
            simGetCitizenHooks().m_AddSegmentTraffic(segment, culture, -1);
}

// Counts a hire on the workplace and remembers the component for ResetHires. A component hired
// into twice is in the list twice, which only means its count is zeroed twice.
void simCitoyenManager::NoteHire(simJobComponent* job)
{
    if (job == nullptr)
        return;
    ++job->m_HireCount;
    m_HiredThisPass.push_back(job);
}

void simCitoyenManager::ResetHires()
{
    for (simJobComponent* job : m_HiredThisPass)
        job->m_HireCount = 0;
    m_HiredThisPass.clear();
}

// A citizen whose job path uses the removed segment loses its job at once, unlike after
// OnRoadSegmentChanged, where the job is kept and the path is looked for again.
void simCitoyenManager::OnRoadSegmentRemoved(srdMeshSegment* segment)
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    for (simCitoyen* citizen : m_Citizens)
    {
        if (!Holds(citizen->GetPath(simSLOT_JOB), segment))
            continue;
        // The trace is made before LeaveJob, while the citizen still has the workplace it is shown
        // on.
        if (citizen->HasJob())
        {
            char text[96];
            std::snprintf(text, sizeof text, "Job -1 %s (road) 0x%x",
                          simCultureManager::GetCultureName(citizen->GetCulture()), citizen->GetGuid());
            hooks.m_ShowTrace(citizen->GetJob(), text);
        }
        citizen->LeaveJob(false);
    }
}

// Takes the affected job paths out of use and leaves the new search to ProcessChangedSegments. In
// between, the citizen has its job but an empty path and no traffic.
void simCitoyenManager::OnRoadSegmentChanged(srdMeshSegment* segment)
{
    for (simCitoyen* citizen : m_Citizens)
    {
        if (!Holds(citizen->GetPath(simSLOT_JOB), segment))
            continue;
        // Must come before the path is emptied, as the path tells which segments to take the
        // traffic off.
        RemovePathTraffic(citizen->GetPath(simSLOT_JOB), citizen->GetCulture());
        citizen->SetPath(simSLOT_JOB, simPath());
        citizen->SetJobPathDirty(true);
    }
    // Noted even when no job path uses the segment, so the delayed pass still runs and refreshes
    // the job reach.
    if (!Holds(m_ChangedSegments, segment))
        m_ChangedSegments.push_back(segment);
}

// Waits for ROAD_COUNTDOWN calls with changes pending, then handles them together. With a
// countdown of 3, three calls only count down and the fourth recomputes. Further changes join the
// same wait and do not restart it.
void simCitoyenManager::ProcessChangedSegments()
{
    if (m_ChangedSegments.empty())
        return;
    if (m_RoadCountdown > 0)
    {
        --m_RoadCountdown;
        return;
    }
    RecomputeDirtyJobPaths();
    m_ChangedSegments.clear();
    m_RoadCountdown = ROAD_COUNTDOWN;
    // Comes after the paths are settled, so it sees the jobs that were lost for want of a road.
    simGetCitizenHooks().m_RefreshJobReach();
}

// Gives each citizen marked by OnRoadSegmentChanged a new job path with its traffic, or takes its
// job away when no path is found. One without a home or a job only loses the mark; its path stays
// as it is.
void simCitoyenManager::RecomputeDirtyJobPaths()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    // A citizen that loses its job here stays in the list, so the walk by index is safe.
    for (size_t i = 0; i < m_Citizens.size(); ++i)
    {
        simCitoyen* citizen = m_Citizens[i];
        if (!citizen->IsJobPathDirty())
            continue;
        citizen->SetJobPathDirty(false);
        if (citizen->GetHome() == nullptr || !citizen->HasJob())
            continue;
        simPath path;
        if (hooks.m_ComputeJobPath(citizen->GetHome(), citizen->GetJob(), citizen->GetCulture(), path))
        {
            citizen->SetPath(simSLOT_JOB, path);
            // The old path's traffic went off when the citizen was marked, so the new one is added
            // without removing anything first.
            AddPathTraffic(citizen->GetPath(simSLOT_JOB), citizen->GetCulture());
        }
        else
            citizen->LeaveJob(false);
    }
}

// Rebuilds the segment counts from the paths. The clearing comes first because AddPathTraffic adds
// to what is there. Citizens waiting for a new path are left out: their traffic is already off,
// and RecomputeDirtyJobPaths will add it.
void simCitoyenManager::RefreshAllJobTraffic()
{
    simGetCitizenHooks().m_ClearAllSegmentTraffic();
    // Every job path that is held counts, a homeless worker's too: its traffic is taken off again when it leaves
    // the job, and a loaded city counts it as well.
    for (const simCitoyen* citizen : m_Citizens)
        if (citizen->HasJob() && !citizen->IsJobPathDirty())
            AddPathTraffic(citizen->GetPath(simSLOT_JOB), citizen->GetCulture());
}

// Looks for citizens whose workplace does not list them as a worker. In the first check after
// PostLink such a citizen leaves the job; in later ones the mismatch is only reported. A workplace
// without a job component is passed over.
void simCitoyenManager::CheckJobLinks()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const char* function = CitizenFunctionName();
    for (size_t i = 0; i < m_Citizens.size(); ++i)
    {
        simCitoyen* citizen = m_Citizens[i];
        if (citizen->IsLeaving() || !citizen->HasJob())
            continue;
        const simJobComponent* job = hooks.m_GetJobComponent(citizen->GetJob());
        if (job == nullptr || job->HasWorker(citizen))
            continue;
        if (m_PostLinked)
        {
            // Read before LeaveJob, after which the citizen no longer names the workplace.
            const uint32_t workplace = hooks.m_GetEntityId(citizen->GetJob());
            citizen->LeaveJob(false);
            qkREPORT(wdMSG_ERROR, "Error : After loading, i nvalid link citizen to job (entity job : 0x%x)", workplace);
        }
        else if (function[0] != 0)
            qkREPORT(wdMSG_WARNING, "After %s, invalid link citizen to job", function);
        else
            qkREPORT(wdMSG_WARNING, "Invalid link citizen to job");
    }
    // Ends the repairing mode, so a mismatch that arises during play is reported and left in place
    // for inspection.
    m_PostLinked = false;
}

void simCitoyenManager::CheckCultures()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    const char* function = CitizenFunctionName();
    // Each repair makes the citizen homeless, so a citizen matches at most once and the walk ends.
    for (size_t i = 0; i < m_Citizens.size(); ++i)
    {
        simCitoyen* citizen = m_Citizens[i];
        // Kept in a local because MakeHomeless clears the citizen's home before the house is told
        // to remove its resident.
        entBase* house = citizen->GetHome();
        if (citizen->IsLeaving() || house == nullptr || hooks.m_HouseAcceptsCulture(house, citizen->GetCulture()))
            continue;
        if (function[0] != 0)
            qkREPORT(wdMSG_WARNING, "After %s, citizen of invalid culture (%d in %d) ", function, citizen->GetCulture(),
                     hooks.m_GetHouseCulture(house));
        else
            qkREPORT(wdMSG_WARNING, "citizen of invalid culture");
        citizen->LeaveJob(false);
        MakeHomeless(citizen);
        hooks.m_RemoveResident(house, citizen, true);
    }
}

// Deletion goes first so that the later steps do not walk citizens that are about to be freed. The
// road changes come last, after the checks may have ended some jobs.
void simCitoyenManager::CheckConsistency()
{
    DeleteLeavingCitizens();
    SyncFollowedCitizen();
    if (s_CheckJobLinks)
        CheckJobLinks();
    if (s_CheckCultures)
        CheckCultures();
    ProcessChangedSegments();
}

// Draws debug aids only. The paths are limited to the residents of selected houses, and a homeless
// citizen's are therefore not drawn.
void simCitoyenManager::Render()
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    if (m_ShowAllPaths)
        if (const qkVector<entBase*>* houses = hooks.m_GetHousings())
            for (entBase* house : *houses)
                if (hooks.m_IsSelectedHousing(house))
                    if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
                        for (const simCitoyen* resident : *residents)
                            resident->DrawPaths();
    if (m_BlockCitizens)
        hooks.m_DrawDebugText(150, 150, "Debug Bloc Citizen Mode", 0xFFFFFF00u);
    if (m_Saynetes != nullptr)
        m_Saynetes->DebugDraw();
}

// Writes workers by workplace, residents by house, the jobless and the homeless. Comparing the
// sections shows links that only one side holds, as the first two come from the buildings and the
// jobless from the citizens.
void simCitoyenManager::Dump(std::FILE* file) const
{
    simCitizenHooks& hooks = simGetCitizenHooks();
    std::fputs("*********************************************************\n", file);
    std::fputs("* ENTREPRISES\n\n", file);
    if (const qkVector<entBase*>* workplaces = hooks.m_GetWorkplaces())
        for (entBase* workplace : *workplaces)
            if (const simJobComponent* job = hooks.m_GetJobComponent(workplace))
            {
                std::fprintf(file, "Ent 0x%x : \t\t", hooks.m_GetEntityId(workplace));
                for (const simCitoyen* worker : job->GetWorkers())
                    std::fprintf(file, "0x%x\t", worker->GetGuid());
                std::fputs("\n", file);
            }
    std::fputs("\n\n*********************************************************\n", file);
    std::fputs("* MAISONS\n\n", file);
    if (const qkVector<entBase*>* houses = hooks.m_GetHousings())
        for (entBase* house : *houses)
        {
            std::fprintf(file, "Mai 0x%x : \t\t", hooks.m_GetEntityId(house));
            if (const qkVector<simCitoyen*>* residents = hooks.m_GetResidents(house))
                for (const simCitoyen* resident : *residents)
                    std::fprintf(file, "0x%x\t", resident->GetGuid());
            std::fputs("\n", file);
        }
    std::fputs("\n\n*********************************************************\n", file);
    std::fputs("* CHOMEURS", file);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        // Delays the culture's heading until its first entry, so a culture without jobless
        // residents prints nothing. Citizens without a home are left out here and appear in the
        // next section.
        bool any = false;
        for (const simCitoyen* citizen : m_Citizens)
            if (citizen->GetCulture() == c && citizen->GetHome() != nullptr && !citizen->HasJob())
            {
                if (!any)
                    std::fprintf(file, "\n\n%s", simCultureManager::GetCultureName(c));
                any = true;
                std::fprintf(file, "\n0x%x", citizen->GetGuid());
            }
    }
    std::fputs("\n\n*********************************************************\n", file);
    std::fputs("* SANS DOMICILE", file);
    for (int32_t c = 0; c < simCULTURE_COUNT; ++c)
    {
        if (m_Homeless[c].empty())
            continue;
        std::fprintf(file, "\n\n%s", simCultureManager::GetCultureName(c));
        for (const simCitoyen* citizen : m_Homeless[c])
            std::fprintf(file, "\n0x%x", citizen->GetGuid());
    }
}

// Uses the first free number and so overwrites no earlier dump: with DumpCitoyen0.txt and
// DumpCitoyen1.txt present it writes DumpCitoyen2.txt. False means the file could not be opened.
bool simCitoyenManager::DumpCitoyen() const
{
    char name[64];
    for (int32_t n = 0;; ++n)
    {
        std::snprintf(name, sizeof name, "DumpCitoyen%d.txt", n);
        if (!pfDiskPathExists(name))
            break;
    }
    std::FILE* file = std::fopen(pfDiskPath(name).c_str(), "w+");
    if (file == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "Unable to dump <%s>", name);
        return false;
    }
    Dump(file);
    std::fclose(file);
    return true;
}

// Keeps the road countdown, so a restored town recomputes its paths on the same step. The record
// is two 4-byte values, the 8 bytes LoadStepState insists on.
void simCitoyenManager::SaveStepState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(STEP_STATE_VERSION);
    out.I32(m_RoadCountdown);
}

bool simCitoyenManager::LoadStepState(qkStreamIO& stream, uint32_t length)
{
    if (length != 8 || stream.GetRemaining() < length)
        return false;
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    const int32_t countdown = in.I32();
    // The range test comes before the member is written, so a refused record leaves the running
    // countdown as it was.
    if (!in.Ok() || version != STEP_STATE_VERSION || countdown < 0 || countdown > ROAD_COUNTDOWN)
        return false;
    m_RoadCountdown = countdown;
    return true;
}

// Saves leavers as positions in the citizen list, which must therefore be restored in the same
// order. With 10 citizens and leavers at 3 and 7 the record holds the version, 10, 2, 3 and 7: 12
// bytes of header and 8 of positions.
void simCitoyenManager::SaveLeavingState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(LEAVING_STATE_VERSION);
    out.U32(uint32_t(m_Citizens.size()));
    out.U32(uint32_t(m_Leaving.size()));
    for (uint32_t i = 0; i < m_Citizens.size(); ++i)
        if (m_Citizens[i]->IsLeaving())
            out.U32(i);
}

// Needs the citizens to be loaded already. The whole record is read and tested before anyone is
// marked, so a refused one changes nothing.
bool simCitoyenManager::LoadLeavingState(qkStreamIO& stream, uint32_t length)
{
    if (length < 12 || stream.GetRemaining() < length)
        return false;
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    const uint32_t citizens = in.U32();
    const uint32_t count = in.U32();
    // The size is worked out in 64 bits, where a large count cannot wrap round to a matching
    // length.
    if (!in.Ok() || version != LEAVING_STATE_VERSION || citizens != m_Citizens.size() || count > citizens ||
        uint64_t(length) != 12 + uint64_t(count) * 4)
        return false;
    qkVector<uint32_t> positions;
    positions.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const uint32_t position = in.U32();
        // Ascending positions within the list, each once.
        if (!in.Ok() || position >= citizens || (!positions.empty() && position <= positions.back()))
            return false;
        positions.push_back(position);
    }
    // The leaving list comes back in position order, not in the order of the original marks.
    // PostLink skips marked citizens when it recounts the cultures, so their counts come out right
    // if it runs later.
    for (uint32_t position : positions)
        MarkLeaving(m_Citizens[position]);
    return true;
}

// One pair of 4-byte values per citizen in list order, without identifiers, so the record fits
// only the same list. Three citizens take 8 + 3 * 8 = 32 bytes.
void simCitoyenManager::SaveActivityState(qkStreamIO& stream) const
{
    simBlockWriter out(stream);
    out.U32(ACTIVITY_STATE_VERSION);
    out.U32(uint32_t(m_Citizens.size()));
    for (const simCitoyen* citizen : m_Citizens)
    {
        out.I32(citizen->GetActivity());
        out.F32(citizen->GetLastActivityChange());
    }
}

bool simCitoyenManager::LoadActivityState(qkStreamIO& stream, uint32_t length)
{
    if (length < 8 || stream.GetRemaining() < length)
        return false;
    simBlockReader in(stream);
    const uint32_t version = in.U32();
    const uint32_t count = in.U32();
    if (!in.Ok() || version != ACTIVITY_STATE_VERSION || count != m_Citizens.size() ||
        uint64_t(length) != 8 + uint64_t(count) * 8)
        return false;
    qkVector<std::pair<int32_t, float>> values;
    values.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const int32_t activity = in.I32();
        const float lastChange = in.F32();
        // The activity will index m_CountPerActivity below, so a value out of range refuses the
        // record before any citizen is changed.
        if (!in.Ok() || activity < 0 || activity >= int32_t(std::size(m_CountPerActivity)))
            return false;
        values.push_back({activity, lastChange});
    }
    // RestoreActivity leaves the counts alone, so they are rebuilt here from zero.
    for (uint32_t& value : m_CountPerActivity)
        value = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        m_Citizens[i]->RestoreActivity(values[i].first, values[i].second);
        ++m_CountPerActivity[values[i].first];
    }
    return true;
}

// Reading replaces the whole town; on failure it is left empty, not half loaded. On success the
// citizens still hold saved references, and RelinkAll and PostLink must run before they are used.
bool simCitoyenManager::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (reading)
    {
        // DestroyAll must precede Reset, which would empty the list and lose the citizens without
        // freeing them.
        DestroyAll();
        Reset();
        m_PostLinked = false;
        for (uint32_t& count : m_CountPerCulture)
            count = 0;
    }
    qkSerializeTag tag(stream, BLOCK_VERSION);
    const uint32_t version = tag.GetVersion();
    bool ok = true;
    if (!reading)
    {
        simDemography* demography = simDemography::Get();
        bool none[simCULTURE_COUNT] = {};
        simDemography::SerializeFlags(stream, demography != nullptr ? demography->m_ImmigrationStarted : none);
        simBlockWriter out(stream);
        out.U32(uint32_t(m_Citizens.size()));
        for (simCitoyen* citizen : m_Citizens)
            citizen->Serialize(stream);
        return tag.CheckSectionTag() && out.Ok();
    }
    if (version > BLOCK_VERSION)
    {
        tag.CheckSectionTag();
        qkREPORT(qkERR_CORRUPT_DATA, "[simCitoyenManager] the citizens were saved by a newer version (%u)", version);
        return false;
    }
    // Only blocks of this version have the immigration flags ahead of the citizens. Without a
    // demography they go to a scratch array, so the stream still moves past them.
    if (version == 1)
    {
        simDemography* demography = simDemography::Get();
        bool scratch[simCULTURE_COUNT] = {};
        ok = simDemography::SerializeFlags(stream, demography != nullptr ? demography->m_ImmigrationStarted : scratch);
    }
    simBlockReader in(stream);
    // The smallest citizen block (version 0, empty strings) holds 73 bytes: the count must fit in what is left.
    const uint32_t count = ok ? in.Count(73) : 0;
    ok = ok && in.Ok();
    for (uint32_t i = 0; i < count && ok; ++i)
    {
        simCitoyen* citizen = new simCitoyen();
        if (!citizen->Serialize(stream))
        {
            // This citizen is not in m_Citizens yet, so the clean-up after the loop would miss it.
            simGetCitizenHooks().m_UnregisterCitizen(citizen);
            delete citizen;
            ok = false;
            break;
        }
        m_Citizens.push_back(citizen);
        m_Members.insert(citizen);
        simCitoyen::NoteChange();
    }
    // The section tag is checked first so that the call is made even when reading has already
    // failed.
    ok = tag.CheckSectionTag() && ok && !stream.HasDataError();
    if (!ok)
    {
        qkREPORT(qkERR_CORRUPT_DATA, "[simCitoyenManager] damaged save: the citizen block cannot be read");
        // The citizens read so far leave the identifier register before they go.
        for (simCitoyen* citizen : m_Citizens)
            simGetCitizenHooks().m_UnregisterCitizen(citizen);
        DestroyAll();
        return false;
    }
    m_NeedsRelink = true;
    return true;
}

// Runs once after each load; the flag makes further calls do nothing. Either the game mode's link
// step or PostLink may come first.
void simCitoyenManager::RelinkAll()
{
    if (!m_NeedsRelink)
        return;
    m_NeedsRelink = false;
    for (simCitoyen* citizen : m_Citizens)
        citizen->Relink();
}

// Rebuilds what the save does not hold: the counts per culture and activity, and the index of
// homeless citizens. The culture counts are raised directly, without the immigration test.
void simCitoyenManager::PostLink()
{
    qkProbase::StartSample("simCitoyenManager::PostLink");
    // The citizens' references must be live objects before they are used here: when the game mode's link step
    // has not relinked them yet, it is done now (once).
    RelinkAll();
    for (uint32_t& count : m_CountPerCulture)
        count = 0;
    for (uint32_t& count : m_CountPerActivity)
        count = 0;
    // Linking may call MakeHomeless for many citizens. The set spares each call a walk over the
    // lists, and it must be filled from them before it is switched on.
    m_HomelessIndex.clear();
    for (const auto& list : m_Homeless)
        m_HomelessIndex.insert(list.begin(), list.end());
    m_HomelessIndexed = true;
    for (simCitoyen* citizen : m_Citizens)
    {
        // Counted before the citizen's own PostLink, so an activity change made there would move a
        // citizen that is already counted. The culture is read afterwards and counted as that step
        // leaves it.
        ++m_CountPerActivity[citizen->GetActivity()];
        citizen->PostLink();
        // A leaver (the leaving record marked it) no longer counts, as MarkLeaving left it.
        if (simIsCulture(citizen->GetCulture()) && !citizen->IsLeaving())
            ++m_CountPerCulture[citizen->GetCulture()];
    }
    m_HomelessIndexed = false;
    m_HomelessIndex.clear();
    m_PostLinked = true;
    qkProbase::StopSample();
}

// Opens a period in which FindBestHouse can answer from an index instead of scanning the houses.
// EndArrivalIndex closes it. Without a house list there is no index, and searches go on as usual.
void simCitoyenManager::BeginArrivalIndex()
{
    const qkVector<entBase*>* houses = simGetCitizenHooks().m_GetHousings();
    m_ArrivalIndex = houses != nullptr ? std::make_unique<simArrivalIndex>(*houses) : nullptr;
}

void simCitoyenManager::EndArrivalIndex()
{
    // Settled before it is destroyed, as the index cannot be reached after the reset.
    if (m_ArrivalIndex != nullptr)
        m_ArrivalIndex->Settle();
    m_ArrivalIndex.reset();
}

// Returns null and leaves best untouched when there is no citizen, no house list or no valid
// culture. The index serves only searches with owner -1; a search for a particular owner scans the
// houses even while the index exists.
entBase* simCitoyenManager::FindBestHouse(simCitoyen* citizen, float& best, int32_t owner) const
{
    if (citizen == nullptr)
        return nullptr;
    const int32_t culture = citizen->GetCulture();
    simCitizenHooks& hooks = simGetCitizenHooks();
    const qkVector<entBase*>* houses = hooks.m_GetHousings();
    entBase* result = nullptr;
    if (houses == nullptr || !simIsCulture(culture))
        return result;
    if (m_ArrivalIndex != nullptr && owner == -1)
        return m_ArrivalIndex->Find(citizen, best, m_Citizens.size());
    return simArrivalIndex::Scan(*houses, citizen, owner, best);
}
