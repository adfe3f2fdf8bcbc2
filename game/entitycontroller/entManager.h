// entManager: the owner of every entity, its lists and service maps, and the entity block of a situation.
#pragma once

#include "qkString.h"
#include "qkVector.h"

#include <cstdint>
#include <map>

class entBase;
struct P2f;
class entGhostManager;
class entIdRegister;
class proPrototype;
class qkStreamIO;
class simCitoyen;
class simCity;
class simStateHash;

// The lists the manager keeps, each in insertion order; an entity may sit in several.
enum entList : uint32_t
{
    entLIST_ALL,
    entLIST_BUILDINGS,
    entLIST_TREES,
    entLIST_GROUPS,
    entLIST_BRIDGES,
    entLIST_PENDING_DESTRUCTION,
    entLIST_WORKERS,
    entLIST_HOUSING,
    entLIST_FORESTS,
    entLIST_RESOURCES,
    entLIST_DECORATIONS,
    entLIST_HOTELS,
    entLIST_WORKPLACES,
    entLIST_JOB_ENTITIES,
    entLIST_CULTURE_EMITTERS,
    entLIST_TAXI_STATIONS,
    entLIST_BUS_STATIONS,
    entLIST_METRO_STATIONS,
    entLIST_GANG_LORDS,
    entLIST_TRAINING_WITH_FLAGS,
    entLIST_TRAINING_WITHOUT_FLAGS,
    entLIST_ACTIVITY0,
    entLIST_ACTIVITY1,
    entLIST_ACTIVITY2,
    entLIST_COUNT,
};

// Owns every entity of the current city. It keeps the list of all entities in creation order, lists by kind
// and by role, and per service kind a map from prototype to that prototype's entities (ordered by prototype
// index, so that every machine walks them alike); it registers and unregisters entities with the rest of the
// game, deletes removed entities once per frame, saves and loads the entity block, relinks entities after a
// load, and answers the counting queries. One instance, published while it lives; it owns the identifier
// register.
class entManager
{
public:
    static constexpr uint32_t SERVICE_KIND_COUNT = 17;
    // The progress bar of a load rises once per this fraction of the records.
    static constexpr uint32_t PROGRESS_DIVISOR = 26;

    // A service map's key: the prototype, ordered by its index, then its name.
    struct PrototypeOrder
    {
        bool operator()(const proPrototype* a, const proPrototype* b) const;
    };
    using ServiceMap = std::map<const proPrototype*, qkVector<entBase*>, PrototypeOrder>;

    entManager();
    ~entManager();
    entManager(const entManager&) = delete;
    entManager& operator=(const entManager&) = delete;

    // The published instance, or null.
    static entManager* Get();

    // Registers an entity (which the manager owns from then on) in its lists, maps and with the game.
    void AddEntity(entBase* entity);
    // Unregisters an entity everywhere; it leaves the list of all entities only when fromAllList is true.
    void RemoveEntity(entBase* entity, bool fromAllList);
    // Queues an entity for deletion at the next ProcessDestructions; nothing for null or one already queued.
    void QueueDestruction(entBase* entity);
    // Unregisters, deletes and frees every queued entity, in queue order.
    void ProcessDestructions();
    // Destroys and frees every entity of the list of all entities (with the notify flag set meanwhile).
    void DeleteAll();
    // Empties every list and map without deleting the entities.
    void ClearAllManager();
    // The reset before a load and of the world: every entity deleted, the lists and the identifiers emptied.
    void Reset();
    // Lowers every terrain sample inside the polygon to at most the height less 10 height-field units (the
    // ground under a carpet); centre and size give the box to look in, the polygon already enlarged.
    static void FlattenGround(const qkVector<P2f>& polygon, const P2f& centre, const P2f& size, float height);
    // The entity block: a u32 count, then per entity its class id and its record.
    bool Save(qkStreamIO& stream);
    // Reads the entity block after a reset. An unknown class id ends the block with
    // "EntBase Not found  ClassID:%d": the entities read so far stay, and the load fails.
    bool Load(qkStreamIO& stream);
    // Relinks every entity, in the order of the list of all entities.
    void Link();
    // After a situation is loaded: hides the graphic of every entity left at the origin.
    void HideUnplacedGraphics();

    // Turns a building into another prototype: the old one is removed, the new one stands at its place, for
    // the old owner, and is selected when the old one was. Null unless both are given and it is a building.
    entBase* ReplaceBuilding(entBase* entity, proPrototype* prototype);

    // The first entity whose instance name equals the name without regard to case, or null.
    entBase* FindByName(const char* name) const;
    entBase* GetCityHall() const;
    uint32_t CountBuildings(const char* prototypeName, int32_t minLevel) const;
    uint32_t GetHouseLevel(uint32_t percent) const;
    // The city level: GetHouseLevel at the kept percentage, its fraction dropped (a negative or unknown one
    // counts as 0).
    uint32_t ComputeCityLevel(float percent) const;
    void ClearBuildingHighlights();
    void RebuildDummyRecords();
    void RestoreAllHitPoints();
    // The parts of the desynchronisation check: the housing entities' check bytes and occupant counts, and the
    // number of all entities.
    void WriteHousingCheck(qkStreamIO& stream) const;
    void WriteEntityCountCheck(qkStreamIO& stream) const;
    // The entities' part of the city's state hash: every entity of the list of all entities, in its order,
    // by what the simulation steps change of it (identity, owner, prototype, state, hit points, position,
    // markers and its site); a placement preview, which only one client has, is left out.
    static constexpr uint32_t HASH_PART = 90;
    void AddToHash(simStateHash& hash) const;
    // Registers the part with the current city when it has none; the manager does so whenever it takes an
    // entity, so that the city of a new game hashes the entities from its first one. The entities' step-state
    // record is registered with it: the events applied to the entities, which their saved records lack (u32
    // version, u32 count, then per entity with events its guid, u32 event count and the s32 indices).
    static void EnsureStateHashPart();
    // The step-state record of the entities' event lists ("EVTS"): the number of entities with events, then for
    // each its guid, its count and its event indices. A record whose counts exceed its bytes, or that names an
    // entity twice, applies nothing; an entity the world does not hold is skipped. Registered with the part.
    static constexpr uint32_t EVENTS_STEP_ID = 0x53545645u;
    static constexpr uint32_t MAX_EVENTS_PER_ENTITY = 256;
    static bool WriteEventLists(qkStreamIO& out);
    static bool ReadEventLists(qkStreamIO& in);
    static bool SaveEventLists(simCity&, qkStreamIO& out) { return WriteEventLists(out); }
    static bool LoadEventLists(simCity&, qkStreamIO& in) { return ReadEventLists(in); }

