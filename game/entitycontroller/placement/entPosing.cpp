// entPosing: the placement object's life cycle, its modes, its error texts and its per-frame step.
#include "entPosing.h"

#include "coDebugMenu.h"
#include "entBase.h"
#include "entClassRegister.h"
#include "entInterfaceHooks.h"
#include "entPosingHooks.h"
#include "entPosingNetworkRules.h"
#include "entPosingRender.h"
#include "entPosingRules.h"
#include "fwkGlobalSettings.h"
#include "genEventEvt.h"
#include "genModuleEvent.h"
#include "ovwOverlayWidgetController.h"
#include "pfAsyncInput.h"
#include "pfScanCode.h"
#include "proFindPrototype.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkReportError.h"
#include "qkUniString.h"
#include "scaCarpetHooks.h"
#include "sgNode.h"
#include "simTerritoryModule.h"
#include "srdRoadManager.h"
#include "wdMessageCodes.h"

#include <cstdint>
#include <cstring>
#include <iterator>

namespace {

// Runs a placement from its start to its cleanup, and publishes the one object that does so
// through this pointer. Ignite loads the settings and installs the hooks by which other subsystems
// start and stop a mode. StartPosing resets the point and rotation state, binds the mouse actions
// and picks the cursor; SetPrototype has to follow it, because the start drops the prototype.
// Mouse events then come back through the action table to static handlers, which find the object
// through this pointer. StopPosing deletes the previews, restores the default bindings and returns
// the mode to none.
entPosing* s_Posing = nullptr;

// Indexed directly by error code, so the order has to match the numbers of entPosingError: code 9
// gives POSINGERROR_BRIDGETOOHIGH. A new code needs its key at the same place and a larger
// entPOSINGERROR_COUNT.
constexpr const char* s_ErrorKeys[entPOSINGERROR_COUNT] = {
    "POSINGERROR_NOTENOUGHGOLD",
    "POSINGERROR_INVALIDTERRAINTYPE",
    "POSINGERROR_SLOPETOOHIGH",
    "POSINGERROR_NOROOM",
    "POSINGERROR_ROADSTOOFAR",
    "POSINGERROR_RESOURCETOOFAR",
    "POSINGERROR_STANDINGTOOFAR",
    "POSINGERROR_INVALIDPOSINGONSQUARE",
    "POSINGERROR_DELTAALTITUDETOOHIGH",
    "POSINGERROR_BRIDGETOOHIGH",
    "POSINGERROR_FIELDTOOBIG",
    "POSINGERROR_FIELDTOOSMALL",
    "POSINGERROR_FIELDACUTEANGLE",
    "POSINGERROR_FIELDSELFINTERSECTION",
    "POSINGERROR_TIGHTWALLANGLE",
    "POSINGERROR_TROOPS",
    "POSINGERROR_FIEF",
    "POSINGERROR_BRIGAND",
    "POSINGERROR_TERRITORYATSTART",
    "POSINGERROR_NEARBRIGANDCAMP",
    "POSINGERROR_UNCONNECTEDROAD",
    "POSINGERROR_BRIDGEMUSTCROSSWATER",
    "POSINGERROR_PLACEBRIDGEALONGRIVER",
    "POSINGERROR_NOROADINENEMYTERRITORY",
    "POSINGERROR_BRIDGETOOSHORT",
    "POSINGERROR_TERRITORYCELLBLOCKED",
    "POSINGERROR_NOCIVILINENEMYTERRITORY",
    "POSINGERROR_INVALIDPOSINGDUMMYWATER",
    "POSINGERROR_NOACCESS",
    "POSINGERROR_DRYTERRAINTYPE",
    "POSINGERROR_ONLYATTACKHERE",
    "POSINGERROR_TECHNOLOGYNEED_NEIGHBOURHOOD",
    "POSINGERROR_TECHNOLOGYNEED_DISTRICT",
    "POSINGERROR_DISTRICTISNOTFORSALE",
    "POSINGERROR_DISTRICTISTOOFAR",
    "POSINGERROR_DISTRICTBUYFIRST",
    "POSINGERROR_DISTRICTRESTRICTEDZONE",
    "POSINGERROR_DISTRICTCLEANBEFORESELL",
    "POSINGERROR_NOROOMORTHOROAD",
    "POSINGERROR_CROSSROADSPROXIMITY",
    "POSINGERROR_CROSSROADSANGLE",
};

void SelectCursor(int32_t index)
{
    if (ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get())
        overlay->SelectCursor(index);
}

// The entry points that start and stop placement from other subsystems: the construction panel's catalogue,
// the posing items and the carpet settings start a mode (with the prototype, when they name one); the carpet
// settings stop it.
void StartPosingFromHook(proPrototype* prototype, int32_t mode, bool free)
{
    entPosing* posing = entPosing::Get();
    if (posing == nullptr)
        return;
    // The start comes first because it sets the prototype to null; SetPrototype then builds the
    // ghost according to the mode set here.
    posing->StartPosing(mode, free);
    if (prototype != nullptr)
        posing->SetPrototype(prototype);
}

void StopPosingFromHook()
{
    // Not forced, so a placement with a forced prototype carries on.
    if (entPosing* posing = entPosing::Get())
        posing->StopPosing(false, true, true);
}

} // namespace

