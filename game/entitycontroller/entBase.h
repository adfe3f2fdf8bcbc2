// entBase: the base of every object placed in the world, its kinds, its orders and its saved record.
#pragma once

#include "P3f.h"
#include "entRoadLink.h"
#include "proPlacedEntity.h"
#include "qkString.h"
#include "qkVString.h"
#include "qkVector.h"
#include "qmMatrix.h"
#include "qpIteratorMaster.h"
#include "sgNode.h"

#include <cstdint>

class CustomizeInstance;
class entAnimationLink;
class entConstruction;
struct entDamageRecord;
class entDummyRecord;
class entMovingPartRecord;
class linkParticleLink;
class proPrototype;
class proSceneInstance;
class qkStreamIO;
class qpIterator;
class qpVariable;
class simActivityComponent;
class simJobComponent;
class srdMeshSegment;

// The class ids of the entity kinds; a saved record is framed by its kind's id.
enum : uint32_t
{
    entCLASS_BASE = 1,
    entCLASS_BRIDGE = 2,
    entCLASS_BUILDING = 3,
    entCLASS_FEATURE = 4,
    entCLASS_TREE = 7,
    entCLASS_GROUP = 9,
    entCLASS_WORKER = 10,
    entCLASS_STANDING = 11,
    entCLASS_FOREST = 20,
    entCLASS_RESOURCE = 21,
    entCLASS_DECOR = 26,
    entCLASS_HOTEL = 28,
    // The kind that the prototypes' puppets take for a building (proPlacedEntity::IsPlacedBuilding).
    entKIND_BUILDING = entCLASS_BUILDING,
};

// The orders of the selection panel: 0 demolish, 1 close, 2 open, 3 repair, 4 to 8 the prototype's events.
enum : int32_t
{
    entORDER_DEMOLISH = 0,
    entORDER_CLOSE = 1,
    entORDER_OPEN = 2,
    entORDER_REPAIR = 3,
    entORDER_EVENT0 = 4,
    entORDER_LAST = 8,
};

// The pick record handed to the graphic object, so that picking a node leads back to its entity.
struct entPickRecord
{
    void* m_Owner = nullptr;
    uint32_t m_OwnerKind = 2;
    uint32_t m_Zero = 0;
};

// One object placed in the world: it ties a prototype to a graphic object in the sector scene graph, to the
// simulation records the prototype asks for and to its owning player, and keeps its hit points, its damage and
// open state, its orders and its saved record. The entity manager owns every entity; kinds derive from here and
// answer their class id, class name and kind test.
class entBase : public qpIteratorMaster, public proPlacedEntity
{
public:
    // The version of the record this code writes, and the oldest one it reads fields of.
    static constexpr uint32_t RECORD_VERSION = 22;
    static constexpr uint32_t OLDEST_RECORD_VERSION = 15;

    entBase();
    // The property set of the class, bound to this entity ("Sim/CurrentState", "Sim/Opened", "Sim/PlayerID",
    // "Sim/PDV", "Sim/Guid"); invalid while no property manager runs.
    virtual qpIterator GetIterator();
    virtual qpVariable* FindVariable(const char* path);
    virtual qpIteratorMaster* GetIteratorMaster() { return this; }
    ~entBase() override;
    entBase(const entBase&) = delete;
    entBase& operator=(const entBase&) = delete;

    // The kind: its class id, its lower-case class name, and whether it is of a kind (its own or a base's).
    virtual uint32_t GetClassID() const { return entCLASS_BASE; }
    virtual void GetClassName(qkString& out) const { out = "entbase"; }
    virtual bool IsKindOf(uint32_t classId) const { return classId == entCLASS_BASE; }
    // A new, default-constructed entity of the same kind.
    virtual entBase* CreateInstance() const;

