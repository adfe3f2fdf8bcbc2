// entBase: the base of every object placed in the world, its kinds, its orders and its saved record.
#include "entBase.h"
#include "entSoundHooks.h"

#include "CustomizeInstance.h"
#include "appGameCommandsManager.h"
#include "cLinkTable.h"
#include "entBaseDescriptor.h"
#include "entConstruction.h"
#include "entConstructionManager.h"
#include "entDamageRecord.h"
#include "entDummyRecord.h"
#include "entGameCommandPayloads.h"
#include "entIdRegister.h"
#include "entInterfaceHooks.h"
#include "entManager.h"
#include "entMinimapEntities.h"
#include "entMovingPartRecord.h"
#include "entSimulationHooks.h"
#include "genModuleChrono.h"
#include "genScriptCurrentEntity.h"
#include "linkParticle.h"
#include "linkParticleLink.h"
#include "proDoodadModule.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "proSceneInstance.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qpIterator.h"
#include "qpProperty.h"
#include "saySayneteController.h"
#include "secGraphicVH.h"
#include "sgNode.h"
#include "simCulture.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "wdGameModeHooks.h"
#include "wdMessageCodes.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Carries a placed object through its life: it takes a prototype, builds a graphic from it, then
// goes through construction, damage, closing, repair, conversion and removal. Orders take two
// steps: IssueOrder only sends a game command, while StartRepair, Reopen and QueueGameplayAction
// make the change. Loading takes two passes: Serialize restores the fields and the graphic while
// references are still saved numbers, then LinkSituation turns them into pointers and files
// pending work again. The position lives in the graphic alone, so code that replaces the graphic
// must carry the matrix over.
uint64_t entBase::s_PrototypeAssignments = 0;

namespace {

// The game state of a running game, in which undemolishable prototypes offer no demolition.
constexpr int32_t s_GameStateInGame = 13;
// The game state in which no construction site is made.
constexpr int32_t s_GameStateNoSites = 11;
constexpr uint32_t s_ColourWhite = 0xFFFFFFFFu;
// Bytes 0, 0, 255, 255 in memory order (blue, green, red, alpha): red.
constexpr uint32_t s_ColourDamage = 0xFFFF0000u;

// The game clock's time at which shown moving parts start (cosmetic).
int64_t ShownTime()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetGameTime() : 0;
}

int32_t GetGameState()
{
    return wdGetGameModeHooks().m_GetGameState();
}

// The action table of a prototype as a bit set; the simulation's transmitter records carry no fields of their own
// yet, so the bits come from the prototype's presence of an action table.
bool HasAction(const proPrototype* prototype, uint32_t bit)
{
    (void)bit;
    return prototype != nullptr && prototype->m_TransmitterAction != nullptr;
}

// Written as 0 or 1, while a non-zero byte reads back as true. The value is assigned only after
// the byte has really moved.
bool SerializeByte(qkStreamIO& stream, bool& value)
{
    uint8_t byte = value ? 1 : 0;
    if (stream.Serialize(&byte, 1, 1) != 1)
        return false;
    value = byte != 0;
    return true;
}

// The raw bytes of the value go to the stream, so the width of a member's type is part of the
// saved layout: changing an int32_t to an int64_t would shift all that follows it.
template <class T> bool SerializeValue(qkStreamIO& stream, T& value)
{
    return stream.Serialize(&value, sizeof(T), 1) == 1;
}

// A reference through the link table: the serial number of the object when writing, the saved number kept as a
// pointer value until the link pass when reading. Without a table, 0 is written and the number is skipped.
bool SerializeReference(qkStreamIO& stream, void*& member)
{
    if (cLinkTable* table = cLinkTable::Get())
        return table->SerializeReference(stream, member);
    uint32_t zero = 0;
    if (stream.Serialize32(&zero) != 1)
        return false;
    if (stream.GetMode() == qkSTREAM_MODE_READ)
        member = nullptr;
    return true;
}

// The second half of SerializeReference. Without a table the saved number cannot be turned into an
// address, so the member is cleared rather than left holding it.
void LinkReference(void*& member, cLinkKind kind)
{
    if (cLinkTable* table = cLinkTable::Get())
        table->LinkReference(member, kind);
    else
        member = nullptr;
}

} // namespace

entBase::entBase() = default;

// Some steps repeat those of Unregister, because an entity can also be deleted without having been
// unregistered.
entBase::~entBase()
{
    // However the entity goes, no site, decay record or gauge of the construction manager outlives it.
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->ForgetEntity(this);
    // Nor does the scripts' current entity point at it.
    genScriptCurrentEntity::Forget(this);
    // Nor an ambient sound of the sound module.
    entGetSoundHooks().m_RemoveEntityEmitters(this);
    // Nor the information display's subject, however the entity goes (a reset deletes it unregistered).
    ForgetInfoSubject();
    m_Construction = nullptr;
    // The particle link is not deleted here; it is told that its owner is gone, so that it does
    // not reach back to a deleted entity.
    if (m_ParticleLink != nullptr)
        m_ParticleLink->ForgetOwner();
    HideShortages();
    // No carpet keeps pointing at the entity, however it goes (a reset deletes the entities before the carpets).
    DetachCarpets();
    // The customized graphic's parts hang in the graphic object: they go first.
    ReleaseCustomGraphic();
    ReleaseSceneRecords();
    DestroyGraphicObject();
    // A road segment that lists the entity lets go of it (a world reset deletes the entities before the roads).
    // Only a network's segments list entities; without one the link is not followed.
    if (srdMeshSegment* segment = m_RoadLink.GetSegment(); segment != nullptr && srdRoadManager::Get() != nullptr)
        segment->UnlinkEntity(this);
    m_RoadLink.SetSegment(nullptr);
    if (m_DummyRecord != nullptr)
        qkDELETE(m_DummyRecord);
    if (m_JobRecord != nullptr)
        qkDELETE(m_JobRecord);
    if (m_ActivityRecord != nullptr)
        qkDELETE(m_ActivityRecord);
}

qpIterator entBase::GetIterator()
{
    entBaseDescriptor* table = entBaseDescriptor::Get();
    return table != nullptr ? table->GetIterator(this) : qpIterator();
}

// Null when there is no descriptor table or the path names no property, so callers must test the
// result.
qpVariable* entBase::FindVariable(const char* path)
{
    entBaseDescriptor* table = entBaseDescriptor::Get();
    qpProperty* node = table != nullptr ? table->FindProperty(path) : nullptr;
    return node != nullptr ? node->GetVariable(this) : nullptr;
}

entBase* entBase::CreateInstance() const
{
    return qkNEW(qkMEM_CAT_DEFAULT, entBase);
}