// A row's index is the user value registered with the event module, so RunPosingAction finds the
// handler by position. Rows that share an event differ in their modifier.
const entPosing::Action entPosing::ACTIONS[9] = {
    {"entPosing::OnDownLeft", "CLICDOWNLEFT", "", OnDownLeft},
    {"entPosing::OnDownLeftWithShift", "CLICDOWNLEFT", "SHIFT", OnDownLeftWithShift},
    {"entPosing::OnDoubleClickLeft", "DOUBLECLICLEFT", "", OnDoubleClickLeft},
    {"entPosing::OnUpLeft", "CLICUPLEFT", "", OnUpLeft},
    {"entPosing::OnDownRight", "CLICDOWNRIGHT", "", OnDownRight},
    {"entPosing::OnDragLeft", "DRAGLEFT", "", OnDragLeft},
    {"entPosing::OnMouseMove", "MOVE", "", OnMouseMoveNoShift},
    {"entPosing::OnMouseMoveWithShift", "MOVE", "SHIFT", OnMouseMoveWithShift},
    {"entPosing::OnDownMiddle", "CLICDOWNMIDDLE", "", OnDownMiddle},
};

namespace {

// The event module's entry for one of placement's actions (the user value is its row): a drag gives the point
// the cursor is at, every other mouse event the cursor's point.
bool RunPosingAction(const void* data, void* user)
{
    // The user pointer carries a row number, not an address; StartPosing packs it the same way.
    const entPosing::Action& action = entPosing::ACTIONS[reinterpret_cast<uintptr_t>(user)];
    if (data == nullptr)
        return false;
    // A drag event has its own structure, so the event name has to decide the cast before the data
    // is read.
    const genEventPosition point = std::strcmp(action.m_Event, "DRAGLEFT") == 0
                                       ? static_cast<const genEventDrag*>(data)->m_To
                                       : *static_cast<const genEventPosition*>(data);
    action.m_Handler(point.m_X, point.m_Y);
    return true;
}

} // namespace

const char* entPosing::GetErrorKey(int32_t code)
{
    // The lower bound also turns away -1, the code for no error.
    return code >= 0 && code < entPOSINGERROR_COUNT ? s_ErrorKeys[code] : nullptr;
}

entPosing::entPosing()
{
    m_Points.reserve(RESERVED_POINTS);
    m_Snaps.reserve(RESERVED_POINTS);
    m_Clicks.reserve(RESERVED_POINTS);
    m_DefaultRules = qkNEW(qkMEM_CAT_DEFAULT, entPosingNetworkRules);
    // m_Rules can be replaced through SetRules, so the default object is also kept in its own
    // pointer. The destructor deletes only that one; rules set from outside stay with their owner.
    m_Rules = m_DefaultRules;
    m_Renderer = qkNEW(qkMEM_CAT_DEFAULT, entPosingRender, *this);
    // The object built last is the published one.
    s_Posing = this;
}