    // Binds the prototype: hit points from it and the records it asks for (see the source).
    virtual void SetPrototype(proPrototype* prototype, bool makeRecords);
    virtual void ReleasePrototypeData() {}
    // Rebuilds the entity on another prototype and variant; false without a current or new prototype.
    virtual bool ChangePrototype(proPrototype* prototype, uint32_t variant);
    // Unless free, charges the player "SIM/ConstructionCost" when above 0 and shows the amount; always true.
    virtual bool PayConstructionCost(bool free, int32_t player);
    virtual float GetRepairCost() const { return -1.0f; }
    proPrototype* GetPrototype() const { return m_Prototype; }
    // Stores the prototype without binding it (the record reader does so).
    void StorePrototype(proPrototype* prototype)
    {
        m_Prototype = prototype;
        ++s_PrototypeAssignments;
    }
    // Advances whenever any entity's prototype is set, so that what is kept of the entities' prototypes knows
    // when to be taken again.
    static uint64_t GetPrototypeAssignments() { return s_PrototypeAssignments; }

    // The graphic object for a variant: "No prototype defined." without prototype. In the world the variant
    // is drawn from the simulation's stream, for a preview from the cosmetic one.
    virtual void CreateGraphic(uint32_t variant);
    virtual void CreateGraphicAndNotify(uint32_t variant);
    // Adopts an already loaded graphic object (the entity owns it from then on).
    void AttachGraphic(sgNode* graphic);
    // An empty graphic node when there is none.
    void EnsureGraphicObject();
    bool SetState(uint32_t state, bool force);
    void RefreshInfo();
    virtual float GetConstructionCost() const;
    // The four ground corners of the box enlarged by the margins, in world space: (min x, min y),
    // (min x, max y), (max x, max y), (max x, min y).
    void GetFootprint(P3f out[4], float marginX, float marginY) const;
    bool InsertInWorld();
    // Sets the height by the prototype's posing type: 0 the terrain under the entity, 1 and 3 the lowest
    // terrain under the footprint's corners, 2 the terrain's reference level; other types keep it.
    void SnapToGround();
    virtual bool IsDestroyed() const { return m_CurrentState == 2; }
    bool IsClearable() const;
    virtual void OnGraphicChanged() {}
    virtual void OnConstructionFinished() {}
    // The customized graphic (ChooseCustomGraphic), then the animation record's mode 4; a kind lays more with it
    // once its graphic stands (road link, carpet, marks).
    virtual void ApplyCustomGraphic();
    // The template of the customizable graphics named "<prototype>_var<variant>" for a variant other than 0,
    // else (or when the customizable graphics do not know that name) the prototype's name: any previous
    // customized graphic is released and freed, and when a template is found, a new one is drawn from it over
    // the graphic object, updated and registered with the customizable graphics. Nothing without a prototype.
    void ChooseCustomGraphic();
    // The customized graphic is unregistered, cleared and freed (its parts hang in the graphic object, which
    // must still stand); one that the customizable graphics already deleted with their instances is forgotten.
    void ReleaseCustomGraphic();
    // Four steps that do nothing here and that a building fills: its terrain marks and its ground carpet (made at
    // the end of ChangePrototype, released at its start).
    virtual void MarkTerrain() {}
    virtual void UnmarkTerrain() {}
    virtual void CreateGroundCarpet() {}
    virtual void ReleaseGroundCarpet() {}
    // A construction site for the entity, registered with the construction manager; null in the game state 11
    // or without a manager. CreateConstruction makes a demolition site in its place and marks the entity as
    // being removed.
    entConstruction* StartConstruction();
    entConstruction* CreateConstruction();
    // The construction manager ends the site: built (true) or abandoned (false).
    virtual void EndConstruction(bool finished);
    // The puppet scene and the moving parts of an entity that stands: its moving-part record, when it has one
    // and no site, joins the moving-part manager and starts; then the scene prototype, when the prototype has
    // one, gets its puppet scene (military or civil, by the scene prototype's flag). A scene made before is
    // released first.
    void PrepareSceneAndParts();
    // The animation record of a prototype with animation data: its owner the entity, registered with the
    // animation manager; made once.
    void MakeAnimationRecord();
    // The moving-part record, in the world only and when the prototype carries moving parts; made once.
    void MakeMovingPartRecord();
    entAnimationLink* GetAnimationRecord() const { return m_AnimationRecord; }
    entMovingPartRecord* GetMovingPartRecord() const { return m_MovingPartRecord; }
    bool QueryDestroyed() const { return IsDestroyed(); }
    bool QueryDestroyedState() const { return IsDestroyed(); }
    // One cycle of a closed building's decay: the record's rate in hit points, and its half flag once its
    // elapsed time reached its half time.
    void ApplyDamage(entDamageRecord& record);
    // Removal: the entity leaves the conversion list and the selection, is queued for deletion, hidden, and
    // marked.
    virtual void Remove();
    virtual bool Serialize(qkStreamIO& stream);
    virtual bool LinkSituation();
    void CreateGraphicAt(const qmMatrix& matrix);
    void RefreshState();
    // Detaches the entity from everything outside the manager before deletion.
    virtual void Unregister();