// Town services are unregistered while the entity still carries the old prototype and registered
// again once the new one is set. A null prototype therefore leaves the entity unregistered, with
// its hit points as they were. Ghosts and entities outside the world skip both calls.
void entBase::SetPrototype(proPrototype* prototype, bool makeRecords)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    if (m_InWorld && !m_Ghost && m_Prototype != nullptr)
        sim.m_UnregisterTownServices(this);
    m_Prototype = prototype;
    ++s_PrototypeAssignments;
    if (prototype != nullptr)
    {
        // A new prototype starts at full hit points, so a conversion also heals the entity.
        m_HitPoints = prototype->m_DamagePoints;
        if (prototype->m_TransmitterJob != nullptr && makeRecords && !m_Ghost)
            MakeJobRecord();
        if (prototype->m_TransmitterActivity != nullptr && !m_Ghost && m_InWorld)
            MakeActivityRecord();
        if (m_AnimationRecord == nullptr && prototype->m_AnimationSet != nullptr)
            MakeAnimationRecord();
    }
    if (m_Ghost || !m_InWorld || prototype == nullptr)
        return;
    sim.m_RegisterTownServices(this);
}

// Takes down what depends on the old prototype, swaps it, then builds the same things again in
// place. If either prototype is null it returns false before anything is touched.
bool entBase::ChangePrototype(proPrototype* prototype, uint32_t variant)
{
    if (m_Prototype == nullptr || prototype == nullptr)
        return false;
    ResetAttachedNodes();
    if (saySayneteController* saynetes = saySayneteController::Get())
        saynetes->OnEntityRemoved(this, false);
    ReleaseGroundCarpet();
    uint32_t colour = 0;
    bool highlighted = false;
    // The highlight is noted before the graphic is destroyed and applied again to the new one at
    // the end.
    const bool hadHighlight = GetHighlight(colour, highlighted) && highlighted;
    entManager* manager = entManager::Get();
    // The entity leaves the service maps under its old prototype and enters them under the new
    // one; after the swap the old prototype could no longer be consulted through the entity.
    if (manager != nullptr)
        manager->RemoveFromServiceMaps(this);
    ReleasePrototypeData();
    SetPrototype(prototype, true);
    if (manager != nullptr)
        manager->AddToServiceMaps(this);
    // The matrix must be read before the graphic goes, since GetMatrix answers the identity
    // without one and the entity would jump to the origin.
    const qmMatrix matrix = GetMatrix();
    DestroyGraphicObject();
    CreateGraphic(variant);
    if (m_Graphic != nullptr)
        m_Graphic->SetLocalMatrix(matrix);
    InsertInWorld();
    OnGraphicChanged();
    CreateGroundCarpet();
    if (hadHighlight)
        SetHighlight(colour, true);
    return true;
}

// Takes the money and shows it as a floating number: a cost of 300 adds -300 to the player and
// displays 300. The balance is not tested here and the result is true in each case, so a caller
// that cares about affordability tests it first, as Reopen does.
bool entBase::PayConstructionCost(bool free, int32_t player)
{
    if (!free && m_Prototype != nullptr && m_Prototype->m_ConstructionCost > 0.0f)
    {
        const float cost = m_Prototype->m_ConstructionCost;
        entGetSimulationHooks().m_AddPlayerMoney(player, -cost);
        entGetInterfaceHooks().m_AddFloatingValue(this, cost, s_ColourWhite);
    }
    return true;
}

namespace {
// While a loaded entity makes its graphic again, a missing mesh state is drawn cosmetically.
bool s_DrawingForLoad = false;
} // namespace

// The two streams must stay apart. One extra draw from m_SimRandom on a single machine would shift
// each later draw there and make its city differ from the others.
int32_t entBase::DrawVariantRandom() const
{
    entSimulationHooks& sim = entGetSimulationHooks();
    // Only a real part of the city changes what every machine computes; previews draw cosmetically.
    return (m_InWorld && !m_Ghost && !s_DrawingForLoad) ? sim.m_SimRandom() : sim.m_FxRandom();
}

// Chooses one of three mesh states, then builds the graphic object, the bounding box and the
// moving parts from it. A variant of 0 to 2 is used as given when the prototype names that state;
// passing 3 or more asks for a random one.
void entBase::CreateGraphic(uint32_t variant)
{
    if (m_Prototype == nullptr)
    {
        qkREPORT(wdMSG_ERROR, "No prototype defined.");
        return;
    }
    auto named = [this](uint32_t index) {
        const qkString* name = m_Prototype->GetMeshState(static_cast<int32_t>(index));
        return name != nullptr && !name->IsEmpty();
    };
    uint32_t chosen = 0;
    if (variant < 3 && named(variant))
        chosen = variant;
    else
    {
        bool found = false;
        // The tries are bounded because a prototype may name no state at all, in which case
        // variant 0 remains. If one state of three is named and the draws are even, all twenty
        // miss about three times in ten thousand.
        for (int attempt = 0; attempt < 20 && !found; ++attempt)
        {
            // The cast to unsigned comes before the remainder, so a negative draw still gives an
            // index from 0 to 2.
            const uint32_t index = static_cast<uint32_t>(DrawVariantRandom()) % 3u;
            if (named(index))
            {
                chosen = index;
                found = true;
            }
        }
    }
    m_Variant = chosen;
    EnsureGraphicObject();
    // A carpet motif keeps the empty graphic object, which still holds its position, and gets no
    // meshes, box or moving parts.
    if (m_Prototype->m_IsCarpetMotif)
        return;
    secGraphicVH* graphic = static_cast<secGraphicVH*>(m_Graphic);
    // The type test comes first in the condition, so the pointer cast above is used only when the
    // graphic really is a sector graphic.
    if (!m_Graphic->IsType(secGraphicVH::Type_SectorGraphic) ||
        !secGraphicVH::LoadGraphicObject(graphic, m_Prototype, 0, m_Variant))
        return;
    RecomputeModelTop();
    // The box is centred on the entity's origin and rises from 0: a width of 20 and a depth of 10
    // give x from -10 to 10 and y from -5 to 5. The model top must be computed before this, as it
    // becomes the box's upper z.
    const float w = m_Prototype->m_GabaritWidth, d = m_Prototype->m_GabaritHeight;
    const float box[6] = {-w / 2.0f, -d / 2.0f, 0.0f, w / 2.0f, d / 2.0f, m_ModelTop};
    SetBoundingBox(box);
    MakeMovingPartRecord();
    RefreshInfo();
}

void entBase::CreateGraphicAndNotify(uint32_t variant)
{
    CreateGraphic(variant);
    OnGraphicChanged();
}

// Takes over a graphic made elsewhere: the entity deletes it later in DestroyGraphicObject. Unlike
// CreateGraphic, it leaves the variant and the bounding box as they are.
void entBase::AttachGraphic(sgNode* graphic)
{
    if (m_Prototype == nullptr)
    {
        qkREPORT(wdMSG_ERROR, "No prototype defined.");
        return;
    }
    SetGraphic(graphic);
    RecomputeModelTop();
    MakeMovingPartRecord();
    RefreshInfo();
}

void entBase::SetGraphic(sgNode* graphic)
{
    // Setting the same graphic again must do nothing, as the next step would delete the very
    // object that is being set.
    if (graphic == m_Graphic)
        return;
    DestroyGraphicObject();
    m_Graphic = graphic;
    if (m_Graphic != nullptr)
    {
        // The record hung on the node is how GetEntityOfNode gets from a node back to its entity.
        m_PickRecord = qkNEW(qkMEM_CAT_DEFAULT, entPickRecord);
        m_PickRecord->m_Owner = this;
        m_Graphic->SetUserData(m_PickRecord);
    }
}

