// simCitoyenManager: every citizen of the town, the counts and lists around them, road changes and their checks.
#pragma once

#include "qkString.h"
#include "qkVector.h"
#include "simCitoyen.h"
#include "simCultureManager.h"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <unordered_set>

class entBase;
class qkStreamIO;
class simArrivalIndex;
class saySayneteController;
class simCitizenIdentity;
class simCitizenIdentityManager;
class simCitoyenSelection;
class simTrafficManager;
class simJobComponent;
class srdMeshSegment;

// The six house lists of the housing passes, one per culture, each sorted by decreasing attraction for it.
struct simHouseLists
{
    qkVector<entBase*> m_Lists[6];
};

// Owned by the city and published while it lives. It owns the citizens (in order of arrival), counts them by
// culture, lists the homeless of each culture and those leaving the town, queues the road segments whose change
// cut job paths and recomputes those paths after a delay of steps, and checks the links between citizens and
// buildings after each step. Once citoyen.ini is found its start-up makes the companions of the citizens: the
// identity manager, the followed citizen, the traffic manager and the street scenes, which it owns.
class simCitoyenManager
{
public:
    // The version of the manager's save block, and the road-change countdown's start.
    static constexpr uint32_t BLOCK_VERSION = 1;
    static constexpr int32_t ROAD_COUNTDOWN = 2;
    // The step-state record of the manager: its identifier (the four bytes "CITM") and version.
    static constexpr uint32_t STEP_STATE_ID = 0x4D544943u;
    static constexpr uint32_t STEP_STATE_VERSION = 1;
    // How many identity slots PickRandomCitizens fills at most.
    static constexpr int32_t PICK_SLOTS = 20;

    simCitoyenManager();
    virtual ~simCitoyenManager();
    simCitoyenManager(const simCitoyenManager&) = delete;
    simCitoyenManager& operator=(const simCitoyenManager&) = delete;

    // The published instance, or null.
    static simCitoyenManager* Get();

    // Reads citoyen.ini (the debug maxima), makes the companions and sets the culture icons; false, and nothing
    // made, when the file is not found (a world without its data runs without traffic or street scenes).
    bool Init();
    // The companions, null until Init made them.
    simTrafficManager* GetTrafficManager() const { return m_Traffic.get(); }
    saySayneteController* GetSayneteController() const { return m_Saynetes.get(); }
    simCitoyenSelection* GetSelection() const { return m_Selection.get(); }
    simCitizenIdentityManager* GetIdentities() const { return m_Identities.get(); }
    // One tick of the traffic and then the street scenes, from the game clock's last frame (milliseconds) or
    // the seconds given; the followed citizen's synchronisation.
    void UpdateTrafficAndSaynetes();
    void UpdateTrafficAndSaynetes(float seconds);
    // The road network's frame step, the last of its Process: the traffic and then the street scenes move on by
    // the game clock's last frame (milliseconds x 0.001). While the game is paused it does nothing: the city's
    // pause step advances them then. Cosmetic work, drawing from the process-wide stream: it changes no simulated
    // state, so it follows the frames, not the steps.
    void AdvanceTraffic();
    void SyncFollowedCitizen();
    // The street scenes', then the traffic's drawing.
    void RenderTrafficAndSaynetes();
    // Empties the lists and the queued road changes; the citizens are not destroyed. The countdown starts again.
    void Reset();
    // The citizens destroyed and every list emptied (a world reset: the city that goes takes its citizens).
    void DeleteAllCitizens() { DestroyAll(); }
    // Reads or writes the manager's block; false when a read found it newer or damaged, and then the manager
    // holds no citizen (a cut save never loads as a town of fewer citizens).
    bool Serialize(qkStreamIO& stream);
    void PostLink();
    void RelinkAll();

    // The step state that the city's step-state entry carries: the road-change countdown (u32 version, s32
    // countdown). Load checks the length it is given and changes nothing on a bad record.
    void SaveStepState(qkStreamIO& stream) const;
    bool LoadStepState(qkStreamIO& stream, uint32_t length);
    // The step-state record of the citizens' activities (identifier "CACT", u32 version 1, u32 count, then per
    // citizen in list order its activity s32 and the time of its last change f32), which the citizen block
    // lacks. Load takes it only when it matches the citizens read (count, activities 0 to 5, length).
    static constexpr uint32_t ACTIVITY_STATE_ID = 0x54434143u;
    static constexpr uint32_t ACTIVITY_STATE_VERSION = 1;
    void SaveActivityState(qkStreamIO& stream) const;
    bool LoadActivityState(qkStreamIO& stream, uint32_t length);
    // The step-state record of the citizens that are leaving town (identifier "LEAV", u32 version 1, u32 count of
    // citizens, u32 count of leavers, then each leaver's position in the list, ascending): a step marks them and
    // the next consistency check deletes them, so a save made between the two keeps them as leavers. Load takes
    // it only when it matches the citizens read.
    static constexpr uint32_t LEAVING_STATE_ID = 0x5641454Cu;
    static constexpr uint32_t LEAVING_STATE_VERSION = 1;
    void SaveLeavingState(qkStreamIO& stream) const;
    bool LoadLeavingState(qkStreamIO& stream, uint32_t length);