    float GetMaxHitPoints() const;
    virtual void OnHitPointsChanged(float previous, float current)
    {
        (void)previous;
        (void)current;
    }
    // The damage state from the hit points: 0 above 60 % of the maximum, 1 above 10 %, else 2.
    virtual void UpdateDamageState(bool force);
    virtual bool IsOrderShown(int32_t order) const;
    virtual bool IsOrderEnabled(int32_t order) const;
    // The gameplay action of the selection panel, issued as a game command for the current player: 0 as
    // command 5 (destroy, with the destruction cost), 1 to 8 as command 8.
    virtual bool IssueOrder(int32_t order);
    // Gameplay action 3 (repair) as the command runs: nothing for a negative repair cost, nor
    // for a non-zero cost above the owner's money; otherwise the owner pays it (its label shows on the owner's
    // machine only), the step clock's time is recorded and the entity joins the construction manager's repair
    // list, so that the repair ends at the same step everywhere. True when it started.
    bool StartRepair();
    // Gameplay action 2 (open) as the command runs, with the open order's gate taken for the owner: a closed,
    // intact, operational entity whose prototype offers the action opens again while its owner can pay the
    // construction cost. True when it opened.
    bool Reopen();
    // Gameplay actions 4 to 8 as the command runs: the prototype's gameplay action at (action - 4), when it has
    // one, is started at the entity. True when it was.
    bool QueueGameplayAction(int32_t action);
    // Queries of the graphic object, the prototype and the records (entBaseQueries). The named node inside the
    // graphic object (a dummy such as "dum_door"), null without one; the footprint's width and depth, |max - min|
    // of the box in x and y; the radius and the intensity of the prototype's culture transmitter, 0 without one;
    // the citizens of a culture (0 to 5) tied to the entity: its activity's customers and its job's workers of
    // that culture (a house adds its occupants).
    sgNode* FindGraphicNode(const char* name) const;
    void GetFootprintSize(float out[2]) const;
    float GetCultureRadius() const;
    float GetCultureIntensity() const;
    virtual uint32_t CountCitizensOfCulture(int32_t culture) const;
    // Shows or hides every graphic node (kind 4) of the subtree, the node included.
    static void SetNodeVisible(sgNode* node, bool visible);
    // InsertInWorld again, after the graphic object moved.
    void Reinsert() { InsertInWorld(); }
    // The prototype's labels and values of the service impacts of kinds first to last, which the information
    // panels show, the values also as whole numbers appended to outValues; the number of impacts given.
    virtual uint32_t GetImpactValues(int32_t first, qkVString& labels, qkVector<float>& values,
                                     qkVector<int32_t>& outValues, int32_t last) const;
    // The information display: the entity becomes its subject (ShowInfo), again when it already is
    // (RefreshInfoIfShown, after what it shows changed).
    virtual void ShowInfo();
    virtual void RefreshInfoIfShown();
    // The lines of the entity's debug frame (none in the base).
    virtual void GetDebugLines(qkVector<qkString>& out) const { (void)out; }
    // The entity's place as a road-link record: no segment and the entity's position (a building gives its road
    // link).
    virtual void GetPositionRecord(entRoadLink& out) const;
    // The entity's address, the road-link record of its access: the segment it is reached by (a building's
    // road link), then the point; no segment means no address. HasAddress tells whether it names a segment.
    virtual void GetAddressRecord(entRoadLink& out) const { GetPositionRecord(out); }
    bool HasAddress() const;
    // The four footprint corners on the terrain, raised by 100, as a line strip (colour bytes 255, 255, 0, 255).
    void DrawFootprint() const;
    // The attached nodes: scene-graph nodes that carry what other parts hang on the entity's graphic (a
    // holder's node is appended); ResetAttachedNodes detaches the sons of every one of them.
    void AddAttachedNode(sgNode* node)
    {
        if (node != nullptr)
            m_AttachedNodes.push_back(node);
    }
    const qkVector<sgNode*>& GetAttachedNodes() const { return m_AttachedNodes; }
    void ResetAttachedNodes();
    // The dummy record draws its information, when there is one.
    void DrawRecordInfo() const;
    // The debug frame over the entity when its position is in view and GetDebugLines gave lines: a 300 x 160
    // half-transparent black frame whose corner lies 150 left of and 100 above the projected position, the lines
    // in white 12 pixels apart from 10, 10 inside it; then DrawRecordInfo.
    void DrawDebugText() const;