void entBase::EnsureGraphicObject()
{
    if (m_Graphic == nullptr)
        SetGraphic(qkNEW(sgNode::s_MemCategory, secGraphicVH));
}

// The order matters: the custom parts and the doodads let go while the graph still exists, and the
// node's user data is cleared before the node is deleted, because the pick record it pointed at is
// already freed. It may be called with no graphic.
void entBase::DestroyGraphicObject()
{
    // The customized graphic's parts hang in the graph that goes.
    if (m_Graphic != nullptr)
        ReleaseCustomGraphic();
    if (proDoodadModule* doodads = proDoodadModule::Get())
        doodads->RemoveEntity(this);
    if (m_PickRecord != nullptr)
        qkDELETE(m_PickRecord);
    m_PickRecord = nullptr;
    if (m_Graphic != nullptr)
    {
        m_Graphic->SetUserData(nullptr);
        qkDELETE(m_Graphic);
    }
    m_Graphic = nullptr;
    m_AttachedNodes.clear();
}

// Climbs from a node towards the root until a record names an entity. A mesh deep in a building
// usually has no record of its own, so the answer comes from the building's graphic above it; null
// means that no ancestor belongs to an entity.
entBase* entBase::GetEntityOfNode(const sgNode* node)
{
    for (; node != nullptr; node = node->GetFather())
    {
        const entPickRecord* pick = static_cast<const entPickRecord*>(node->GetUserData());
        if (pick != nullptr && pick->m_OwnerKind == 2 && pick->m_Owner != nullptr)
        {
            entBase* entity = static_cast<entBase*>(pick->m_Owner);
            // The entity must point back at the same record. A mismatch is not accepted as an
            // answer, and the climb goes on with the father.
            if (entity->m_PickRecord == pick)
                return entity;
        }
    }
    return nullptr;
}

void entBase::RecomputeModelTop()
{
    // The highest top of the child meshes: the largest z reached by a son's position (0 when none is higher).
    m_ModelTop = 0.0f;
    if (m_Graphic == nullptr)
        return;
    for (uint32_t i = 0; i < m_Graphic->GetNbSons(); ++i)
    {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        m_Graphic->GetSon(i)->GetLocalPosition(x, y, z);
        if (z > m_ModelTop)
            m_ModelTop = z;
    }
    // The box's top wins when it is higher: sons at 3 and 8 under a box top of 12 give 12.
    if (m_BoundingBox[5] > m_ModelTop)
        m_ModelTop = m_BoundingBox[5];
}

// True means that the entity now has the state, including when it had it already. A graphic
// without sons gives false and stores nothing, a case that UpdateDamageState handles itself. Force
// runs the refresh even for an unchanged state.
bool entBase::SetState(uint32_t state, bool force)
{
    if (m_Graphic == nullptr || m_Graphic->GetNbSons() == 0)
        return false;
    if (!force && state == m_CurrentState)
        return true;
    if (m_Prototype == nullptr)
        return false;
    m_CurrentState = state;
    RecomputeModelTop();
    RefreshInfo();
    return true;
}

void entBase::RefreshInfo()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (ui.m_PlaceLabels)
        ui.m_PlaceLabels(this);
}

float entBase::GetConstructionCost() const
{
    return m_Prototype != nullptr ? m_Prototype->m_ConstructionCost : 0.0f;
}

// Gives the four bottom corners in world space, widened by the margins. They run round the
// perimeter, neighbour after neighbour, and ContainsFootprintPoint relies on this when it takes
// successive corners as edges.
void entBase::GetFootprint(P3f out[4], float marginX, float marginY) const
{
    const float x0 = m_BoundingBox[0] - marginX, y0 = m_BoundingBox[1] - marginY;
    const float x1 = m_BoundingBox[3] + marginX, y1 = m_BoundingBox[4] + marginY;
    const float z = m_BoundingBox[2];
    const P3f corners[4] = {P3f(x0, y0, z), P3f(x0, y1, z), P3f(x1, y1, z), P3f(x1, y0, z)};
    const qmMatrix world = GetWorldMatrix();
    for (int i = 0; i < 4; ++i)
    {
        const P3f& c = corners[i];
        // The point is a row vector, so the translation sits in elements 12 to 14. With unrotated
        // axes and a translation of (100, 50, 0), the corner (2, 3, 0) becomes (102, 53, 0).
        out[i] = P3f(c.x * world[0] + c.y * world[4] + c.z * world[8] + world[12],
                     c.x * world[1] + c.y * world[5] + c.z * world[9] + world[13],
                     c.x * world[2] + c.y * world[6] + c.z * world[10] + world[14]);
    }
}

