// simCitoyen: one inhabitant of the town: its culture, home, workplace, activity places and their road paths.
#pragma once

#include "qkVector.h"
#include "qpIteratorMaster.h"

#include <cstdint>

class entBase;
class qkStreamIO;
class qpIterator;
class qpVariable;
class srdMeshSegment;
struct simActivity;
template <class T> class qpPropertySet;

// The place slots of a citizen: three activity slots and the job slot.
enum : int32_t
{
    simSLOT_SHOPPING = 0,
    simSLOT_ENTERTAINMENT = 1,
    simSLOT_SOCIAL = 2,
    simSLOT_JOB = 3,
    simSLOT_COUNT = 4,
};

using simPath = qkVector<srdMeshSegment*>;

// A job offer that a citizen can take: the workplace, the path to it, its cost and the place's score.
struct simPlaceCandidate
{
    entBase* m_Building = nullptr;
    simPath m_Path;
    float m_PathCost = 0.0f;
    float m_Score = 0.0f;
    uint32_t m_Spare = 0;
};

// One inhabitant of the town, owned by the citizen manager. It references its culture by identifier, its
// buildings and its road segments without owning them; the buildings list it among their residents, workers or
// customers, and the operations here keep both sides of each link together. While it holds a job, each segment of
// its job path counts it once in the segment's citizen traffic of its culture. It publishes a few values through
// the property system ("Satisfaction", "Time Current Job", "Time Current Jobless", "Guid", "Job", "Home", "Loisir",
// "CultureID").
class simCitoyen : public qpIteratorMaster
{
public:
    // The version of the save block this code writes.
    static constexpr uint32_t BLOCK_VERSION = 6;
    // The path cost of a slot at creation.
    static constexpr float NO_COST = 100000000.0f;

    // A citizen of that culture (-1: none yet, as before a block is read).
    explicit simCitoyen(int32_t culture = -1);
    // The property table's iterator bound to this citizen, a property's variable by path, the iterator list.
    virtual qpIterator GetPropertySet();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    ~simCitoyen() override = default;
    simCitoyen(const simCitoyen&) = delete;
    simCitoyen& operator=(const simCitoyen&) = delete;
    static qpPropertySet<simCitoyen>* GetPropertyTable();

    void SetPlace(int32_t slot, entBase* building, float value);
    void ClearPlace(int32_t slot, bool keepLink);
    void TakeJob(const simPlaceCandidate& candidate);
    void LeaveJob(bool keepLink);
    void ClearActivities();
    void ClearPlaceOf(const entBase* building, bool keepLink);
    void SetPath(int32_t slot, const simPath& segments);
    void SetCulture(int32_t culture);
    // A culture change that keeps the worker lists true: a worker whose workplace has a job for the new culture
    // moves to it within the job component, its job path's segment traffic moving from the old culture to the
    // new; one whose workplace has none leaves the job first. False when the citizen lost its job.
    bool ChangeCulture(int32_t culture);
    void SetSatisfaction(float value)
    {
        m_Satisfaction = value < 0.0f ? 0.0f : value;
        ++s_Changes;
    }
    float ComputeSatisfaction();
    float GetHomeAttractiveness() const;
    float GetPlaceCost(int32_t slot) const;
    // What the formulas read of the citizen for an activity of the culture code (a place slot, 0 to 3): the
    // time to its place (the path cost) and the satisfaction the place gave when it was chosen (its value); 0
    // without a place there or for another activity. The culture satisfaction is the last value of its
    // culture's satisfaction formula, 0 before the first.
    float GetTimeToActivity(int32_t activity) const { return GetPlaceCost(activity); }
    float GetActivitySatisfaction(int32_t activity) const;
    float GetCultureSatisfaction() const { return m_Satisfaction > 0.0f ? m_Satisfaction : 0.0f; }
    bool FindPlaceFromHome(uint32_t& identifier, float& score, bool currentJobOnly);
    // Detaches the citizen from everything before it is destroyed.
    void OnDeleted();
    // The first link step after a load (the citizen manager's post-link), and the second one (the game mode's
    // link step), which turns the saved references back into live objects.
    void PostLink();
    void Relink();
    void WriteCheckState(qkStreamIO& stream) const;
    // Reads or writes the save block (version 6); false when a read found the block damaged or newer: a short
    // stream, a count above the bytes left, a per-slot count other than 4, or a culture outside 0 to 5.
    bool Serialize(qkStreamIO& stream);
    // The "ShowAllPaths Citoyen" drawing: the paths in their slot's colour and the slot labels.
    void DrawPaths() const;