    // Citizens.
    simCitoyen* CreateCitizen(int32_t culture) const;
    void AddCitizen(simCitoyen* citizen);
    bool Contains(const simCitoyen* citizen) const;
    void ChangeCultureCount(int32_t oldCulture, int32_t newCulture);
    // The citizens in each of the six activities: a change moves one from the old count to the new.
    void ChangeActivityCount(int32_t oldActivity, int32_t newActivity);
    uint32_t GetActivityCount(int32_t activity) const;
    bool IsMaxPopReached(int32_t culture) const;
    void MakeHomeless(simCitoyen* citizen);
    void RemoveFromHomelessLists(const simCitoyen* citizen);
    void MarkLeaving(simCitoyen* citizen);
    void DeleteLeavingCitizens();
    void UpdateAllSatisfactions();
    // The housing of greatest attraction for the citizen's culture above best among those with room for it, of
    // that owner player (any for -1), that take the citizen against its satisfaction; best becomes that
    // attraction. The first of the housing list wins ties; null, best unchanged, when none qualifies.
    entBase* FindBestHouse(simCitoyen* citizen, float& best, int32_t owner) const;
    // Many arrivals between two steps (a city filled at once): from Begin to End the search for any owner walks
    // lists sorted by attraction instead of every house, with the same answers; End makes the houses' room tests
    // the walks skipped. A step may not run in between.
    void BeginArrivalIndex();
    void EndArrivalIndex();
    // Fills up to 20 identity slots with different citizens of the culture (any culture outside 0 to 5),
    // drawing the start of each search from the cosmetic stream; the number of slots filled. The slots are the
    // caller's (PICK_SLOTS of them, an empty one gets a new identity), filled by the identity manager with a
    // figure for each citizen (mode 1 with flag1, + 2 with flag2); a slot it cannot fill still counts.
    int32_t PickRandomCitizens(std::shared_ptr<simCitizenIdentity>* slots, int32_t culture, bool flag1, bool flag2);
    // The same for the slots the bookmark overlay keeps by index.
    int32_t PickRandomCitizens(int32_t culture, bool flag1, bool flag2);
    const qkString& GetCultureIcon(int32_t culture) const;
    float GetJoblessCount() const;
    float GetJoblessPercentOfCulture(int32_t culture) const;
    void WriteCheckState(qkStreamIO& stream) const;

    // Jobs, paths and traffic.
    static void AddPathTraffic(const simPath& path, int32_t culture);
    static void RemovePathTraffic(const simPath& path, int32_t culture);
    void NoteHire(simJobComponent* job);
    void ResetHires();
    void OnRoadSegmentRemoved(srdMeshSegment* segment);
    void OnRoadSegmentChanged(srdMeshSegment* segment);
    void ProcessChangedSegments();
    void RecomputeDirtyJobPaths();
    void RefreshAllJobTraffic();

    // The job and housing passes and the searches they rest on. Both passes serve the cultures in this order.
    static const int32_t PASS_ORDER[simCULTURE_COUNT];
    // The best reachable place of a kind (0 to 2 an activity, 3 a workplace) from the home, with its road path;
    // changed tells whether an activity place differs from the one the citizen has.
    bool FindPlace(int32_t kind, simCitoyen* citizen, simPlaceCandidate& candidate, entBase* home, bool& changed);
    bool FindJobFromHome(simCitoyen* citizen, simPlaceCandidate& candidate);
    void AllJoblessFindAJob();
    void AllHomelessFindAHome();
    // Every stride-th house (from a phase that moves by one a call) in the list of each culture it has room for,
    // each list sorted by decreasing attraction (equal attractions keep the housing list's order).
    void BuildHouseLists(simHouseLists& lists, uint32_t stride);
    static void RemoveHouseFromLists(simHouseLists& lists, const entBase* house);
    bool MoveIntoHouse(simCitoyen* citizen, entBase* house);
    // The moves of one citizen that a citizen move command asks for. GiveWorkplace: the citizen, from its home,
    // is hired by the workplace when it has a free job for the citizen's culture and a road path to it (its old
    // job is left first); true when it works there. HouseHomeless: a homeless citizen moves into the first house
    // of its culture's list (by decreasing attraction) that has room and takes it, then looks for a job from
    // there, as the homeless pass does for everyone; otherwise it stays on the homeless list. True when housed.
    bool GiveWorkplace(simCitoyen* citizen, entBase* workplace);
    bool HouseHomeless(simCitoyen* citizen);
    // A resident is evicted (it leaves its job and becomes homeless); a citizen moves out of its home.
    void Evict(entBase* house, simCitoyen* resident);
    void MoveOut(entBase* house, simCitoyen* citizen);
    // The phase counter of BuildHouseLists (the step state keeps it).
    uint32_t GetHousePhase() const { return m_HousePhase; }
    void SetHousePhase(uint32_t phase) { m_HousePhase = phase; }
    // The step-state record of the phase counter: the bytes "HPHS", u32 version 1, u32 phase.
    static constexpr uint32_t PHASE_STATE_ID = 0x53485048u;
    static constexpr uint32_t PHASE_STATE_VERSION = 1;
    void SavePhaseState(qkStreamIO& stream) const;
    bool LoadPhaseState(qkStreamIO& stream, uint32_t length);