bool entBase::ContainsFootprintPoint(float x, float y) const
{
    P3f corners[4];
    GetFootprint(corners, 0.0f, 0.0f);
    // Crossing count over the four edges.
    bool inside = false;
    for (int i = 0, j = 3; i < 4; j = i++)
    {
        const P3f& a = corners[i];
        const P3f& b = corners[j];
        // The first test passes only for an edge whose ends lie on different sides of y, so a
        // horizontal edge never reaches the division by zero. In a square from 0 to 10, the point
        // (5, 5) crosses the edge at x = 10 but not the one at x = 0: one crossing, so it is
        // inside.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Tells the doodads, the minimap and the sounds where the entity now stands; it is called again
// after a move. False means that the entity is not in the world; a ghost that is gives true with
// nothing told.
bool entBase::InsertInWorld()
{
    if (!m_InWorld)
        return false;
    if (!m_Ghost)
    {
        if (proDoodadModule* doodads = proDoodadModule::Get())
            doodads->UpdateEntity(this, 0, 0);
        // The minimap repaints the ground the entity takes.
        entMinimapEntities::MarkDirty(*this);
        // Its ambient sounds follow it (placed, loaded or moved).
        entGetSoundHooks().m_AddEntityEmitters(this);
    }
    return true;
}

// Changes only the height and keeps x and y. The posing type of the prototype decides which height
// is used, and types not listed keep the one they have.
void entBase::SnapToGround()
{
    if (m_Graphic == nullptr || m_Prototype == nullptr)
        return;
    entInterfaceHooks& ui = entGetInterfaceHooks();
    float x = 0.0f, y = 0.0f, z = 0.0f;
    m_Graphic->GetLocalPosition(x, y, z);
    switch (m_Prototype->m_PosingType)
    {
    case E_POSING_TYPE_GROUNDMIDLE:
        z = ui.m_GetTerrainHeight(x, y);
        break;
    case E_POSING_TYPE_GROUNDMINCORNER:
    case E_POSING_TYPE_FLATTEN: {
        P3f corners[4];
        GetFootprint(corners, 0.0f, 0.0f);
        // The lowest corner decides, so that no corner hangs above the ground: heights of 12, 10,
        // 11 and 15 give 10.
        z = ui.m_GetTerrainHeight(corners[0].x, corners[0].y);
        for (int i = 1; i < 4; ++i)
            z = std::min(z, ui.m_GetTerrainHeight(corners[i].x, corners[i].y));
        break;
    }
    case E_POSING_TYPE_SEA:
        z = ui.m_GetTerrainReferenceLevel();
        break;
    default:
        return;
    }
    m_Graphic->SetLocalPosition(x, y, z);
}

// Only a ruin with no work pending qualifies. A marker of -1 means that no reconstruction is under
// way, so a ruin being rebuilt is left alone.
bool entBase::IsClearable() const
{
    return IsDestroyed() && m_ReconstructionMarker == -1 && m_Construction == nullptr && m_Prototype != nullptr &&
           !m_Prototype->m_CantBeDemolished && !m_Prototype->IsProtectedFromDemolition();
}

// Hides the entity and queues it for destruction; the object itself lives on until the manager
// deals with the queue. Any conversion is cancelled first, so that it cannot complete on an entity
// that is leaving.
void entBase::Remove()
{
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->RemoveConversion(this);
    m_ConversionMarker = -1;
    m_ConversionStart = 0;
    m_ConversionTarget = "";
    entGetInterfaceHooks().m_Unselect(this);
    if (entManager* manager = entManager::Get())
        manager->QueueDestruction(this);
    if (m_Graphic != nullptr)
        m_Graphic->Hide();
    if (m_SceneInstance != nullptr)
        m_SceneInstance->m_Visible = 0;
    if (m_ParticleLink != nullptr)
        m_ParticleLink->Stop();
    // From here IsOperational answers false, so an entity waiting in the queue takes no more
    // orders.
    m_Removing = true;
}

// Returns null and changes nothing when there is no manager or the game state allows no sites. The
// site is attached to the entity before the manager receives it.
entConstruction* entBase::StartConstruction()
{
    entConstructionManager* manager = entConstructionManager::Get();
    if (manager == nullptr || GetGameState() == s_GameStateNoSites)
        return nullptr;
    entConstruction* site = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, entConstruction::KIND_CONSTRUCTION);
    site->Attach(this);
    m_Construction = site;
    manager->AddSite(site);
    HideShortages();
    return site;
}

// Starts a demolition, as the kind of the site shows. A site already under way is removed first,
// so that the entity has one site at a time.
entConstruction* entBase::CreateConstruction()
{
    entConstructionManager* manager = entConstructionManager::Get();
    if (manager == nullptr || GetGameState() == s_GameStateNoSites)
        return nullptr;
    // Set only after the test above, so that a refused demolition leaves the entity in working
    // order.
    m_Removing = true;
    if (m_Construction != nullptr)
        manager->RemoveSite(m_Construction);
    entConstruction* site = qkNEW(qkMEM_CAT_DEFAULT, entConstruction, entConstruction::KIND_DEMOLITION);
    site->Attach(this);
    m_Construction = site;
    manager->AddDemolition(site);
    HideShortages();
    if (m_Graphic != nullptr)
        m_Graphic->Hide();
    return site;
}

void entBase::EndConstruction(bool finished)
{
    // Cleared first, because ShowGraphics and IsOperational both take a set pointer to mean that
    // work is still going on.
    m_Construction = nullptr;
    if (finished)
    {
        PrepareSceneAndParts();
        QueryDestroyed();
        EnsureDummyRecord();
        OnConstructionFinished();
        return;
    }
    // When the work ends without a finished building, the particles are handed over to the
    // particle module. The link forgets its owner and the entity drops its pointer, so that
    // neither side refers to the other afterwards.
    if (m_ParticleLink != nullptr)
    {
        if (linkParticle* particles = linkParticle::Get())
            particles->PushFinished(m_ParticleLink);
        m_ParticleLink->ForgetOwner();
        m_ParticleLink = nullptr;
    }
}

// Each call takes one rate's worth of hit points. The half flag is set once, when the elapsed time
// reaches the half time, and is not cleared here.
void entBase::ApplyDamage(entDamageRecord& record)
{
    AddHitPoints(-record.m_Rate, true);
    if (record.m_HalfFlag == 0 && record.m_Elapsed >= record.m_HalfTime)
        record.m_HalfFlag = 1;
}

void entBase::CreateGraphicAt(const qmMatrix& matrix)
{
    // The saved variant stays as it was (a level whose design has no mesh state of its own keeps its number, as
    // in the unbroken run), and the state drawn in its place takes nothing from the simulation's stream, which the
    // unbroken run drew from once, at the change.
    const uint32_t saved = m_Variant;
    s_DrawingForLoad = true;
    CreateGraphic(saved);
    s_DrawingForLoad = false;
    // CreateGraphic has stored the state it drew in m_Variant, so the saved number is put back.
    m_Variant = saved;
    if (m_Graphic != nullptr)
        m_Graphic->SetLocalMatrix(matrix);
}

// The state is forced because after a load it equals the current one, and SetState would otherwise
// return without refreshing anything.
void entBase::RefreshState()
{
    SetState(m_CurrentState, true);
    OnGraphicChanged();
    InsertInWorld();
}

void entBase::Unregister()
{
    entGetInterfaceHooks().m_ForgetEntity(this);
    // The partner is told while the link still stands, then the link is cut, so that the partner
    // keeps no pointer to an entity that is going.
    if (m_LinkedEntity != nullptr)
    {
        m_LinkedEntity->OnLinkedEntityRemoved(this);
        m_LinkedEntity = nullptr;
    }
    // The construction manager drops the entity's sites, decay record and gauges, so that none outlives it.
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->ForgetEntity(this);
    m_Construction = nullptr;
    if (m_Graphic != nullptr)
        ReleaseCustomGraphic();
    ReleaseOwnedCarpet();
}

float entBase::GetMaxHitPoints() const
{
    return m_Prototype != nullptr ? m_Prototype->m_DamagePoints : 0.0f;
}

// Turns the share of hit points left into one of three states. With a maximum of 200, 150 points
// give state 0, 100 give state 1 and 10 give state 2. At full points an unforced call returns
// early, so Open and RestoreHitPoints force it to bring a healed entity back to state 0.
void entBase::UpdateDamageState(bool force)
{
    const float maximum = GetMaxHitPoints();
    if (!force && m_HitPoints == maximum)
        return;
    uint32_t state = 2;
    if (m_HitPoints > 0.6f * maximum)
        state = 0;
    else if (m_HitPoints > 0.1f * maximum)
        state = 1;
    if (!SetState(state, false) && m_Prototype != nullptr)
        m_CurrentState = state; // a graphic without meshes still keeps the damage state
}

void entBase::AddHitPoints(float delta, bool showLabel)
{
    const float previous = m_HitPoints;
    m_HitPoints += delta;
    if (m_HitPoints < 0.0f)
        m_HitPoints = 0.0f;
    else if (showLabel && delta <= -1.0f)
        entGetInterfaceHooks().m_AddFloatingValue(this, delta, s_ColourDamage);
    else if (m_HitPoints > GetMaxHitPoints())
        m_HitPoints = GetMaxHitPoints();
    // The callback receives the value after clamping: 5 points and a delta of -8 give a previous
    // value of 5 and a current one of 0.
    OnHitPointsChanged(previous, m_HitPoints);
}

void entBase::RestoreHitPoints()
{
    m_HitPoints = GetMaxHitPoints();
    UpdateDamageState(true);
}

// Decides whether an order appears at all; IsOrderEnabled decides whether it can be given. Plain
// base entities and those of other players show none, and neither does an entity that is being
// built, converted or removed.
bool entBase::IsOrderShown(int32_t order) const
{
    if (GetClassID() == entCLASS_BASE || m_PlayerID != entGetSimulationHooks().m_GetCurrentPlayer())
        return false;
    if (m_Construction != nullptr || m_Removing || m_ConversionMarker != -1 || !m_Active || order < 0 ||
        order > entORDER_LAST)
        return false;
    switch (order)
    {
    case entORDER_DEMOLISH:
        return !(m_Prototype != nullptr && m_Prototype->m_CantBeDemolished && GetGameState() == s_GameStateInGame);
    case entORDER_CLOSE:
        return !IsDestroyed() && m_Opened && HasAction(m_Prototype, 1);
    case entORDER_OPEN:
        return !IsDestroyed() && !m_Opened && HasAction(m_Prototype, 2);
    case entORDER_REPAIR:
        // A negative repair cost means that no repair is possible, and a marker other than -1
        // means that one is already under way.
        if (IsKindOf(entCLASS_BRIDGE) || GetRepairCost() < 0.0f || m_ReconstructionMarker != -1)
            return false;
        if (IsDestroyed())
            return entGetInterfaceHooks().m_IsRepairOfferedWhenDestroyed();
        // A building that can be closed must be open to be repaired; the others offer repair in
        // either case.
        return m_Prototype == nullptr || !m_Prototype->m_CloseAble || m_Opened;
    default: {
        entSimulationHooks& sim = entGetSimulationHooks();
        // Event orders are slots counted from entORDER_EVENT0, so the order entORDER_EVENT0 + 2
        // asks for slot 2. A negative answer is an empty slot.
        const int32_t event = sim.m_GetPrototypeEvent(m_Prototype, order - entORDER_EVENT0);
        return event >= 0 && sim.m_EventExists(event);
    }
    }
}

// Works for the current player only and adds the price to the tests: opening must be affordable
// and a repair must be covered by the balance.
bool entBase::IsOrderEnabled(int32_t order) const
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t player = sim.m_GetCurrentPlayer();
    if (GetClassID() == entCLASS_BASE || m_PlayerID != player)
        return false;
    if (!IsOperational() || order < 0 || order > entORDER_LAST)
        return false;
    switch (order)
    {
    case entORDER_DEMOLISH:
        return !(m_Prototype != nullptr && m_Prototype->m_CantBeDemolished && GetGameState() == s_GameStateInGame);
    case entORDER_CLOSE:
        return !IsDestroyed() && m_Prototype != nullptr && HasAction(m_Prototype, 2) && m_Opened;
    case entORDER_OPEN:
        return !IsDestroyed() && m_Prototype != nullptr && sim.m_CanAfford(player, GetConstructionCost()) &&
               HasAction(m_Prototype, 2) && !m_Opened;
    case entORDER_REPAIR: {
        if (IsKindOf(entCLASS_BRIDGE) || m_ReconstructionMarker != -1 || !(m_Opened || IsDestroyed()) ||
            m_Prototype == nullptr)
            return false;
        const float cost = GetRepairCost();
        // A free repair is allowed even with a negative balance. A cost of 30 passes with exactly
        // 30 in hand and fails with 29.
        return cost >= 0.0f && (cost == 0.0f || cost <= sim.m_GetPlayerMoney(player));
    }
    default: {
        const int32_t event = sim.m_GetPrototypeEvent(m_Prototype, order - entORDER_EVENT0);
        return event >= 0 && sim.m_EventExists(event);
    }
    }
}