    int32_t GetCulture() const { return m_Culture; }
    float GetSatisfaction() const { return m_Satisfaction; }
    // A hint that a walk will read the culture and satisfaction soon: their line is fetched ahead of its turn.
    void PrefetchCulture() const { __builtin_prefetch(&m_Culture); }
    entBase* GetHome() const { return m_Home; }
    void SetHome(entBase* home)
    {
        m_Home = home;
        ++s_Changes;
    }
    entBase* GetPlace(int32_t slot) const { return m_Place[slot]; }
    entBase* GetJob() const { return m_Place[simSLOT_JOB]; }
    bool HasJob() const { return m_Place[simSLOT_JOB] != nullptr; }
    const simPath& GetPath(int32_t slot) const { return m_Path[slot]; }
    float GetPlaceValue(int32_t slot) const { return m_PlaceValue[slot]; }
    void SetPlaceValue(int32_t slot, float value) { m_PlaceValue[slot] = value; }
    float GetStoredPlaceCost(int32_t slot) const { return m_PlaceCost[slot]; }
    bool IsLeaving() const { return m_Leaving; }
    void SetLeaving() { m_Leaving = true; }
    bool IsJobPathDirty() const { return m_JobPathDirty; }
    void SetJobPathDirty(bool dirty) { m_JobPathDirty = dirty; }
    uint32_t GetGuid() const { return m_Guid; }
    void SetGuid(uint32_t guid) { m_Guid = guid; }
    int64_t GetDepartureTimer() const { return m_DepartureTimer; }
    void SetDepartureTimer(int64_t time) { m_DepartureTimer = time; }

    // The current activity (0 to 5), its record in the city's activity table, and the city's time in years of
    // the last change. A change moves one citizen between the citizen manager's counts of the two activities;
    // without a time given, it is the city's time now.
    int32_t GetActivity() const { return m_Activity; }
    const simActivity& GetActivityRecord() const;
    float GetLastActivityChange() const { return m_LastActivityChange; }
    void SetActivity(int32_t index);
    void SetActivity(int32_t index, float nowInYears);
    // A load puts back what a save held, the counts aside (the citizen manager recounts them).
    void RestoreActivity(int32_t index, float lastChange);

    // The published values (read-only ones have no setter).
    float m_TimeCurrentJob = 0.0f;
    float m_TimeCurrentJobless = 0.0f;
    // The revaluation group that holds the citizen (owned by the group manager), or null.
    void* m_Group = nullptr;

    // The slots' labels and debug colours (bytes in memory order).
    // A count that moves whenever a citizen's satisfaction, culture or home is written, or a citizen comes or
    // goes: what is worked out of those alone holds while it stands still.
    static uint64_t GetChangeStamp() { return s_Changes; }
    static void NoteChange() { ++s_Changes; }
    static const char* GetSlotLabel(int32_t slot);
    static const uint8_t* GetSlotColour(int32_t slot);

private:
    static uint64_t s_Changes;
    // The published values that are computed, and the setter of the read-only ones, which stores nothing.
    int32_t GetJobId() const;
    int32_t GetHomeId() const;
    int32_t GetLoisirId() const;
    int32_t GetCultureId() const { return m_Culture; }
    int32_t GetGuidValue() const { return int32_t(m_Guid); }
    template <class V> void SetNothing(V) {}

    bool ReadBlock(qkStreamIO& stream, uint32_t version);
    void WriteBlock(qkStreamIO& stream);
    void AddJobTraffic(int32_t delta);

    // Laid out without holes: the two flags share the word after the identifier.
    int32_t m_Culture = -1;
    float m_Satisfaction = -1.0f;
    uint32_t m_Guid = 0;
    bool m_Leaving = false;
    bool m_JobPathDirty = false;
    float m_PlaceValue[simSLOT_COUNT] = {};
    float m_PlaceCost[simSLOT_COUNT] = {};
    simPath m_Path[simSLOT_COUNT];
    entBase* m_Place[simSLOT_COUNT] = {};
    entBase* m_Home = nullptr;
    int64_t m_DepartureTimer = -1;
    int32_t m_Activity = 0;
    float m_LastActivityChange = 0.0f;
};