entPosing::~entPosing()
{
    // Deletes the ghost, the anchor, the bridge elements and the house preview; the part graphics,
    // the rules and the renderer outlive an Unload and go only here.
    Unload();
    HideBridgeGraphics();
    for (sgNode* graphic : m_BridgeGraphics)
        qkDELETE(graphic);
    qkDELETE(m_DefaultRules);
    m_Renderer->ClearEffects();
    qkDELETE(m_Renderer);
    // If a later object has taken over the pointer, it and the hooks stay in place for that
    // object.
    if (s_Posing == this)
    {
        s_Posing = nullptr;
        entGetInterfaceHooks().m_StartPosing = nullptr;
        scaGetCarpetHooks().m_StopPosing = nullptr;
    }
}

entPosing* entPosing::Get()
{
    return s_Posing;
}

void entPosing::Ignite()
{
    PosingIgnite();
    m_Renderer->LoadEffects();
    entGetInterfaceHooks().m_StartPosing = StartPosingFromHook;
    scaGetCarpetHooks().m_StopPosing = StopPosingFromHook;
    if (coDebugMenu* menu = coDebugMenu::Get())
    {
        menu->AddCategory("Module Road2");
        menu->AddCommand("Module Road2", "_Road2 posing everywhere", [] { s_PosingEverywhere = !s_PosingEverywhere; });
    }
}

void entPosing::PosingIgnite()
{
    m_Params.PosingParamsInit(fwkGetGlobalSettings());
}

void entPosing::PostIgnite()
{
    m_Renderer->InitCostDisplay();
    if (coDebugMenu* menu = coDebugMenu::Get())
    {
        menu->AddView2ToggleGroup("Building");
        menu->AddView2Toggle("Building", "Draw building gabarit", &s_DrawGabarit, nullptr);
    }
}

void entPosing::CreateSnapAnchor()
{
    // Deleting the old anchor first lets this be called again without leaking one.
    qkDELETE(m_Anchor);
    m_Anchor = nullptr;
    proPrototype* prototype = proFindPrototype("SnapAnchor");
    if (prototype == nullptr)
        qkREPORT(wdMSG_ERROR, "Unable to find prototype <%s>", "SnapAnchor");
    // The anchor stands outside the manager's lists: it is a preview, never part of the city.
    m_Anchor = qkNEW(qkMEM_CAT_DEFAULT, entBase);
    m_Anchor->SetGhost(true);
    m_Anchor->SetInWorld(false);
    // Without the prototype the anchor still exists but has no state to set, which is why Reset
    // checks its prototype too.
    if (prototype != nullptr)
    {
        m_Anchor->SetPrototype(prototype, false);
        m_Anchor->SetState(0, true);
    }
    m_Anchor->HideGraphics();
    m_AnchorShown = false;
}

void entPosing::Reset()
{
    entGetPosingHooks().m_ClearForcedPrototype();
    // The list holds plain pointers: emptying it drops the marks and leaves the entities in the
    // world.
    m_ToRemove.clear();
    m_Blocked = false;
    StopPosing(true, true, true);
    if (m_Anchor != nullptr && m_Anchor->GetPrototype() != nullptr)
        m_Anchor->SetState(0, true);
}

void entPosing::Unload()
{
    // Passing null deletes the current ghost, which this object owns.
    SetGhostEntity(nullptr);
    qkDELETE(m_Anchor);
    m_Anchor = nullptr;
    for (entBase* element : m_BridgeElements)
        qkDELETE(element);
    m_BridgeElements.clear();
    qkDELETE(m_HousePreview);
    m_HousePreview = nullptr;
}

