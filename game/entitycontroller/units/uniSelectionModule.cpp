// uniSelectionModule: selecting, picking, classifying the cursor, clicks, the cost label and the developer keys.
#include "uniSelectionModule.h"

#include "entBase.h"
#include "entClassRegister.h"
#include "entFootprintRect.h"
#include "entManager.h"
#include "entPosing.h"
#include "entPosingHooks.h"
#include "entPosingRender.h"
#include "entResource.h"
#include "entResourceModule.h"
#include "entSimulationHooks.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "ovwBookmarkCitizensModule.h"
#include "pfAsyncInput.h"
#include "pfScanCode.h"
#include "proDoodadModule.h"
#include "proPrototype.h"
#include "qgEngineDx.h"
#include "qgFontDx.h"
#include "qkMem.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qkUniString.h"
#include "qmRay.h"
#include "scaCarpetManager.h"
#include "scaCarpetSurface.h"
#include "simSimulationController.h"
#include "simTransmitter.h"
#include "srdMeshSegment.h"
#include "srdRoadManager.h"
#include "srdRoadMeshPoint.h"
#include "uniDemolition.h"
#include "uniSelectionSquare.h"
#include "uniShowInfo.h"
#include "uniUnitHooks.h"
#include "wdGameModeHooks.h"

#include <cstdio>

namespace {

uniSelectionModule* s_Module = nullptr;
// The one selection of the program, not owned here; null means nothing is selected.
entBase* s_Selected = nullptr;

// Half the side of the search square around a picked ground point, in world units.
constexpr float s_PickSquare = 3200.0f;
constexpr int32_t s_StateEnd = 7;
// The developer keys' scan codes of the keyboard states (Home and End).
constexpr int32_t s_KeyHome = 0xC7;
constexpr int32_t s_KeyEnd = 0xCF;
// The map layers a newly selected prototype's emitted kinds have recomputed, in this order.
constexpr uint32_t s_LayerKinds[] = {1, 3, 2, 0, 5, 4, 6, 15, 16};

bool Demolishing()
{
    return uniGetUnitHooks().m_IsDemolitionMode();
}

bool KeyDown(uint32_t key)
{
    // Tests the top bit of the 16-bit state, which says the key is down now; a held key therefore
    // answers true at every poll.
    return (pfGetAsyncKeyState(key) & 0x8000) != 0;
}

bool GroundAt(int32_t x, int32_t y, P3f& out)
{
    return entGetPosingHooks().m_PickScreenPoint(x, y, out);
}

} // namespace

// The newest instance becomes the published one and starts with no selection. It owns the
// demolition tool and the square, which the destructor deletes.
uniSelectionModule::uniSelectionModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_Selected = nullptr;
    s_Module = this;
    m_PointerTarget.Clear();
    m_PickList.reserve(16);
    m_Demolition = qkNEW(qkMEM_CAT_DEFAULT, uniDemolition);
    m_Square = qkNEW(qkMEM_CAT_DEFAULT, uniSelectionSquare);
}

uniSelectionModule::~uniSelectionModule()
{
    qkDELETE(m_Demolition);
    qkDELETE(m_Square);
    // An instance that has been replaced must not take the selection away from the newer one.
    if (s_Module == this)
    {
        s_Module = nullptr;
        s_Selected = nullptr;
    }
}

uniSelectionModule* uniSelectionModule::Get()
{
    return s_Module;
}

entBase* uniSelectionModule::GetSelectedEntity()
{
    return s_Selected;
}

bool uniSelectionModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    m_RoadReselection = false;
    m_Square->Init();
    return true;
}

// Sets the fields directly instead of going through SetSelected, so no panel, road manager or
// square is told.
void uniSelectionModule::Reset()
{
    s_Selected = nullptr;
    m_RoadReselection = false;
}