    void RestoreHitPoints();
    bool HasConstruction() const { return m_Construction != nullptr; }
    void ShowWorkerShortage();
    void HideWorkerShortage();
    void ShowGranaryShortage();
    void HideGranaryShortage();
    virtual void HideShortages();
    // The worker icon for kind 4, the granary icon for kind 3, else null (a house adds its labels).
    virtual void* GetShortageIcon(int32_t kind) const;
    virtual float GetConstructionDuration() const;
    virtual float GetDestructionDuration() const;
    virtual float GetDestructionCost() const;
    void EnsureDummyRecord();
    virtual void OnLinkedEntityOpened(bool opened) { (void)opened; }
    virtual void OnLinkedEntityRemoved(entBase* entity) { (void)entity; }
    bool IsOperational() const;

    // What a building earns and costs a month, and whose it is (the budget, the colouring overlays, the panels).
    // The income of an entity: all four figures 0 first; true when it yields income (a house always does).
    static bool ComputeIncome(entBase* entity, int32_t& total, int32_t& housing, int32_t& job, int32_t& activity);
    // The upkeep of an entity in service, intact enough, not being built, demolished or previewed; true when it
    // pays one.
    static bool GetUpkeepCost(entBase* entity, int32_t& upkeep);
    // The income a workplace draws from the presence of its dominant culture (0 when none).
    static int32_t ComputeDemographyIncome(entBase* entity);
    // The hostile culture most present at a house (above 0.01), or -1.
    static int32_t GetStrongestEnemyCulture(entBase* house);
    // Whether the prototype's emitter emits any service kind (3, 0, 5, 4, 1, 6, 15, 16), and the luxury kind 4;
    // false without a prototype or an emitter.
    bool IsServiceBuilding() const;
    bool IsLuxuryBuilding() const;
    // Whether the entity's owner is the current player of the local interface; false for no entity.
    static bool IsOwnedByCurrentPlayer(const entBase* entity);
    // The game command that takes a building out of service.
    static void TakeBuildingOutOfService(entBase* entity);
    bool IsActive() const { return m_Active; }
    void SetActive(bool active);
    // The elevation angle from the model top to the nearest low ground; true when low ground was found.
    bool ComputeSightAngle();
    // Marks every mesh of the graphic object highlighted (or not) with the colour, and does the same for the
    // city hall's display when the prototype is the city hall and for the customized graphic.
    void SetHighlight(uint32_t colour, bool on);
    // Removes all of these highlights.
    void ClearHighlight();
    // The highlight of the first mesh of the graphic object; false when there is none, or when it is neither
    // highlighted nor the entity selected.
    bool GetHighlight(uint32_t& colour, bool& on) const;