void entPosing::StartPosing(int32_t mode, bool free)
{
    // Only modes 0 to 11 are accepted. Any other value returns before a field is touched, so a
    // running placement is left as it was.
    if (mode < entPOSING_ENTITY || mode > entPOSING_HOUSING_BLOCK)
        return;
    m_Mode = mode;
    m_Free = free;
    m_Position = P3f();
    // Callers have to set the prototype after the start, never before it.
    m_Prototype = nullptr;
    m_PointCount = 0;
    m_Points.clear();
    m_Valid = false;
    m_ErrorShown = false;
    m_Moved = false;
    m_RotationIndex = 0;
    m_RotationAngle = 0.0f;
    m_Active = true;
    entPosingHooks& hooks = entGetPosingHooks();
    hooks.m_CloseSidePanel();
    // Placement's own bindings over the default ones; an empty modifier is none.
    if (genModuleEvent* events = genModuleEvent::Get())
    {
        events->RestoreDefaultBindings();
        // The actions are declared once with the module that runs them, so that their bindings reach them.
        for (uintptr_t i = 0; i < std::size(ACTIONS); ++i)
            if (events->FindAction(ACTIONS[i].m_Name) < 0)
                events->SetActionEventCallback(ACTIONS[i].m_Name, RunPosingAction, reinterpret_cast<void*>(i));
        for (const Action& action : ACTIONS)
            events->BindAction(action.m_Name, genEventEvt::DecodeEventName(action.m_Event),
                               action.m_Modifier == nullptr || action.m_Modifier[0] == 0
                                   ? int32_t(genModuleEvent::MODIFIER_NONE)
                                   : genEventEvt::DecodeModifName(action.m_Modifier));
    }
    // Modes without a case of their own keep 6: the entity, carpet, district, carpet field and
    // housing block modes. Modes 4 to 7 take 0, so a resource (5) gets cursor 0 while a road (9)
    // gets 1.
    int32_t cursor = 6;
    if (mode == entPOSING_BRIDGE)
        cursor = 2;
    else if (mode >= entPOSING_BORDER && mode <= entPOSING_ENTITY_AT_ONCE)
        cursor = 0;
    else if (mode == entPOSING_DRAG)
        cursor = 7;
    else if (mode == entPOSING_ROAD)
        cursor = 1;
    SelectCursor(cursor);
    if (mode == entPOSING_ROAD)
    {
        m_ChainFinished = false;
        m_FirstClickTime = -1;
        m_FirstPointTaken = true;
    }
    if (mode == entPOSING_DISTRICT)
        if (simTerritoryModule* territory = simTerritoryModule::Get())
        {
            // A cell selected before this start must not count as the choice of the new placement.
            territory->SetSelectedCell(nullptr);
            territory->SetNeedUpdate();
        }
}

void entPosing::SetPrototype(proPrototype* prototype)
{
    m_Prototype = prototype;
    // The hint stays up until StopPosing hides it.
    if (prototype != nullptr && prototype->m_EntityClassID == entCLASS_STANDING)
        entGetPosingHooks().m_ShowHousingHint(true);
    // Bridge elements were made for the former prototype, so they are deleted here. A bridge is
    // shown by those elements and gets no ghost, hence the early return. A prototype without a
    // pattern is reported but stays set.
    if (m_Mode == entPOSING_BRIDGE)
    {
        for (entBase* element : m_BridgeElements)
            qkDELETE(element);
        m_BridgeElements.clear();
        if (prototype != nullptr && prototype->m_BridgePattern == nullptr)
            qkREPORT(wdMSG_ERROR, "Prototype has no bridge pattern !");
        return;
    }
    // The carpet, district, border, drag, road, field and housing block modes get no ghost from
    // here.
    if (m_Mode == entPOSING_ENTITY || m_Mode == entPOSING_RESOURCE || m_Mode == entPOSING_TERRAIN ||
        m_Mode == entPOSING_ENTITY_AT_ONCE)
        CreateGhost();
}