bool uniSelectionModule::Serialize(qkStreamIO& stream)
{
    m_PointerTarget.Clear();
    bool ok = true;
    {
        qkSerializeTag tag(stream, 0);
        ok = tag.CheckSectionTag();
    }
    ok = ok && !stream.HasDataError();
    // Only the tag goes through the stream, not the selection. After a read the selection, the
    // preview and a waiting road request are all dropped, since they refer to the situation before
    // it.
    if (stream.GetMode() != qkSTREAM_MODE_WRITE)
    {
        Unselect(nullptr, true);
        DropPreview();
        m_RoadReselection = false;
    }
    return ok;
}

bool uniSelectionModule::Clear(int32_t)
{
    SetSelected(nullptr);
    DropPreview();
    return false;
}

void uniSelectionModule::DropPreview()
{
    if (entPosing* posing = entPosing::Get())
        posing->SetGhostEntity(nullptr);
}

// The one place that changes the selection and tells the others: the square, the road manager, the
// panels and the map layers. A null entity clears it and goes through the same steps.
void uniSelectionModule::SetSelected(entBase* entity)
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    m_Square->SetSelectedEntity(entity);
    // The road manager is given buildings only; any other entity reaches it as null, which also
    // replaces a building selected before.
    if (srdRoadManager* roads = srdRoadManager::Get())
        roads->SelectEntity(entity != nullptr && entity->IsKindOf(entCLASS_BUILDING) ? entity : nullptr);
    // Must run before s_Selected is overwritten, as it looks for the change from something to
    // nothing. Going from one entity to another, or clearing twice, leaves the overlay's second
    // enable byte as it was.
    if (entity == nullptr && s_Selected != nullptr)
        hooks.m_SetBuildingColouringEnable(1, true);
    s_Selected = entity;
    hooks.m_ShowSelection(entity);
    if (entity != nullptr)
        hooks.m_CloseOtherPanels();
    hooks.m_ClearBudgetFlags();
    // Each listed kind that the prototype emits has its layer marked for display; an entity
    // without a transmitter marks none.
    const proPrototype* prototype = entity != nullptr ? entity->GetPrototype() : nullptr;
    if (prototype != nullptr && prototype->m_Transmitter != nullptr)
        for (uint32_t kind : s_LayerKinds)
            if (prototype->m_Transmitter->GetEmits(kind))
                hooks.m_MarkLayerForDisplay(int32_t(kind));
}

// Clears every kind of selection, namely entity, followed citizen and traffic, road segment and
// carpet, without closing the population and selection panels. Unselect adds that closing; picking
// in demolition mode uses this method alone.
void uniSelectionModule::QuietClear()
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    SetSelected(nullptr);
    hooks.m_ReleaseFollowedCitizen();
    hooks.m_SetFollowedTrafficObject(-1);
    if (ovwBookmarkCitizensModule* bookmarks = ovwBookmarkCitizensModule::Get())
        bookmarks->ResetButtons();
    hooks.m_HideCitizenHistory();
    if (srdRoadManager* roads = srdRoadManager::Get())
        roads->SetCurrentSegment(nullptr);
    if (scaCarpetManager* carpets = scaCarpetManager::Get())
        carpets->ClearSelection();
}

// A null entity clears whatever is selected, while a given one clears only if it is the selection.
// The result is null after a clear; an entity that was not selected comes back unchanged.
entBase* uniSelectionModule::Unselect(entBase* entity, bool closePanels)
{
    if (entity != nullptr && entity != s_Selected)
        return entity;
    uniUnitHooks& hooks = uniGetUnitHooks();
    // In demolition mode the panels stay open, even when the caller asks for closing.
    if (closePanels && !Demolishing())
        hooks.m_ClosePopulationAndSelectionPanels();
    SetSelected(nullptr);
    if (closePanels && !hooks.m_GetBuildingColouringEnable(0))
        hooks.m_SetBuildingColouringEnable(0, true);
    QuietClear();
    return nullptr;
}

// Only notes the point; Process looks the segment up at its next run. A second request before that
// replaces the first.
void uniSelectionModule::ReselectRoadAt(float x, float y)
{
    m_RoadReselection = true;
    m_RoadReselectionPoint = P2f(x, y);
}