// Changes nothing on the entity: it only sends a game command carrying the player and the entity's
// identifier. True means that a command was sent, not that the order has been carried out.
bool entBase::IssueOrder(int32_t order)
{
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t player = sim.m_GetCurrentPlayer();
    if (GetClassID() == entCLASS_BASE || m_PlayerID != player || !IsOperational())
        return false;
    appGameCommandsManager* commands = appGameCommandsManager::Get();
    if (commands == nullptr)
    {
        qkREPORT(wdMSG_WARNING, "entBase: no game-command manager; action %d of entity %u is dropped", order, m_Guid);
        return false;
    }
    if (order == entORDER_DEMOLISH)
    {
        // Demolition has a command of its own, which carries the price along with the identifier.
        commands->DestroyEntity(entCommandWords::MakeDestroy(player, m_Guid, GetDestructionCost()));
        return true;
    }
    if (order >= entORDER_CLOSE && order <= entORDER_REPAIR)
    {
        commands->EntityAction(player, m_Guid, order);
        return true;
    }
    if (order >= entORDER_EVENT0 && order <= entORDER_LAST)
    {
        // The slot is looked up before sending, so an empty slot or an unknown event gives false
        // and no command leaves.
        const int32_t event = sim.m_GetPrototypeEvent(m_Prototype, order - entORDER_EVENT0);
        if (event >= 0 && sim.m_EventExists(event))
        {
            commands->EntityAction(player, m_Guid, order);
            return true;
        }
    }
    return false;
}

// Makes the change behind a repair order. It tests the cost and the balance itself instead of
// counting on an earlier IsOrderEnabled, since money may have been spent in between. Nothing is
// charged when it returns false.
bool entBase::StartRepair()
{
    const float cost = GetRepairCost();
    if (cost < 0.0f)
        return false;
    entSimulationHooks& sim = entGetSimulationHooks();
    if (cost != 0.0f && cost > sim.m_GetPlayerMoney(m_PlayerID))
        return false;
    if (cost != 0.0f)
    {
        sim.m_AddPlayerMoney(m_PlayerID, -cost);
        // The owner is charged whoever is playing here, but the floating number is shown only when
        // the owner is the current player.
        if (m_PlayerID == sim.m_GetCurrentPlayer())
            entGetInterfaceHooks().m_AddFloatingValue(this, cost, 0xFFFFFFFFu);
    }
    StartReconstruction();
    return true;
}

// Applies the same conditions as the enabled test of the open order, but checks the money of the
// entity's owner rather than that of the current player.
bool entBase::Reopen()
{
    if (m_Opened || IsDestroyed() || !IsOperational() || !HasAction(m_Prototype, 2))
        return false;
    if (!entGetSimulationHooks().m_CanAfford(m_PlayerID, GetConstructionCost()))
        return false;
    Open();
    return true;
}

// The action uses the numbering of the orders, so only the event range is accepted. True means
// that the event was handed to the simulation.
bool entBase::QueueGameplayAction(int32_t action)
{
    if (action < entORDER_EVENT0 || action > entORDER_LAST || m_Prototype == nullptr)
        return false;
    entSimulationHooks& sim = entGetSimulationHooks();
    const int32_t event = sim.m_GetPrototypeEvent(m_Prototype, action - entORDER_EVENT0);
    if (event < 0 || !sim.m_EventExists(event))
        return false;
    sim.m_StartEvent(this, event);
    return true;
}