void entPosing::CreateGhost()
{
    // The old ghost goes first, so each early return below leaves no ghost rather than one of the
    // former prototype.
    SetGhostEntity(nullptr);
    if (m_Prototype == nullptr)
        return;
    entClassRegister* classes = entClassRegister::Get();
    // The registered object of the class serves as a factory: CreateInstance on it yields an
    // entity of the right derived type.
    entBase* exemplar = classes != nullptr ? classes->FindByClassID(m_Prototype->m_EntityClassID) : nullptr;
    if (exemplar == nullptr)
        return;
    entBase* ghost = exemplar->CreateInstance();
    ghost->SetInWorld(false);
    ghost->SetGhost(true);
    ghost->SetPrototype(m_Prototype, false);
    // The ghost shows the prototype's graphic (its variant drawn from the cosmetic stream: it is no part of the city).
    ghost->CreateGraphicAndNotify(0);
    // Workers get a state with all bits set, other classes state 0.
    ghost->SetState(m_Prototype->m_EntityClassID == entCLASS_WORKER ? ~0u : 0u, true);
    const ovwOverlayWidgetController* overlay = ovwOverlayWidgetController::Get();
    P3f point;
    // Puts the ghost under the cursor at once, without waiting for a mouse move. When there is no
    // overlay or the pick misses the terrain, it keeps the position it was created with.
    if (overlay != nullptr && PickTerrain(overlay->GetMouseX(), overlay->GetMouseY(), point))
        ghost->SetPosition(point.x, point.y, point.z);
    SetGhostEntity(ghost);
}

void entPosing::SetGhostEntity(entBase* ghost)
{
    // Without this test, passing the current ghost again would delete it and then store the
    // dangling pointer.
    if (m_Ghost == ghost)
        return;
    qkDELETE(m_Ghost);
    m_Ghost = ghost;
}

void entPosing::ResetSnaps()
{
    // Clears the records but keeps their number; ClearPoints is what empties the list.
    for (entPosingSnap& snap : m_Snaps)
        snap.Reset();
    m_CurrentSnap.Reset();
}

void entPosing::ClearCollisionLists()
{
    m_ToRemove.clear();
    m_ResourcesDestroyed.clear();
    m_CostItems.clear();
    m_CostItems2.clear();
}

void entPosing::ClearPoints()
{
    m_Points.clear();
    m_PointCount = 0;
    m_Snaps.clear();
    m_Clicks.clear();
}

void entPosing::StopPosing(bool force, bool refreshPanel, bool resetColouring)
{
    entPosingHooks& hooks = entGetPosingHooks();
    // A forced prototype refuses an ordinary stop before anything has changed. Reset passes force
    // and gets through.
    if (!force && hooks.m_HasForcedPrototype())
        return;
    for (entBase* element : m_BridgeElements)
        qkDELETE(element);
    m_BridgeElements.clear();
    ClearCollisionLists();
    m_Polygon.clear();
    m_PolygonClosed = false;
    ResetSnaps();
    // The end is announced only when a mode was running, so stopping while idle just repeats the
    // cleanup. This has to come before m_Mode is set to none below, as the district case reads it
    // too.
    if (m_Mode != entPOSING_NONE)
    {
        hooks.m_PlacementEnded();
        if (refreshPanel)
            hooks.m_UpdateAvailability();
        hooks.m_ClearOneFrameRequest();
        if (m_Mode == entPOSING_DISTRICT)
            if (simTerritoryModule* territory = simTerritoryModule::Get())
                territory->SetNeedUpdate();
    }
    m_Lots.clear();
    m_Prototype = nullptr;
    m_RotationIndex = 0;
    m_RotationAngle = 0.0f;
    m_Active = false;
    m_Rotating = false;
    m_Armed = false;
    m_Mode = entPOSING_NONE;
    ClearPoints();
    m_RoadPieces.clear();
    m_ConnectionPieces.clear();
    if (m_Anchor != nullptr)
        m_Anchor->HideGraphics();
    m_AnchorShown = false;
    // Counterpart of the bindings made in StartPosing: without it the mouse would keep driving
    // placement after the end.
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
    hooks.m_StopBrush();
    SetGhostEntity(nullptr);
    hooks.m_ClearMapMarks();
    if (resetColouring)
        hooks.m_ResetBuildingColouring();
    SelectCursor(0);
    hooks.m_ShowHousingHint(false);
}