// Finds the entity under a screen point in three steps, each tried only if the one before found
// nothing: the scene node hit by the camera ray, a resource at the ground point, then the
// buildings or entities whose footprint holds that point. With clearFirst the current selection
// and the preview go first, whatever is found afterwards.
entBase* uniSelectionModule::PickEntity(int32_t x, int32_t y, bool clearFirst, bool unselectFully)
{
    const qgEngineDx* engine = qgEngineDx::Get();
    const float width = engine != nullptr ? float(engine->GetWidth()) : 0.0f;
    const float height = engine != nullptr ? float(engine->GetHeight()) : 0.0f;
    qmRay ray;
    const genCameraModule* camera = genCameraModule::Get();
    const bool hasRay = camera != nullptr && camera->GetWorldRay(float(x), float(y), width, height, ray);
    if (clearFirst)
    {
        if (unselectFully)
            Unselect(nullptr, true);
        else
            QuietClear();
        DropPreview();
    }
    m_PickList.clear();
    entBase* found = nullptr;
    // Without a camera ray the hook is still called, with a default origin and direction.
    if (sgNode* node =
            uniGetUnitHooks().m_PickSceneNode(hasRay ? ray.m_Origin : P3f(), hasRay ? ray.m_Direction : P3f()))
    {
        m_PickList.push_back(node);
        found = entBase::GetEntityOfNode(node);
    }
    P3f ground;
    if (found == nullptr && GroundAt(x, y, ground))
    {
        if (const entResourceModule* resources = entResourceModule::Get())
            found = resources->FindResourceAt(ground.x, ground.y);
        if (found == nullptr)
        {
            // The placement object's listing of the square around the point; without the doodad grid it lists,
            // the manager's entities standing in the square.
            qkVector<entBase*> listed;
            const entPosing* posing = entPosing::Get();
            if (posing != nullptr && proDoodadModule::Get() != nullptr)
            {
                entFootprintRect square;
                // The sides are twice the constant, 6400, so this square reaches 3200 each way,
                // the same area the loop below tests. For a ground x of 10000 that is 6800 to
                // 13200.
                square.InitAxisAligned(P2f(ground.x, ground.y), 2.0f * s_PickSquare, 2.0f * s_PickSquare);
                posing->CollectBuildingsInArea(square, listed);
            }
            else if (const entManager* manager = entManager::Get())
                for (entBase* entity : manager->GetList(entLIST_ALL))
                {
                    const P3f p = entity->GetPosition();
                    if (p.x >= ground.x - s_PickSquare && p.x <= ground.x + s_PickSquare &&
                        p.y >= ground.y - s_PickSquare && p.y <= ground.y + s_PickSquare)
                        listed.push_back(entity);
                }
            // The square only narrows the candidates; the footprint test decides, and the first
            // match in list order wins. Ghosts are skipped so that a placement preview is never
            // picked.
            for (entBase* entity : listed)
                if (!entity->IsGhost() && entity->ContainsFootprintPoint(ground.x, ground.y))
                {
                    found = entity;
                    break;
                }
        }
    }
    // Applies to the result of all three steps: an entity about to be destroyed is reported as
    // nothing, and no other candidate is looked for.
    if (found != nullptr && found->IsPendingDestruction())
        found = nullptr;
    return found;
}