    float GetHeight() const;
    // The graphic object's position (the origin without one).
    P3f GetPosition() const
    {
        P3f position;
        if (m_Graphic != nullptr)
            m_Graphic->GetLocalPosition(position.x, position.y, position.z);
        return position;
    }
    // Places the graphic object (made when missing) at the point.
    void SetPosition(float x, float y, float z);
    qmMatrix GetMatrix() const;
    qmMatrix GetWorldMatrix() const;
    void SetMatrix(const qmMatrix& matrix);
    // Hands the position to the graphic object, then InsertInWorld; nothing without a graphic object (a script
    // moves an object, a collapsing building sinks).
    void RefreshGraphic(const P3f& position);
    void ShowGraphics();
    void HideGraphics();
    bool ContainsFootprintPoint(float x, float y) const;
    static entBase* GetEntityOfNode(const sgNode* node);

    void AddHitPoints(float delta, bool showLabel);
    void Close();
    void Open();
    void StartReconstruction();
    void FinishConversion();
    // The conversion started by the construction manager: progress 0, the step clock's time, the target.
    void StartConversion(const qkString& target);
    void UpdateNoWorkerTime();
    void MakeJobRecord();
    void MakeActivityRecord();

    // Plain fields.
    sgNode* GetGraphic() const { return m_Graphic; }
    // Adopts a graphic node without loading anything into it (the entity owns it from then on).
    void SetGraphic(sgNode* graphic);
    uint32_t GetCurrentState() const { return m_CurrentState; }
    bool IsInWorld() const { return m_InWorld; }
    void SetInWorld(bool inWorld) { m_InWorld = inWorld; }
    bool IsGhost() const { return m_Ghost; }
    void SetGhost(bool ghost) { m_Ghost = ghost; }
    bool IsOpened() const { return m_Opened; }
    bool IsRemoving() const { return m_Removing; }
    void MarkRemoving() { m_Removing = true; }
    bool IsPendingDestruction() const { return m_PendingDestruction; }
    void SetPendingDestruction(bool pending) { m_PendingDestruction = pending; }
    int32_t GetPlayerID() const { return m_PlayerID; }
    void SetPlayerID(int32_t player) { m_PlayerID = player; }
    const qkString& GetInstanceName() const { return m_InstanceName; }
    void SetInstanceName(const qkString& name) { m_InstanceName = name; }
    float GetHitPoints() const { return m_HitPoints; }
    void SetHitPoints(float hitPoints) { m_HitPoints = hitPoints; }
    entConstruction* GetConstruction() const { return m_Construction; }
    void SetConstruction(entConstruction* construction) { m_Construction = construction; }
    // The entity's own emitter in the linked-particle manager, or null; the link clears it when it goes.
    linkParticleLink* GetParticleLink() const { return m_ParticleLink; }
    void SetParticleLink(linkParticleLink* link) { m_ParticleLink = link; }
    entBase* GetLinkedEntity() const { return m_LinkedEntity; }
    void SetLinkedEntity(entBase* entity) { m_LinkedEntity = entity; }
    // The job component of a workplace and the activity component of an activity building (null otherwise),
    // made from the prototype's job and activity emitters; the entity owns them.
    simJobComponent* GetJobRecord() const { return m_JobRecord; }
    simActivityComponent* GetActivityRecord() const { return m_ActivityRecord; }
    entDummyRecord* GetDummyRecord() const { return m_DummyRecord; }
    CustomizeInstance* GetCustomizedGraphic() const { return m_CustomizedGraphic; }
    float GetModelTop() const { return m_ModelTop; }
    int32_t GetConversionMarker() const { return m_ConversionMarker; }
    void SetConversionMarker(int32_t marker) { m_ConversionMarker = marker; }
    uint64_t GetConversionStart() const { return m_ConversionStart; }
    const qkString& GetConversionTarget() const { return m_ConversionTarget; }
    int32_t GetReconstructionMarker() const { return m_ReconstructionMarker; }
    void SetReconstructionMarker(int32_t marker) { m_ReconstructionMarker = marker; }
    uint64_t GetReconstructionStart() const { return m_ReconstructionStart; }
    uint32_t GetGuid() const { return m_Guid; }
    void SetGuid(uint32_t guid) { m_Guid = guid; }
    float GetSightAngle() const { return m_SightAngle; }
    uint64_t GetNoWorkerSince() const { return m_NoWorkerSince; }
    uint32_t GetVariant() const { return m_Variant; }
    void SetVariant(uint32_t variant) { m_Variant = variant; }
    const float* GetBoundingBox() const { return m_BoundingBox; }
    void SetBoundingBox(const float box[6]);
    void* GetGroundCarpet() const { return m_GroundCarpet; }
    void SetGroundCarpet(void* carpet) { m_GroundCarpet = carpet; }
    // The surface carpet the entity is attached to (the carpet keeps the other end of the link).
    void* GetSurfaceCarpet() const { return m_SurfaceCarpet; }
    void SetSurfaceCarpet(void* carpet) { m_SurfaceCarpet = carpet; }
    // The minimap's ignore flag: such an entity is left out of the minimap's entity layer (not saved).
    bool IsMinimapIgnored() const { return m_MinimapIgnored; }
    void SetMinimapIgnored(bool ignored) { m_MinimapIgnored = ignored; }
    bool GetReservedFlag1() const { return m_ReservedFlag1; }
    bool GetReservedFlag2() const { return m_ReservedFlag2; }
    uint32_t GetReservedWord() const { return m_ReservedWord; }