// The icon pointer doubles as the record that the shortage is shown, so repeated calls add no
// second icon. A ruin shows none.
void entBase::ShowWorkerShortage()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (IsDestroyed() || !ui.m_AttachGraphicOverEntity || m_WorkerShortageIcon != nullptr)
        return;
    m_WorkerShortageIcon = ui.m_AttachGraphicOverEntity(this, "Worker_Shortage_V1.sg");
    RefreshInfo();
}

void entBase::HideWorkerShortage()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    // If the removal hook is not set, the pointer is kept, so a later call can still take the icon
    // down.
    if (m_WorkerShortageIcon == nullptr || !ui.m_RemoveLabel3D)
        return;
    ui.m_RemoveLabel3D(m_WorkerShortageIcon);
    m_WorkerShortageIcon = nullptr;
    RefreshInfo();
}

// Follows the same rules as the worker icon but has its own pointer, so both can be shown at once;
// the refresh lets the labels be placed anew around them.
void entBase::ShowGranaryShortage()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (IsDestroyed() || !ui.m_AttachGraphicOverEntity || m_GranaryShortageIcon != nullptr)
        return;
    m_GranaryShortageIcon = ui.m_AttachGraphicOverEntity(this, "Granary_Shortage_V1.sg");
    RefreshInfo();
}

void entBase::HideGranaryShortage()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    if (m_GranaryShortageIcon == nullptr || !ui.m_RemoveLabel3D)
        return;
    ui.m_RemoveLabel3D(m_GranaryShortageIcon);
    m_GranaryShortageIcon = nullptr;
    RefreshInfo();
}

void entBase::HideShortages()
{
    HideWorkerShortage();
    HideGranaryShortage();
}

// Null means either that the shortage is not shown or that the kind has no icon here.
void* entBase::GetShortageIcon(int32_t kind) const
{
    if (kind == 4)
        return m_WorkerShortageIcon;
    if (kind == 3)
        return m_GranaryShortageIcon;
    return nullptr;
}

float entBase::GetConstructionDuration() const
{
    return m_Prototype != nullptr ? m_Prototype->m_ConstructionDuration : 0.0f;
}

float entBase::GetDestructionDuration() const
{
    return m_Prototype != nullptr ? m_Prototype->m_DestructionDuration : 0.0f;
}

float entBase::GetDestructionCost() const
{
    return m_Prototype != nullptr ? m_Prototype->m_DestructionCost : 0.0f;
}

// A record already there is kept, so the call can be repeated without losing its contents.
void entBase::EnsureDummyRecord()
{
    if (m_Prototype != nullptr && m_Prototype->m_HasDummy && m_DummyRecord == nullptr)
        m_DummyRecord = qkNEW(qkMEM_CAT_DEFAULT, entDummyRecord);
}

// The common gate for orders: no site, no removal, no conversion under way, and active. It says
// nothing about being open or in ruins, which callers test themselves.
bool entBase::IsOperational() const
{
    return m_Construction == nullptr && !m_Removing && m_ConversionMarker == -1 && m_Active;
}

// A closed entity that is switched off is opened at once. It could not be reopened later, since
// Reopen refuses an entity that is not operational, and an inactive one is not.
void entBase::SetActive(bool active)
{
    m_Active = active;
    if (!active && !m_Opened)
        Open();
}

// Looks along 32 directions for the nearest terrain at or below the reference level, then stores
// the angle between that distance and the height of the entity's top. With nothing found within
// reach, the angle is 0 and the result false.
bool entBase::ComputeSightAngle()
{
    entInterfaceHooks& ui = entGetInterfaceHooks();
    const P3f position = GetPosition();
    const qmMatrix world = GetWorldMatrix();
    const float* b = m_BoundingBox;
    // Only the world z of the box's upper corner is needed, so only the third column of the matrix
    // is used.
    const float top = b[3] * world[2] + b[4] * world[6] + b[5] * world[10] + world[14];
    const float level = ui.m_GetTerrainReferenceLevel();
    const float initialLimit = 30000.0f;
    float limit = initialLimit;
    for (int i = 0; i < 32; ++i)
    {
        const float angle = static_cast<float>(i) * 6.2831855f / 32.0f;
        const float dx = std::cos(angle), dy = std::sin(angle);
        for (float distance = 2000.0f; distance < limit; distance += 2000.0f)
        {
            if (ui.m_GetTerrainHeight(position.x + dx * distance, position.y + dy * distance) <= level)
            {
                // Each hit shortens the search for the directions still to come. A hit at 6000
                // sets the limit to 8000, so later rays test 2000, 4000 and 6000 only; a hit at
                // 4000 then lowers it to 6000.
                limit = distance + 2000.0f;
                break;
            }
        }
    }
    if (limit < initialLimit)
    {
        // A top 500 above the level with a limit of 8000 gives about 0.0624 radians.
        m_SightAngle = std::atan2(top - level, limit);
        return true;
    }
    m_SightAngle = 0.0f;
    return false;
}

float entBase::GetHeight() const
{
    return std::fabs(m_BoundingBox[5] - m_BoundingBox[2]);
}

void entBase::SetPosition(float x, float y, float z)
{
    // A placed entity that moves repaints the minimap's ground where it was and where it goes.
    const bool placed = m_Graphic != nullptr && m_InWorld && !m_Ghost;
    if (placed)
        entMinimapEntities::MarkDirty(*this);
    // The position is kept in the graphic, so one is made if needed. SetMatrix and RefreshGraphic
    // do nothing in that case.
    EnsureGraphicObject();
    m_Graphic->SetLocalPosition(x, y, z);
    if (placed)
        entMinimapEntities::MarkDirty(*this);
}

// Without a graphic the entity has no place of its own and the identity stands in, so a caller
// cannot tell this from an entity at the origin.
qmMatrix entBase::GetMatrix() const
{
    if (m_Graphic != nullptr)
        return m_Graphic->GetLocalMatrix();
    qmMatrix identity;
    identity.SetIdentity();
    return identity;
}

qmMatrix entBase::GetWorldMatrix() const
{
    if (m_Graphic != nullptr)
        return m_Graphic->GetWorldMatrix();
    qmMatrix identity;
    identity.SetIdentity();
    return identity;
}

void entBase::SetMatrix(const qmMatrix& matrix)
{
    if (m_Graphic == nullptr)
        return;
    // The ground it leaves; InsertInWorld marks the ground it takes.
    if (m_InWorld && !m_Ghost)
        entMinimapEntities::MarkDirty(*this);
    m_Graphic->SetLocalMatrix(matrix);
    InsertInWorld();
}

void entBase::RefreshGraphic(const P3f& position)
{
    if (m_Graphic == nullptr)
        return;
    // The ground it leaves; InsertInWorld marks the ground it takes.
    if (m_InWorld && !m_Ghost)
        entMinimapEntities::MarkDirty(*this);
    m_Graphic->SetLocalPosition(position.x, position.y, position.z);
    InsertInWorld();
}