// Fills the target in the order traffic, entity, road segment, carpet, and returns whether
// anything was found. The target must come in cleared, because fields that do not apply are mostly
// left alone. Unless traffic is hit, it also clears the current selection through PickEntity.
bool uniSelectionModule::ClassifyPointer(int32_t x, int32_t y, uniPointerTarget& target)
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    if (hooks.m_PickTraffic(x, y, target.m_TrafficObject, target.m_TrafficValue))
    {
        target.m_TrafficHit = true;
        return true;
    }
    P3f ground;
    const bool hasGround = GroundAt(x, y, ground);
    srdRoadManager* roads = srdRoadManager::Get();
    if (hasGround && roads != nullptr)
        target.m_Segment = roads->GetSegmentAt(P2f(ground.x, ground.y), false);
    // In demolition mode the clear is the quiet one, so moving the cursor does not close the
    // panels each time.
    target.m_Entity = PickEntity(x, y, true, !Demolishing());
    if (target.m_Entity != nullptr && target.m_Entity->IsRemoving())
        target.m_Entity = nullptr;
    if (target.m_Entity != nullptr)
    {
        // An entity wins over a road below it; the segment is dropped so that callers see only one
        // of them.
        target.m_Segment = nullptr;
        return true;
    }
    if (target.m_Segment != nullptr)
        return true;
    scaCarpetManager* carpets = scaCarpetManager::Get();
    if (!hasGround || carpets == nullptr)
        return false;
    target.m_Carpet = static_cast<scaCarpetSurface*>(carpets->FindCarpetAt(P2f(ground.x, ground.y), true));
    if (target.m_Carpet == nullptr)
        return false;
    target.m_CarpetEntity = target.m_Carpet->GetOwner();
    entBase* owner = target.m_CarpetEntity;
    // A carpet without an owner is a valid target of its own; OnUnitSelection shows it through the
    // carpet panel hook.
    if (owner == nullptr)
        return true;
    // An owner already being removed takes its carpet with it, so the record is emptied again and
    // nothing is reported.
    if (owner->IsRemoving())
    {
        target.m_Carpet = nullptr;
        target.m_CarpetEntity = nullptr;
        return false;
    }
    const proPrototype* prototype = owner->GetPrototype();
    const bool luxury =
        prototype != nullptr && prototype->m_Transmitter != nullptr && prototype->m_Transmitter->GetEmits(4);
    const bool inhabited = prototype != nullptr && prototype->m_MaxCitoyen != 0;
    // All four tests must fail for the owner to count as plain: an owner with an m_MaxCitoyen of 4
    // is not plain whatever the other three say.
    if (!owner->IsKindOf(entCLASS_STANDING) && !luxury && !hooks.m_IsServiceBuilding(owner) && !inhabited)
        target.m_PlainCarpetEntity = true;
    return true;
}

// Handles a click: clear, classify, select what was hit, and in demolition mode demolish it at
// once. The demolition reads the selection and not the target, so the selecting has to come first.
void uniSelectionModule::OnUnitSelection(int32_t x, int32_t y)
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    Unselect(nullptr, true);
    DropPreview();
    uniPointerTarget target;
    if (!ClassifyPointer(x, y, target))
        return;
    const bool demolishing = Demolishing();
    if (target.m_TrafficHit)
        hooks.m_FollowTraffic(target.m_TrafficObject, target.m_TrafficValue);
    else if (target.m_Segment != nullptr)
    {
        srdRoadManager* roads = srdRoadManager::Get();
        if (roads != nullptr)
        {
            // Set only now, because the classification cleared the current segment while picking.
            roads->SetCurrentSegment(target.m_Segment);
            hooks.m_ShowRoadSelection(roads->GetCurrentSegment());
            m_Square->SetSelectedRoad(roads->GetCurrentSegment());
        }
    }
    else if (target.m_Entity != nullptr)
    {
        const proPrototype* prototype = target.m_Entity->GetPrototype();
        if (prototype == nullptr)
            return;
        if (prototype->m_CategorySoundInterfaceSelection != 0 && !demolishing)
            hooks.m_PlaySoundCategory(prototype->m_CategorySoundInterfaceSelection);
        // Picks a second time, which clears once more; this result becomes the selection, and it
        // may be null.
        entBase* entity = PickEntity(x, y, true, !demolishing);
        SetSelected(entity);
        if (entity != nullptr)
            if (uniShowInfo* info = uniShowInfo::Get())
                info->SetSubject(entity);
    }
    else if (target.m_Carpet != nullptr)
    {
        const proPrototype* prototype =
            target.m_CarpetEntity != nullptr ? target.m_CarpetEntity->GetPrototype() : nullptr;
        if (target.m_CarpetEntity != nullptr && prototype == nullptr)
            return;
        if (prototype != nullptr && prototype->m_CategorySoundInterfaceSelection != 0 && !demolishing)
            hooks.m_PlaySoundCategory(prototype->m_CategorySoundInterfaceSelection);
        P3f ground;
        // The carpet is selected after the classification for the same reason as a road segment:
        // QuietClear drops the carpet selection.
        if (scaCarpetManager* carpets = scaCarpetManager::Get(); carpets != nullptr && GroundAt(x, y, ground))
            carpets->SelectCarpetAt(P2f(ground.x, ground.y));
        Select(target.m_CarpetEntity);
        if (target.m_PlainCarpetEntity)
            hooks.m_CloseSelectionPanels();
        else if (target.m_CarpetEntity == nullptr)
            hooks.m_ShowCarpetSelection();
    }
    if (demolishing)
    {
        // The hover record is emptied first, so that the cost label no longer points at the object
        // being demolished; the next mouse move fills it again.
        m_PointerTarget.Clear();
        m_Demolition->DemolishSelection();
    }
}