    // The doodad grid's filing of the entity (its quad and its exclusion) is kept by proPlacedEntity.
    // The points where the people of a scene that uses virtual dummies stand.
    const qkVector<P3f>& GetVirtualDummies() const { return m_VirtualDummies; }
    qkVector<P3f>& GetVirtualDummies() { return m_VirtualDummies; }

    // The face that the prototypes' puppets, scenes and doodad grid read.
    P3f GetPlacedPosition() const final { return GetPosition(); }
    sgNode* GetPlacedGraphic() const final { return m_Graphic; }
    proPrototype* GetPlacedPrototype() const final { return m_Prototype; }
    bool IsPlacedBuilding() const final { return IsKindOf(entKIND_BUILDING); }
    const qkVector<P3f>& GetPlacedDummies() const final { return m_VirtualDummies; }
    // The city events applied to the entity, as indices of the event table in the order they were applied (its
    // event orders append them); the first one scales its emission on the layers. Not in the entity's record: the
    // city's step state carries them (entManager::SaveEventLists).
    const qkVector<int32_t>& GetEvents() const { return m_Events; }
    void AddEvent(int32_t index) { m_Events.push_back(index); }
    void ClearEvents() { m_Events.clear(); }
    void SetEvents(const qkVector<int32_t>& events) { m_Events = events; }
    int32_t GetFirstEvent() const { return m_Events.empty() ? -1 : m_Events[0]; }
    // The entity's puppet scene (owned by the scene registry), or null.
    proSceneInstance* GetSceneInstance() const { return m_SceneInstance; }
    void SetSceneInstance(proSceneInstance* instance) { m_SceneInstance = instance; }