    // Checks, debug and dumps.
    void CheckConsistency();
    void Render();
    void Dump(std::FILE* file) const;
    // Writes the first free "DumpCitoyen%d.txt" of the working folder; false when it cannot be opened.
    bool DumpCitoyen() const;

    const qkVector<simCitoyen*>& GetCitizenList() const { return m_Citizens; }
    // The developer keys' citizen cursor: an index into the citizen list, stepped with wrap-around (0 with no
    // citizen); the citizen under it, or null.
    void MoveCursor(int32_t step);
    int32_t GetCursor() const { return m_Cursor; }
    simCitoyen* GetCursorCitizen() const
    {
        return m_Cursor >= 0 && size_t(m_Cursor) < m_Citizens.size() ? m_Citizens[size_t(m_Cursor)] : nullptr;
    }
    // The scripts' current citizen, which the formulas read, and its index (-1 for none); a citizen destroyed
    // while it is current leaves none current.
    void SetScriptCitizen(simCitoyen* citizen, int32_t index)
    {
        m_ScriptCitizen = citizen;
        m_ScriptCitizenIndex = index;
    }
    simCitoyen* GetScriptCitizen() const { return m_ScriptCitizen; }
    int32_t GetScriptCitizenIndex() const { return m_ScriptCitizenIndex; }
    const qkVector<simCitoyen*>& GetLeaving() const { return m_Leaving; }
    const qkVector<simCitoyen*>& GetHomeless(int32_t culture) const { return m_Homeless[culture]; }
    const qkVector<srdMeshSegment*>& GetChangedSegments() const { return m_ChangedSegments; }
    const qkVector<simJobComponent*>& GetHiredThisPass() const { return m_HiredThisPass; }
    int32_t GetRoadCountdown() const { return m_RoadCountdown; }
    int32_t GetDebugMaxPop(int32_t index) const { return m_DebugMaxPop[index]; }
    bool IsPostLinked() const { return m_PostLinked; }
    // The citizens of a culture in the town and not leaving, and those of it on the leaving list.
    uint32_t GetCitizenCount(int32_t culture) const;
    uint32_t GetLeaverCount(int32_t culture) const;

    // The debug switches: "Job Perdu" and "Wrong Culture" (settings, off by default, whatever the window mode),
    // the debug mode that refuses citizens beyond the maxima, and "ShowAllPaths Citoyen".
    static bool s_CheckJobLinks;
    static bool s_CheckCultures;
    bool m_BlockCitizens = false;
    bool m_ShowAllPaths = false;

private:
    // The picks of PickRandomCitizens, each handed to fill with its slot.
    int32_t PickCitizens(int32_t culture, const std::function<void(int32_t, simCitoyen*)>& fill);
    void DestroyAll();
    void CheckJobLinks();
    void CheckCultures();
    void MakeCompanions();
    void DestroyCompanions();

    qkVector<srdMeshSegment*> m_ChangedSegments;
    qkVector<simCitoyen*> m_Citizens;
    // The same citizens as a set, for the membership test of the passes.
    std::unordered_set<const simCitoyen*> m_Members;
    std::unique_ptr<simArrivalIndex> m_ArrivalIndex;
    qkVector<simCitoyen*> m_Leaving;
    qkVector<simCitoyen*> m_Homeless[simCULTURE_COUNT];
    qkVector<simJobComponent*> m_HiredThisPass;
    qkString m_CultureIcons[simCULTURE_COUNT];
    int32_t m_DebugMaxPop[simCULTURE_COUNT + 1] = {};
    uint32_t m_CountPerCulture[simCULTURE_COUNT] = {};
    uint32_t m_CountPerActivity[6] = {};
    bool m_PostLinked = false;
    // While the post-link runs, the citizens in the homeless lists, so that listing 100,000 of them stays linear.
    std::unordered_set<const simCitoyen*> m_HomelessIndex;
    bool m_HomelessIndexed = false;
    int32_t m_RoadCountdown = ROAD_COUNTDOWN;
    uint32_t m_HousePhase = 0;
    // Set by a load until the citizens' references are live objects again.
    bool m_NeedsRelink = false;
    int32_t m_Cursor = 0;
    simCitoyen* m_ScriptCitizen = nullptr;
    int32_t m_ScriptCitizenIndex = -1;
    std::unique_ptr<simCitizenIdentityManager> m_Identities;
    std::unique_ptr<simCitoyenSelection> m_Selection;
    std::unique_ptr<simTrafficManager> m_Traffic;
    std::unique_ptr<saySayneteController> m_Saynetes;
};