// Keeps m_PointerTarget for the cost label that Render draws. Outside demolition mode the record
// stays cleared, and nothing is picked or unselected.
void uniSelectionModule::OnMouseMoveDestruction(int32_t x, int32_t y)
{
    m_PointerTarget.Clear();
    if (!Demolishing())
        return;
    ClassifyPointer(x, y, m_PointerTarget);
    if (m_PointerTarget.m_Entity != nullptr &&
        (m_PointerTarget.m_Entity->IsRemoving() || m_PointerTarget.m_Entity->IsPendingDestruction()))
        m_PointerTarget.Clear();
}

// Static entry that passes the click on to the published module; without one it does nothing.
void uniSelectionModule::OnUnitSelectionAction(int32_t x, int32_t y)
{
    if (s_Module != nullptr)
        s_Module->OnUnitSelection(x, y);
}

void uniSelectionModule::OnMouseMoveDestructionAction(int32_t x, int32_t y)
{
    if (s_Module != nullptr)
        s_Module->OnMouseMoveDestruction(x, y);
}

void uniSelectionModule::Process()
{
    // Runs the request left by ReselectRoadAt. The flag falls even without a road manager, so a
    // request is tried once and not kept for later.
    if (m_RoadReselection)
    {
        uniUnitHooks& hooks = uniGetUnitHooks();
        if (srdRoadManager* roads = srdRoadManager::Get())
        {
            roads->SetCurrentSegment(roads->GetSegmentAt(m_RoadReselectionPoint, false));
            hooks.m_ShowRoadSelection(roads->GetCurrentSegment());
            m_Square->SetSelectedRoad(roads->GetCurrentSegment());
        }
        m_RoadReselection = false;
    }
    if (simSimulationController::IsKeysVictoryDefeatOn())
        PollDeveloperKeys();
}

void uniSelectionModule::PollDeveloperKeys()
{
    uniUnitHooks& hooks = uniGetUnitHooks();
    genModuleChrono* chrono = genModuleChrono::Get();
    const bool victory = KeyDown(pfVK_F1);
    // F1 ends the game with victory, F2 with defeat; when both are down victory wins, because the
    // code sent depends on F1 alone.
    if (victory || KeyDown(pfVK_F1 + 1))
    {
        if (chrono != nullptr)
        {
            m_SavedSpeed = chrono->GetSpeedMode();
            chrono->SetSpeed(0, false);
        }
        hooks.m_EndGame(victory ? 2 : -1, "fdsf");
        hooks.m_SetGameState(s_StateEnd);
    }
    // One action per poll, the lower key first: with F3 and F5 both down only the winter
    // decoration is set.
    if (KeyDown(pfVK_F1 + 2))
        hooks.m_SetActiveDecorationSet("winter");
    else if (KeyDown(pfVK_F1 + 3))
        hooks.m_SetActiveDecorationSet("none");
    else if (KeyDown(pfVK_F1 + 4))
    {
        if (chrono != nullptr)
            chrono->SetSpeed(4, true);
    }
    else if (KeyDown(pfVK_F1 + 5))
    {
        if (chrono != nullptr)
            chrono->SetSpeed(5, true);
    }
    // These two ask for the press in this frame and not for the key being down, so holding the key
    // moves the cursor one step only.
    if (hooks.m_WasKeyPressed(s_KeyHome))
        hooks.m_MoveCitizenCursor(1);
    if (hooks.m_WasKeyPressed(s_KeyEnd))
        hooks.m_MoveCitizenCursor(-1);
}