void entBase::SetBoundingBox(const float box[6])
{
    // The size is taken from the member because the parameter is really a pointer, whose sizeof
    // would not be that of six floats. The order is minimum x, y, z, then maximum x, y, z.
    std::memcpy(m_BoundingBox, box, sizeof m_BoundingBox);
}

void entBase::ShowGraphics()
{
    // While a site stands, the building stays hidden behind it.
    if (m_Construction != nullptr)
        return;
    if (m_Graphic != nullptr)
        m_Graphic->Show();
    if (m_MovingPartRecord != nullptr)
        m_MovingPartRecord->Start(ShownTime());
    if (m_SceneInstance != nullptr)
        m_SceneInstance->m_Visible = 1;
    if (m_ParticleLink != nullptr)
        m_ParticleLink->Start();
}

void entBase::HideGraphics()
{
    if (m_Graphic != nullptr)
        m_Graphic->Hide();
    if (m_SceneInstance != nullptr)
        m_SceneInstance->m_Visible = 0;
    if (m_ParticleLink != nullptr)
        m_ParticleLink->Stop();
}

// Stops the building's activity and hands it to the construction manager, which keeps a damage
// record for it until Open takes it out.
void entBase::Close()
{
    if (m_SceneInstance != nullptr)
        m_SceneInstance->m_Visible = 0;
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->AddDamageRecord(this);
    m_Opened = false;
    // Only a linked resource cares whether its building works; links of other kinds are not told.
    if (m_LinkedEntity != nullptr && m_LinkedEntity->IsKindOf(entCLASS_RESOURCE))
        m_LinkedEntity->OnLinkedEntityOpened(false);
}

// Serves both a closed building that starts again and a reconstruction that ends, which is why it
// clears the reconstruction marker as well.
void entBase::Open()
{
    // Read before the damage state is refreshed and the marker cleared, so that the branch below
    // goes by the condition the building had on entry.
    const bool destroyed = IsDestroyed();
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->RemoveEntity(this);
    PayConstructionCost(true, m_PlayerID);
    UpdateDamageState(true);
    m_ReconstructionMarker = -1;
    m_ReconstructionStart = 0;
    // An intact building works again: its parts move and its people come back; a ruin's parts stand still.
    if (!destroyed && m_Construction == nullptr)
    {
        if (m_MovingPartRecord != nullptr)
            m_MovingPartRecord->Start(ShownTime());
        if (m_SceneInstance != nullptr)
            m_SceneInstance->m_Visible = 1;
        if (m_ParticleLink != nullptr)
            m_ParticleLink->Start();
    }
    else if (destroyed && m_MovingPartRecord != nullptr)
        m_MovingPartRecord->Reset();
    if (m_LinkedEntity != nullptr && m_LinkedEntity->IsKindOf(entCLASS_RESOURCE))
        m_LinkedEntity->OnLinkedEntityOpened(true);
    m_Opened = true;
}

// A marker of 0 means under way and -1 means none. The start is taken from the simulation's step
// time, not from the clock used for cosmetic motion.
void entBase::StartReconstruction()
{
    m_ReconstructionMarker = 0;
    m_ReconstructionStart = entGetSimulationHooks().m_GetStepTime();
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->AddReconstruction(this);
}

void entBase::StartConversion(const qkString& target)
{
    m_ConversionMarker = 0;
    m_ConversionStart = entGetSimulationHooks().m_GetStepTime();
    // The target is kept by name rather than by pointer, so it can be written into the saved
    // record and looked up when the conversion ends.
    m_ConversionTarget = target;
    if (entConstructionManager* manager = entConstructionManager::Get())
        manager->AddConversion(this);
}

void entBase::FinishConversion()
{
    // If no prototype has that name, the entity keeps the one it has, but the conversion still
    // ends and the markers are cleared.
    proPrototype* target = proFindPrototype(m_ConversionTarget.c_str());
    if (target != nullptr)
        ChangePrototype(target, 0);
    m_ConversionMarker = -1;
    m_ConversionStart = 0;
    m_ConversionTarget = "";
}

// All bits set means that the clock is not running. If the last worker leaves at step time 5000,
// later calls leave 5000 in place, so the time without workers can be measured from it; a
// returning worker sets all bits again.
void entBase::UpdateNoWorkerTime()
{
    if (m_JobRecord == nullptr || entGetSimulationHooks().m_GetWorkerCount(m_JobRecord) > 0)
        m_NoWorkerSince = ~uint64_t{0};
    else if (m_NoWorkerSince == ~uint64_t{0})
        m_NoWorkerSince = entGetSimulationHooks().m_GetStepTime();
}

void entBase::MakeJobRecord()
{
    // A design file gives every prototype a job record; its presence flag says whether the building offers jobs.
    if (!m_InWorld || m_Ghost || m_Prototype == nullptr || m_Prototype->m_TransmitterJob == nullptr ||
        !m_Prototype->m_HasTransmitterJob)
        return;
    // The entity is filed with the manager only when the record is created, so repeated calls do
    // not file it twice.
    if (m_JobRecord == nullptr)
    {
        m_JobRecord = qkNEW(qkMEM_CAT_DEFAULT, simJobComponent, m_Prototype->m_TransmitterJob);
        if (entManager* manager = entManager::Get())
            manager->AddJobEntity(this);
    }
    UpdateNoWorkerTime();
}

// An existing record is left as it is, so SetPrototype and Serialize can both call this. The
// prototype's flag must be set too, as the mere presence of an activity description is not enough.
void entBase::MakeActivityRecord()
{
    if (!m_InWorld || m_Prototype == nullptr || m_Prototype->m_TransmitterActivity == nullptr ||
        !m_Prototype->m_HasTransmitterActivity)
        return;
    if (m_Ghost && m_ActivityRecord != nullptr)
        return;
    if (m_ActivityRecord != nullptr)
        return;
    m_ActivityRecord = qkNEW(qkMEM_CAT_DEFAULT, simActivityComponent, m_Prototype->m_TransmitterActivity);
    if (entManager* manager = entManager::Get())
        manager->NoteActivityRecordMade();
}

// Writes or reads one entity between a version tag and a section check. The entity's own number
// goes first, so that references from other objects can be matched to it in the link pass.
bool entBase::Serialize(qkStreamIO& stream)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    qkSerializeTag tag(stream, RECORD_VERSION);
    bool ok = true;
    if (cLinkTable* table = cLinkTable::Get())
        ok = table->SerializePointer(stream, this, cLinkKind::Entity);
    else
    {
        // A zero takes the place of the number, so the layout is the same with or without a link
        // table.
        uint32_t zero = 0;
        ok = stream.Serialize32(&zero) == 1;
    }
    const uint32_t version = tag.GetVersion();
    // Fields of a version outside the known range are not touched; the section check that follows
    // then decides whether the record is accepted.
    if (ok && version >= OLDEST_RECORD_VERSION && version <= RECORD_VERSION)
        ok = SerializeFields(stream, version);
    if (!tag.CheckSectionTag())
        ok = false;
    // The records come last because making them depends on the prototype and on the world and
    // ghost flags, which have only now been read.
    if (ok && reading && m_Prototype != nullptr)
    {
        if (m_Prototype->m_TransmitterActivity != nullptr)
            MakeActivityRecord();
        if (m_Prototype->m_TransmitterJob != nullptr)
            MakeJobRecord();
    }
    return ok && !(reading && stream.HasDataError());
}