    // The job list is filled by the entities that make a job record.
    void AddJobEntity(entBase* entity);
    // The service maps take or drop one entity (a prototype change goes through them).
    void AddToServiceMaps(entBase* entity);
    void RemoveFromServiceMaps(entBase* entity);

    const qkVector<entBase*>& GetList(entList list) const { return m_Lists[list]; }
    const ServiceMap& GetServiceMap(uint32_t kind) const { return m_ServiceMaps[kind]; }
    uint32_t GetCount() const { return static_cast<uint32_t>(m_Lists[entLIST_ALL].size()); }
    entBase* GetEntity(uint32_t index) const
    {
        return index < m_Lists[entLIST_ALL].size() ? m_Lists[entLIST_ALL][index] : nullptr;
    }
    entIdRegister* GetIdRegister() const { return m_IdRegister; }
    // The ghosts of the pending placements of this machine.
    entGhostManager* GetGhostManager() const { return m_Ghosts; }
    // Set while every entity is being deleted, so that an entity's destructor does not edit the lists.
    bool IsNotifying() const { return m_Notify; }
    uint32_t GetLoadCounter() const { return m_LoadCounter; }
    // Advances with every entity added, queued for destruction or removed (a batch of destructions once it has
    // left the lists) and every prototype change, so that a count kept per prototype knows when to be taken again.
    uint64_t GetChangeCount() const { return m_ChangeCount; }
    // How many entities of the whole list are houses, have a job record and have an activity record, as one walk
    // over the list counts them; the walk is made again only when an entity came or went or made one of those
    // records since the last count.
    struct KindCounts
    {
        int32_t m_Housing = 0;
        int32_t m_Jobs = 0;
        int32_t m_Leisure = 0;
    };
    const KindCounts& GetKindCounts() const;
    // An entity of the list made its activity record (the job record goes through AddJobEntity).
    void NoteActivityRecordMade() { ++m_KindStamp; }
    // How often the last load raised its progress value, and that value.
    uint32_t GetProgressSteps() const { return m_ProgressSteps; }
    float GetProgressValue() const { return m_ProgressValue; }

    bool m_ShowDebugInfo = false;
    bool m_ViewDumpCitoyen = false;
    // With "ViewDumpCitoyen" on, a label over every job entity in the camera's view (a sphere of 50 at its
    // position) naming its workers, and over every house naming its occupants, in another colour.
    void DrawCitizenLabels() const;
    // With "ShowDebugInfo" on, every entity's record information.
    void DrawAllRecordInfo() const;
    // One building a frame, round the building list: unless it is pending destruction, its customized graphic
    // (when it has one) is updated: its culture parts shown or hidden by the city's citizens.
    void UpdateNextCustomGraphic();
    // The label of an entity and its citizens: "0x%x : " with the entity's guid, then per citizen
    // "%s\n%d (0x%x)" with the text so far, the citizen's culture and its guid.
    static qkString MakeCitizenLabel(uint32_t guid, const qkVector<simCitoyen*>& citizens);

private:
    void AddToKindLists(entBase* entity);
    void RemoveFromLists(entBase* entity, bool fromAllList);
    void UnregisterOutside(entBase* entity);

    qkVector<entBase*> m_Lists[entLIST_COUNT];
    ServiceMap m_ServiceMaps[SERVICE_KIND_COUNT];
    entIdRegister* m_IdRegister = nullptr;
    entGhostManager* m_Ghosts = nullptr;
    uint32_t m_LoadCounter = 0;
    uint64_t m_ChangeCount = 0;
    // Advances whenever the whole list changes or an entity makes its job or activity record; the kind counts
    // were taken at m_KindCountsStamp.
    uint64_t m_KindStamp = 0;
    mutable uint64_t m_KindCountsStamp = ~uint64_t(0);
    mutable KindCounts m_KindCounts;
    // Advances whenever the buildings list changes.
    uint64_t m_BuildingsStamp = 0;
    // The prototypes of the buildings list, in its order, as GetCityHall last took them, with the list's stamp
    // and the entities' prototype assignments then: taken again when either has moved since.
    mutable qkVector<const proPrototype*> m_BuildingPrototypes;
    // The same prototypes once each: when none has the flag, no building is the city hall.
    mutable qkVector<const proPrototype*> m_BuildingPrototypeSet;
    mutable uint64_t m_BuildingPrototypesStamp = ~uint64_t(0);
    mutable uint64_t m_BuildingPrototypesAssignments = ~uint64_t(0);
    uint32_t m_ProgressSteps = 0;
    float m_ProgressValue = 0.0f;
    size_t m_NextCustomGraphic = 0;
    bool m_Notify = false;
};