// Gives the cost and the place of its label for the object under the cursor in demolition mode.
// The outputs are to be used only when the result is true; traffic and carpets without an owner
// have no label.
bool uniSelectionModule::GetCostLabel(float& cost, P3f& position) const
{
    const uniPointerTarget& target = m_PointerTarget;
    if (!Demolishing())
        return false;
    if (target.m_Segment != nullptr)
    {
        // Both end points are needed for the position, so a segment lacking one gets no label.
        if (target.m_Segment->GetStart() == nullptr || target.m_Segment->GetEnd() == nullptr)
            return false;
        cost = target.m_Segment->GetDestructionCost();
        const P3f a = target.m_Segment->GetStart()->GetPosition(), b = target.m_Segment->GetEnd()->GetPosition();
        // The label sits at the middle of the straight line between the ends: (0, 0, 10) and (100,
        // 40, 20) give (50, 20, 15).
        position = P3f((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, (a.z + b.z) * 0.5f);
        return true;
    }
    if (target.m_Entity != nullptr)
    {
        const proPrototype* prototype = target.m_Entity->GetPrototype();
        // The city hall cannot be demolished, so no price is shown for it.
        if (prototype != nullptr && prototype->m_IsCityHall)
            return false;
        cost = target.m_Entity->GetDestructionCost();
        position = target.m_Entity->GetPosition();
        return true;
    }
    if (target.m_Carpet != nullptr && target.m_CarpetEntity != nullptr)
    {
        target.m_Carpet->GetCentroid(position.x, position.y, position.z);
        // A plain owner's carpet is shown at cost 0; otherwise the label shows the price of the
        // owning entity.
        cost = target.m_PlainCarpetEntity ? 0.0f : target.m_CarpetEntity->GetDestructionCost();
        return true;
    }
    return false;
}

void uniSelectionModule::Render()
{
    m_Square->Render();
    float cost = 0.0f;
    P3f position;
    // The label is skipped when a sphere of radius 0.5 around its point is out of view; an empty
    // hook answers true, so the label is then still tried.
    if (!GetCostLabel(cost, position) || !uniGetUnitHooks().m_IsInViewVolume(position, 0.5f))
        return;
    const entPosing* posing = entPosing::Get();
    qgFontDx* font =
        posing != nullptr && posing->GetRenderer() != nullptr ? posing->GetRenderer()->GetSmallFont() : nullptr;
    float x = 0.0f, y = 0.0f;
    if (font == nullptr || !entPosingRender::Project(position, x, y))
        return;
    const qkUniString label(entGetPosingHooks().m_GetText("TEXT_DESTRUCTION_COST"));
    char text[256];
    // The cast cuts the fraction off, so 149.9 is shown as 149; snprintf keeps the text within the
    // buffer, end mark included.
    std::snprintf(text, sizeof(text), "%s %d", qkToNarrow(label).c_str(), int32_t(cost));
    uint32_t extent[2] = {0, 0};
    font->GetTextExtent(text, extent, 0, 0xFFFFFFFFu);
    // Half the measured extent is taken off to centre the text on the projected point: 80 by 12 at
    // (400, 300) starts at (360, 294).
    font->DrawTxt(x - float(extent[0]) * 0.5f, y - float(extent[1]) * 0.5f, 0.01f, 0xFFFFFF00u, text, 0);
}