void entPosing::GetErrorText(qkUniString& text, int32_t code)
{
    const char* key = GetErrorKey(code);
    if (key == nullptr)
        return;
    text = entGetPosingHooks().m_GetText(key);
}

void entPosing::GetCurrentErrorText(qkUniString& text) const
{
    GetErrorText(text, m_Error);
}

void entPosing::Process()
{
    // The high bit of the key state means the key is down now. Comparing with the last frame gives
    // the press and the release. The state is stored while idle too, so Shift already held when a
    // mode starts does not count as a press.
    const bool shiftDown = (pfGetAsyncKeyState(pfVK_SHIFT) & 0x8000) != 0;
    const bool pressed = shiftDown && !m_ShiftWasDown;
    const bool released = !shiftDown && m_ShiftWasDown;
    m_ShiftWasDown = shiftDown;
    // The mode can change only while no point is set, so an outline begun in one mode is never
    // continued in the other.
    if (m_Active && m_PointCount == 0)
    {
        // Pressing Shift turns mode 10 into mode 2, drawing the outline by hand. Releasing it goes
        // back to 10 and drops the outline and carpet reference. A mode 2 that was started
        // directly also becomes 10 on a release.
        if (pressed && m_Mode == entPOSING_CARPET_FIELD)
            m_Mode = entPOSING_CARPET;
        else if (released && m_Mode == entPOSING_CARPET)
        {
            m_Polygon.clear();
            m_PolygonClosed = false;
            m_Carpet = nullptr;
            m_Mode = entPOSING_CARPET_FIELD;
        }
    }
    entPosingHooks& hooks = entGetPosingHooks();
    // Repeated every frame as long as the forced prototype is there, not just once at the start.
    if (m_Active && m_Mode == entPOSING_ENTITY && hooks.m_HasForcedPrototype())
    {
        hooks.m_ShowConstructionText("MR_BUILD_TOWNHALL");
        hooks.m_ShowToggleMainInterface();
        hooks.m_RefreshInGameInterface();
        hooks.m_FileMediaReport("MR_BUILD_TOWNHALL");
    }
    // One less per frame, stopping at 0.
    if (m_PlacementFrames > 0)
        --m_PlacementFrames;
}

void entPosing::Render()
{
    m_Renderer->Render();
}

float entPosing::GetSnapHeight() const
{
    if (m_PointCount == 0 || m_Snaps.empty())
        return -1.0f;
    // -1 marks a height that is not set. With -1 in the first snap and 350 in the second the
    // result is 350; with a single snap it stays -1, which callers must read as no height.
    if (m_Snaps[0].m_Spare != -1.0f || m_Snaps.size() < 2)
        return m_Snaps[0].m_Spare;
    return m_Snaps[1].m_Spare;
}

void entPosing::SegmentBounds(const PosingRoadPiece& segment, float margin, float box[6])
{
    // Order: smallest x, y, z, then largest x, y, z, with both z left at 0. The ends may come in
    // either order: from (100, 500) to (400, 200) with margin 50 the box is 50, 150, 0, 450, 550,
    // 0.
    box[0] = std::min(segment.m_Start.x, segment.m_End.x) - margin;
    box[1] = std::min(segment.m_Start.y, segment.m_End.y) - margin;
    box[2] = 0.0f;
    box[3] = std::max(segment.m_Start.x, segment.m_End.x) + margin;
    box[4] = std::max(segment.m_Start.y, segment.m_End.y) + margin;
    box[5] = 0.0f;
}

bool entPosing::NeedsDisplay() const
{
    // These modes have something to show before the first click; the others only once a point is
    // set.
    switch (m_Mode)
    {
    case entPOSING_ENTITY:
    case entPOSING_BRIDGE:
    case entPOSING_RESOURCE:
    case entPOSING_TERRAIN:
    case entPOSING_ENTITY_AT_ONCE:
    case entPOSING_DRAG:
    case entPOSING_CARPET_FIELD:
        return true;
    default:
        return m_PointCount > 0;
    }
}