// The order of the calls is the layout of the record, so a new field needs a new version and a
// test of its own. A version 19 record, for instance, holds no variant or time without workers,
// begins with the sight angle and still contains the obsolete block.
bool entBase::SerializeFields(qkStreamIO& stream, uint32_t version)
{
    const bool reading = stream.GetMode() == qkSTREAM_MODE_READ;
    if (version >= 22 && !SerializeValue(stream, m_Variant))
        return false;
    if (version >= 20 && !SerializeValue(stream, m_NoWorkerSince))
        return false;
    if (version >= 19)
    {
        if (!SerializeValue(stream, m_SightAngle))
            return false;
    }
    else if (reading)
        m_SightAngle = -1.0f;
    if (version >= 18 && !SerializeReference(stream, m_GroundCarpet))
        return false;
    if (version >= 17)
    {
        // A marker of -1 announces a customized graphic and 0 says that there is none, so only in
        // the first case do its data follow.
        int32_t marker = m_CustomizedGraphic != nullptr ? -1 : 0;
        if (!SerializeValue(stream, marker))
            return false;
        if (marker == -1)
        {
            if (reading && m_CustomizedGraphic == nullptr)
                m_CustomizedGraphic = qkNEW(qkMEM_CAT_DEFAULT, CustomizeInstance);
            if (!m_CustomizedGraphic->Serialize(stream))
                return false;
        }
    }
    if (version >= 16)
    {
        entIdRegister* ids = entIdRegister::Get();
        // With a register, the identifier passes through it; without one, the bare number is
        // moved.
        if (ids != nullptr ? !ids->SerializeEntityId(stream, this) : !SerializeValue(stream, m_Guid))
            return false;
    }
    if (!SerializeValue(stream, m_PlayerID) || !SerializeByte(stream, m_ReservedFlag2))
        return false;
    if (version < 21)
    {
        // The obsolete block of older records: a count and that many words, read and dropped. The count is
        // checked against what the stream still holds, and nothing is reserved for it.
        uint32_t count = 0;
        if (!SerializeValue(stream, count))
            return false;
        if (reading)
        {
            // The remaining bytes are divided rather than the count multiplied: 0x40000000 words
            // times 4 would wrap to 0 in 32 bits and pass the test.
            if (count > stream.GetRemaining() / 4)
            {
                qkREPORT(qkERR_CORRUPT_DATA, "entBase: an obsolete block of %u words runs past the record", count);
                stream.SetDataError();
                return false;
            }
            for (uint32_t i = 0; i < count; ++i)
            {
                uint32_t dropped = 0;
                if (!SerializeValue(stream, dropped))
                    return false;
            }
        }
    }
    // Holds the place of one word in the layout; whatever is read into it is dropped.
    uint32_t zero = 0;
    if (!SerializeByte(stream, m_ReservedFlag1) || !SerializeValue(stream, m_ReconstructionMarker) ||
        !SerializeValue(stream, m_ReconstructionStart) || !SerializeValue(stream, m_ReservedWord) ||
        !SerializeValue(stream, zero) || !SerializeByte(stream, m_Active) ||
        !SerializeValue(stream, m_ConversionMarker) || !SerializeValue(stream, m_ConversionStart) ||
        !m_ConversionTarget.Serialize(stream))
        return false;
    void* linked = m_LinkedEntity;
    if (!SerializeReference(stream, linked))
        return false;
    // After a read this is a saved number in the shape of a pointer, not an address. It must not
    // be followed before LinkSituation has replaced it.
    m_LinkedEntity = static_cast<entBase*>(linked);
    bool hasDummy = m_DummyRecord != nullptr;
    if (!SerializeByte(stream, hasDummy))
        return false;
    if (hasDummy)
    {
        if (m_DummyRecord == nullptr)
            m_DummyRecord = qkNEW(qkMEM_CAT_DEFAULT, entDummyRecord);
        if (!m_DummyRecord->Serialize(stream))
            return false;
    }
    // The class number only keeps its place in the record: when reading, the prototype is found by
    // its name alone.
    int32_t classId = m_Prototype != nullptr ? static_cast<int32_t>(m_Prototype->m_EntityClassID) : 0;
    qkString prototypeName = m_Prototype != nullptr ? m_Prototype->GetName() : qkString("");
    qmMatrix matrix = GetMatrix();
    if (!SerializeByte(stream, m_Opened) || !SerializeValue(stream, m_HitPoints) || !SerializeValue(stream, classId) ||
        !prototypeName.Serialize(stream) || !SerializeValue(stream, m_CurrentState) ||
        !SerializeByte(stream, m_InWorld) || !SerializeByte(stream, m_Ghost) ||
        stream.Serialize(matrix.GetElements(), 4, 16) != 16)
        return false;
    if (reading)
    {
        // Assigned directly rather than through SetPrototype, which would replace the hit points
        // just read with full ones and could register town services while references are still
        // unresolved.
        m_Prototype = proFindPrototype(prototypeName.c_str());
        ++s_PrototypeAssignments;
        if (m_Prototype != nullptr)
            CreateGraphicAt(matrix);
        else
        {
            // The graphic is made all the same, so that the saved place survives for a later save.
            qkREPORT(wdMSG_ERROR, "No prototype defined.");
            EnsureGraphicObject();
            m_Graphic->SetLocalMatrix(matrix);
        }
    }
    return true;
}

// The second loading pass, to be run once the objects that can be referred to have been read.
// Until then the linked entity and the ground carpet hold numbers, not addresses.
bool entBase::LinkSituation()
{
    void* linked = m_LinkedEntity;
    LinkReference(linked, cLinkKind::Entity);
    m_LinkedEntity = static_cast<entBase*>(linked);
    RefreshState();
    // An entity still under construction waits for EndConstruction, which prepares its scene and
    // parts when the work is finished.
    if (m_Construction == nullptr)
        PrepareSceneAndParts();
    if (entConstructionManager* manager = entConstructionManager::Get())
    {
        // The manager's lists are rebuilt from the saved markers; without this, a conversion or
        // reconstruction under way at the save would never complete.
        if (m_ConversionMarker != -1)
            manager->AddConversion(this);
        if (m_ReconstructionMarker != -1)
            manager->AddReconstruction(this);
    }
    const float maximum = GetMaxHitPoints();
    // A prototype may now allow fewer points than when the game was saved: 500 saved against a
    // maximum of 400 gives 400. A maximum of 0, as for a missing prototype, leaves the saved value
    // alone.
    if (maximum > 0.0f && maximum < m_HitPoints)
        m_HitPoints = maximum;
    RelinkCustomGraphic();
    LinkReference(m_GroundCarpet, cLinkKind::Carpet);
    return true;
}