    // The entity's access road and the point where it joins it.
    const entRoadLink& GetRoadLink() const { return m_RoadLink; }
    void SetRoadLink(const entRoadLink& link) { m_RoadLink = link; }
    srdMeshSegment* GetRoadSegment() const { return m_RoadLink.GetSegment(); }
    // The segment the entity is linked to is clearing its entities; the base keeps its link as it is.
    virtual void DetachRoad(srdMeshSegment* segment) { (void)segment; }
    // The exploiting building of a resource stops working when the resource runs out; the base has no work.
    virtual void Stop() {}
    // Forgets a link to the entity and returns it; the base holds no such link.
    virtual entBase* Unlink(entBase* entity) { return entity; }
    // A loaded resource tells the building that exploits it to take up its link again; the base exploits none.
    virtual void RefreshResourceLink(entBase* resource) { (void)resource; }

private:
    friend class entBaseDescriptor;

    bool SerializeFields(qkStreamIO& stream, uint32_t version);
    // The surface carpet the entity owns is removed from the carpet manager (the entity is unregistered).
    void ReleaseOwnedCarpet();
    // Every carpet that names the entity forgets it, and the carpet under its footprint goes (it is deleted).
    void DetachCarpets();
    // After a load: the customized graphic read with the record is attached over the graphic object again and
    // registered with the customizable graphics.
    void RelinkCustomGraphic();
    // The puppet scene goes back to the scene registry; ReleaseSceneRecords also frees the moving-part and
    // animation records, after they left their managers.
    void ReleaseScene();
    void ReleaseSceneRecords();
    // The information display no longer shows the entity that goes.
    void ForgetInfoSubject();
    void DestroyGraphicObject();
    void RecomputeModelTop();

protected:
    // A draw for a graphic choice: from the simulation's stream for a part of the city, else the cosmetic one.
    int32_t DrawVariantRandom() const;

private:
    sgNode* m_Graphic = nullptr;
    proPrototype* m_Prototype = nullptr;
    static uint64_t s_PrototypeAssignments;
    float m_BoundingBox[6] = {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f};
    uint32_t m_CurrentState = 0;
    bool m_InWorld = true;
    bool m_Ghost = false;
    bool m_Opened = true;
    bool m_Removing = false;
    bool m_Active = true;
    bool m_ReservedFlag1 = false;
    bool m_PendingDestruction = false;
    bool m_ReservedFlag2 = false;
    bool m_MinimapIgnored = false;
    qkVector<sgNode*> m_AttachedNodes;
    int32_t m_PlayerID = -1;
    qkString m_InstanceName;
    entPickRecord* m_PickRecord = nullptr;
    float m_HitPoints = 0.0f;
    CustomizeInstance* m_CustomizedGraphic = nullptr;
    // Whether the customizable graphics list the customized graphic (their clearing deletes what they list).
    bool m_CustomizedRegistered = false;
    entMovingPartRecord* m_MovingPartRecord = nullptr;
    entAnimationLink* m_AnimationRecord = nullptr;
    entConstruction* m_Construction = nullptr;
    linkParticleLink* m_ParticleLink = nullptr;
    entBase* m_LinkedEntity = nullptr;
    simJobComponent* m_JobRecord = nullptr;
    simActivityComponent* m_ActivityRecord = nullptr;
    void* m_WorkerShortageIcon = nullptr;
    void* m_GranaryShortageIcon = nullptr;
    entDummyRecord* m_DummyRecord = nullptr;
    float m_ModelTop = 0.0f;
    proSceneInstance* m_SceneInstance = nullptr;
    void* m_GroundCarpet = nullptr;
    void* m_SurfaceCarpet = nullptr;
    int32_t m_ConversionMarker = -1;
    uint64_t m_ConversionStart = 0;
    qkString m_ConversionTarget;
    int32_t m_ReconstructionMarker = -1;
    uint64_t m_ReconstructionStart = 0;
    uint32_t m_Guid = 0;
    uint32_t m_ReservedWord = 0;
    float m_SightAngle = 0.0f;
    uint64_t m_NoWorkerSince = ~uint64_t{0};
    uint32_t m_Variant = 0;

    qkVector<P3f> m_VirtualDummies;
    qkVector<int32_t> m_Events;
    entRoadLink m_RoadLink;
};