void entPosing::HideAnchors()
{
    // The flag outlasts this call: PlaceAnchor reads it, so the next snap moves the anchor without
    // showing it again.
    m_AnchorsHidden = true;
    if (m_Anchor != nullptr)
        m_Anchor->HideGraphics();
    if (m_HousePreview != nullptr)
        m_HousePreview->HideGraphics();
}

void entPosing::ShowAnchors()
{
    m_AnchorsHidden = false;
    if (m_HousePreview != nullptr)
        m_HousePreview->ShowGraphics();
    // The anchor returns only if the cursor is snapped now; otherwise it would appear at an old
    // snap point.
    if (m_Anchor != nullptr && m_CurrentSnap.m_Snapped)
        m_Anchor->ShowGraphics();
}

void entPosing::PlaceAnchor()
{
    // Without a snap the anchor is neither moved nor hidden here.
    if (!m_CurrentSnap.m_Snapped || m_Anchor == nullptr)
        return;
    m_Anchor->SetPosition(m_CurrentSnap.m_Point.x, m_CurrentSnap.m_Point.y, m_CurrentSnap.m_Point.z);
    m_AnchorShown = !m_AnchorsHidden;
    if (m_AnchorShown)
        m_Anchor->ShowGraphics();
}

int32_t entPosing::GetRotationSteps() const
{
    // A step count of 0 or less would divide by zero: such a prototype turns in eight steps.
    const int32_t steps = m_Prototype != nullptr ? m_Prototype->m_SnapRotationAngle : 8;
    return steps > 0 ? steps : 8;
}

void entPosing::OnDownLeft(int32_t x, int32_t y)
{
    if (s_Posing != nullptr && !s_Posing->m_Blocked)
    {
        // Set before the click is handled, so that Click already sees the button as held.
        s_Posing->m_LeftHeld = true;
        s_Posing->Click(x, y, false);
    }
}

void entPosing::OnDownLeftWithShift(int32_t x, int32_t y)
{
    OnDownLeft(x, y);
}

void entPosing::OnDoubleClickLeft(int32_t x, int32_t y)
{
    // A double click counts only from two placed points on; before that it is ignored.
    if (s_Posing == nullptr || s_Posing->m_Blocked || s_Posing->m_PointCount < 2)
        return;
    // The flag is up only during this call, so Click can tell a closing double click from a single
    // one, and the next click starts without it.
    s_Posing->m_DoubleClick = true;
    s_Posing->Click(x, y, false);
    s_Posing->m_DoubleClick = false;
}

void entPosing::OnUpLeft(int32_t x, int32_t y)
{
    if (s_Posing == nullptr)
        return;
    // Cleared even while placement is blocked, or the button would seem held after the block ends.
    s_Posing->m_LeftHeld = false;
    if (!s_Posing->m_Blocked)
        s_Posing->Release(x, y);
}

void entPosing::OnDownRight(int32_t, int32_t)
{
    if (s_Posing == nullptr || s_Posing->m_Blocked)
        return;
    // The lots are emptied before Cancel runs, so it finds no block layout.
    s_Posing->m_Lots.clear();
    s_Posing->Cancel();
}

void entPosing::OnDragLeft(int32_t x, int32_t y)
{
    // In mode 8 each drag event acts as a click at the new point, so one stroke places repeatedly;
    // other modes ignore drags.
    if (s_Posing != nullptr && !s_Posing->m_Blocked && s_Posing->m_Mode == entPOSING_DRAG)
        s_Posing->Click(x, y, false);
}

void entPosing::OnMouseMoveNoShift(int32_t x, int32_t y)
{
    if (s_Posing != nullptr && !s_Posing->m_Blocked)
        s_Posing->OnMouseMove(x, y, false);
}

void entPosing::OnMouseMoveWithShift(int32_t x, int32_t y)
{
    if (s_Posing != nullptr)
        s_Posing->OnMouseMove(x, y, true);
}

// Does nothing, but has to exist: RunPosingAction calls the handler of a row without testing it
// for null.
void entPosing::OnDownMiddle(int32_t, int32_t) {}
