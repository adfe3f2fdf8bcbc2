// entPosingInput: the placement object's mouse move, click, release, cancel, question and its snap and test steps.
#include "entPosing.h"

#include "GameFrontiersModule.h"
#include "entBase.h"
#include "entPosingHooks.h"
#include "entPosingRules.h"
#include "entSimulationHooks.h"
#include "entWorldEditCommand.h"
#include "genCameraModule.h"
#include "genModuleChrono.h"
#include "genModuleEvent.h"
#include "ovwYesNoBoxModule.h"
#include "pfAsyncInput.h"
#include "proPrototype.h"
#include "qkMem.h"
#include "qkUniString.h"
#include "simTerritoryCell.h"
#include "simTerritoryModule.h"
#include "srdRoadBridgePattern.h"
#include "srdRoadManager.h"
#include "srdRoadSubPiece.h"
#include "tcHeightField.h"
#include "tcTerrainController.h"

#include <cmath>

namespace {

// Turns mouse events into placement steps. A move picks the ground point, sets position and
// rotation, then runs SnapPosition, TestValidPosing and the cost check, leaving the result in
// m_Valid and m_Error. A click relies on that last result, so a move must come before it. Click
// filters, asks about resources to be destroyed or records the first point, and ClickByMode issues
// the mode's world edit commands. Release completes what a press began, while Cancel drops the
// points or ends the placement. m_PointCount, m_Points and m_Snaps carry the progress between
// events.
constexpr float TWO_PI = 6.2831853f;

// Without a chrono the time stays 0, so the held time that Release measures is 0 and a road press
// counts as a short click.
int64_t GameTime()
{
    const genModuleChrono* chrono = genModuleChrono::Get();
    return chrono != nullptr ? chrono->GetGameTime() : 0;
}

// Without a camera module the answer is false, which keeps the frontier check of OnMouseMove in
// force.
bool IsFreeCamera()
{
    const genCameraModule* cameras = genCameraModule::Get();
    return cameras != nullptr && cameras->GetCurrentCameraType() == GCM_CAMERA_FREE;
}

// The modes whose first click only records a starting point or picks a district. A bridge also
// starts with a point, but ClickByMode records it, so that its ghost is snapped, tested and priced
// before the first click too.
bool NeedsFirstPoint(int32_t mode)
{
    return mode == entPOSING_CARPET || mode == entPOSING_DISTRICT || mode == entPOSING_BORDER ||
           mode == entPOSING_ROAD || mode == entPOSING_HOUSING_BLOCK;
}

} // namespace

entFootprintRect::Terrain entPosing::GetTerrain() const
{
    return m_HasTerrain ? m_Terrain : entFootprintRect::Terrain::Current();
}

// Null goes back to the current terrain, which GetTerrain then looks up at each call. A given
// terrain is copied, so the caller's structure need not outlive the call.
void entPosing::SetTerrain(const entFootprintRect::Terrain* terrain)
{
    m_HasTerrain = terrain != nullptr;
    m_Terrain = terrain != nullptr ? *terrain : entFootprintRect::Terrain();
}

bool entPosing::PickTerrain(int32_t x, int32_t y, P3f& out) const
{
    // A filled hook has the last word, even when it answers false. The terrain controller is asked
    // only when the entry is empty, and testing IsFilled first avoids calling an empty entry.
    entPosingHooks& hooks = entGetPosingHooks();
    if (hooks.m_PickScreenPoint.IsFilled())
        return hooks.m_PickScreenPoint(x, y, out);
    const tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr && terrain->PickScreenPoint(x, y, out);
}

// Rounds the angle to the nearest step and adds a quarter turn. With 8 steps, angle 0 gives index
// 2 and a quarter turn gives 2 + 2 = 4. A step count of zero or less counts as 8.
int32_t entPosing::RotationIndexForAngle(float angle, int32_t steps)
{
    if (steps <= 0)
        steps = 8;
    // fmod keeps the sign of its argument, so a negative angle needs one more full turn to land in
    // the range from 0 to TWO_PI.
    angle = std::fmod(angle, TWO_PI);
    if (angle < 0.0f)
        angle += TWO_PI;
    const float step = TWO_PI / float(steps);
    const int32_t k = int32_t(std::floor(angle / step));
    // Distance along the circle, so that the step after the last one is compared as angle 0. At
    // 350 degrees with 8 steps, k is 7 (315 degrees, 35 away) and k + 1 is 360 degrees, 10 away.
    // So j becomes 8, and the final modulo gives (8 + 2) % 8 = 2, the same index as for angle 0.
    auto circular = [](float a, float b) {
        float d = std::fabs(a - b);
        d = std::fmod(d, TWO_PI);
        return std::min(d, TWO_PI - d);
    };
    const float dk = circular(angle, float(k) * step);
    const float dk1 = circular(angle, float(k + 1) * step);
    const int32_t j = dk < dk1 ? k : k + 1;
    return ((j + steps / 4) % steps + steps) % steps;
}

void entPosing::OnMouseMove(int32_t x, int32_t y, bool shift)
{
    // The previous verdict is dropped before any early return, so a move that finds no ground or
    // leaves the allowed area cannot leave an old m_Valid for the next click.
    m_Valid = false;
    m_ErrorShown = false;
    m_CurrentSnap.m_Snapped = false;
    if (m_Anchor != nullptr)
        m_Anchor->HideGraphics();
    m_AnchorShown = false;
    m_Moved = true;
    if (!m_Active)
        return;
    m_LastMouseX = x;
    m_LastMouseY = y;
    const int32_t steps = GetRotationSteps();
    const entFootprintRect::Terrain terrain = GetTerrain();
    const bool rotate = shift && m_Mode != entPOSING_CARPET && m_Mode != entPOSING_CARPET_FIELD;
    if (rotate)
    {
        // Turning needs an earlier pick as its pivot. m_LastPick and m_Position stay unchanged
        // during the turn, so the angle is measured from a fixed point.
        if (!m_Pick)
            return;
        m_Rotating = true;
        P3f point = m_LastPick;
        if (!PickTerrain(x, y, point))
            point = m_LastPick;
        const float dx = point.x - m_LastPick.x;
        const float dy = point.y - m_LastPick.y;
        // Within one unit of the pivot on both axes the direction would jump with the slightest
        // movement, so the angle is held at 0.
        const float angle = std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f ? 0.0f : std::atan2(dy, dx);
        m_RotationIndex = RotationIndexForAngle(angle, steps);
    }
    else
    {
        if (m_Rotating)
        {
            // The cursor goes back to the ghost, which stayed where the turn began.
            int32_t sx = 0, sy = 0;
            if (entGetPosingHooks().m_ProjectToScreen(m_Position, sx, sy))
                pfSetCursorPos(sx, sy);
            m_Rotating = false;
        }
        P3f point;
        // During a double click the point is pinned to the first recorded one, whatever the cursor
        // is over.
        if (m_DoubleClick && !m_Points.empty())
            point = m_Points[0];
        else if (!PickTerrain(x, y, point))
        {
            // Clearing m_Pick also blocks a turn with shift until a later move finds ground again.
            m_Pick = false;
            return;
        }
        m_LastPick = point;
        m_Pick = true;
        if (terrain.m_Field != nullptr)
        {
            const float cell = terrain.m_Field->GetCellSize();
            // The last grid vertex lies at (width - 1) cells: a grid 257 wide with cells of 2 ends
            // at 512, and a point beyond that is refused.
            if (point.x > cell * float(int32_t(terrain.m_Field->GetGridWidth()) - 1) ||
                point.y > cell * float(int32_t(terrain.m_Field->GetGridHeight()) - 1))
            {
                m_Pick = false;
                return;
            }
        }
        const tcTerrainController* controller = tcTerrainController::Get();
        // Outside the frontiers the move ends with an error and m_Position keeps its last accepted
        // value. The free camera is exempt from this limit.
        if (controller != nullptr && controller->GetFrontiersModule() != nullptr &&
            !controller->GetFrontiersModule()->IsInside(point) && !IsFreeCamera())
        {
            m_Error = entPOSINGERROR_INVALIDTERRAINTYPE;
            return;
        }
        m_Position = point;
        if (terrain.m_Field != nullptr)
        {
            m_Position.z = terrain.m_Field->GetHeight(point.x, point.y);
            // The water level is counted in height steps and must be scaled before it is compared.
            // Level 40 at a scale of 0.25 is 10, so over ground at 7 the position is lifted to 10.
            const float water = float(terrain.m_WaterLevel) * terrain.m_Field->GetHeightScale();
            if (m_Position.z < water)
                m_Position.z = water;
        }
    }
    m_RotationAngle = TWO_PI / float(steps) * float(m_RotationIndex);
    // Before the first point there is no shape to test or price, so the snapped position is
    // accepted as it is. A housing block is tested even here.
    if (m_PointCount == 0 && NeedsFirstPoint(m_Mode))
    {
        SnapPosition(m_RotationAngle);
        if (m_Mode == entPOSING_HOUSING_BLOCK)
            TestValidPosing();
        else
            m_Valid = true;
    }
    else if (m_Mode == entPOSING_ENTITY && m_Prototype != nullptr &&
             m_Prototype->m_EntityClassID == entCLASS_STANDING && m_LeftHeld && m_Armed &&
             (P2f(m_Position.x, m_Position.y) - m_PressPoint).Length() > 0.75f * m_Prototype->m_GabaritWidth)
    {
        // The drag of a house beyond three quarters of its width lays out a housing block instead.
        srdRoadManager* roads = srdRoadManager::Get();
        if (roads != nullptr)
        {
            srdMeshSegment* segment = nullptr;
            P3f nearest;
            roads->GetNearestSegment(segment, nearest, m_Position, false);
            // Click stores m_CurrentSnap with the first point, so the nearest road segment has to
            // be set before the call.
            m_CurrentSnap.m_Segment = segment;
        }
        // The mode must change before Click, which then takes its first-point path and calls
        // SetHousingPrototype. With a house 20 wide the switch comes once the cursor is more than
        // 15 from the press point.
        m_Mode = entPOSING_HOUSING_BLOCK;
        m_Valid = true;
        Click(x, y, false);
        // The block's corner is where the press began.
        if (!m_Points.empty())
        {
            const entFootprintRect::Terrain ground = GetTerrain();
            m_Points[0] = P3f(m_PressPoint.x, m_PressPoint.y,
                              ground.m_Field != nullptr ? ground.m_Field->GetHeight(m_PressPoint.x, m_PressPoint.y)
                                                        : m_Position.z);
        }
        // The single house's ghost is sunk far below the ground, since the block replaces it.
        if (m_Ghost != nullptr)
            m_Ghost->SetPosition(0.0f, 0.0f, -1000.0f);
    }
    else
    {
        SnapPosition(m_RotationAngle);
        TestValidPosing();
        // The cost is checked last, so a lack of gold replaces whatever error the test left.
        if (!ComputeCost())
        {
            m_Valid = false;
            m_Error = entPOSINGERROR_NOTENOUGHGOLD;
        }
    }
    m_LastMouseX = x;
    m_LastMouseY = y;
    if (genModuleEvent* event = genModuleEvent::Get())
        event->SetLastPlacementPoint(x, y);
}

void entPosing::SnapPosition(float angle)
{
    // The snap state is rebuilt on every call, so nothing from the former cursor position
    // survives, such as a closed polygon or connection pieces.
    m_CurrentSnap.Reset();
    m_PolygonClosed = false;
    m_ConnectionPieces.clear();
    switch (m_Mode)
    {
    case entPOSING_ENTITY:
    case entPOSING_RESOURCE:
    case entPOSING_TERRAIN:
    case entPOSING_ENTITY_AT_ONCE:
        if (m_Ghost == nullptr)
            return;
        {
            qmMatrix transform(true);
            transform.RotationZ(angle);
            transform.SetTranslation(m_Position);
            m_Ghost->SetMatrix(transform);
            m_Ghost->SetPosition(m_Position.x, m_Position.y, m_Position.z);
            // The box is in the prototype's own axes, centred on its origin: 12 by 8 gives -6 to 6
            // and -4 to 4. The transform turns and moves it, so ghost and footprint share one
            // placement. This must precede SnapBuilding, which works on the placement as set here.
            const float box[6] = {-0.5f * m_Prototype->m_GabaritWidth, -0.5f * m_Prototype->m_GabaritHeight, 0.0f,
                                  0.5f * m_Prototype->m_GabaritWidth,  0.5f * m_Prototype->m_GabaritHeight,  0.0f};
            m_Footprint.InitFromBox(box, transform.GetElements(), 0.0f);
        }
        if (m_Ghost->IsKindOf(entCLASS_BUILDING))
            m_Rules->SnapBuilding(*this);
        break;
    case entPOSING_BRIDGE:
        m_Rules->SnapBridge(*this);
        break;
    case entPOSING_CARPET:
        SnapCarpetPolygon();
        break;
    case entPOSING_BORDER:
        SnapBorder();
        break;
    case entPOSING_ROAD:
        m_Rules->SnapRoad(*this);
        break;
    case entPOSING_CARPET_FIELD:
        m_Rules->SnapCarpetField(*this);
        break;
    case entPOSING_HOUSING_BLOCK:
        m_Rules->SnapHousingBlock(*this);
        break;
    default:
        break;
    }
    PlaceAnchor();
}

void entPosing::TestValidPosing()
{
    // Validity starts as false and the mode's test has to grant it. A mode without a case, such as
    // entPOSING_DRAG, therefore stays invalid.
    m_Valid = false;
    m_ErrorShown = false;
    ClearCollisionLists();
    switch (m_Mode)
    {
    case entPOSING_ENTITY:
        m_Rules->TestBuildings(*this);
        break;
    case entPOSING_BRIDGE:
        m_Rules->TestBridge(*this);
        break;
    case entPOSING_CARPET:
        m_Rules->TestCarpetPolygon(*this);
        break;
    case entPOSING_ROAD:
        m_Rules->TestRoad(*this);
        break;
    case entPOSING_HOUSING_BLOCK:
        m_Rules->TestHousingBlock(*this);
        break;
    case entPOSING_DISTRICT:
        TestDistrict();
        break;
    case entPOSING_BORDER:
        TestBorder();
        break;
    case entPOSING_RESOURCE:
        TestResource();
        break;
    case entPOSING_TERRAIN:
        TestTerrain();
        break;
    case entPOSING_ENTITY_AT_ONCE:
        TestEntity();
        break;
    case entPOSING_CARPET_FIELD:
        TestCarpetField();
        break;
    default:
        break;
    }
}

namespace {

// The yes/no box's answers to the placement's question.
void PosingAnswerYes()
{
    // The answer comes back through a plain function, possibly after the placement object has
    // gone, so the object is looked up again.
    if (entPosing* posing = entPosing::Get())
        posing->AnswerQuestion(true);
}

void PosingAnswerNo()
{
    if (entPosing* posing = entPosing::Get())
        posing->AnswerQuestion(false);
}

} // namespace

void entPosing::Click(int32_t x, int32_t y, bool answered)
{
    if (!m_Active)
        return;
    // Districts and housing blocks pass even when invalid: a district click may only be choosing a
    // cell, and a block may only be recording its corner.
    if (!m_Valid && m_Mode != entPOSING_DISTRICT && m_Mode != entPOSING_HOUSING_BLOCK)
        return;
    m_Lots.clear();
    entPosingHooks& hooks = entGetPosingHooks();
    // The question is put only when the click would complete something. A carpet outline still
    // being drawn is not interrupted, and the replay from AnswerQuestion passes answered as true
    // so that it is not asked twice.
    if (!answered && m_PointCount > 0 && (m_Mode != entPOSING_CARPET || m_PolygonClosed))
    {
        bool resources = false;
        for (const entBase* entity : m_ResourcesDestroyed)
            resources = resources || (entity != nullptr && entity->IsKindOf(entCLASS_RESOURCE));
        if (resources)
        {
            m_SavedMouseX = x;
            m_SavedMouseY = y;
            // This must be set before AnswerQuestion can run, because that method ignores an
            // answer while nothing is blocked.
            m_Blocked = true;
            m_PendingDoubleClick = m_DoubleClick;
            // Without the box nobody could answer: the placement is refused rather than left blocked.
            ovwYesNoBoxModule* box = ovwYesNoBoxModule::Get();
            if (box == nullptr)
                AnswerQuestion(false);
            else
                box->AskWithActions(qkUniString(hooks.m_GetText("POSINGWARNING_RESOURCETOBEDESTROYED")),
                                    PosingAnswerYes, PosingAnswerNo);
            return;
        }
    }
    if (m_PointCount == 0 && NeedsFirstPoint(m_Mode))
    {
        if (m_Mode == entPOSING_DISTRICT)
        {
            if (SnapDistrict())
            {
                m_PointCount = 1;
                OnMouseMove(x, y, false);
            }
            return;
        }
        if (m_Mode == entPOSING_HOUSING_BLOCK)
            SetHousingPrototype();
        m_Points.push_back(m_Position);
        m_Snaps.push_back(m_CurrentSnap);
        m_PointCount = 1;
        m_Valid = false;
        m_Moved = false;
        // Release compares this time with its own to tell a short click from a held press when
        // laying a road.
        m_FirstClickTime = GameTime();
        m_FirstPointTaken = false;
        return;
    }
    ClickByMode(x, y);
}

void entPosing::ClickByMode(int32_t x, int32_t y)
{
    entPosingHooks& hooks = entGetPosingHooks();
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    // A case that breaks goes on to RemoveCollected and AfterClick; one that returns skips both
    // and handles its own refresh.
    switch (m_Mode)
    {
    case entPOSING_ENTITY:
        if (!m_Valid)
            break;
        // Normally the press only arms the placement and Release places the entity, which leaves
        // room for the drag into a housing block. A forced prototype is placed at once.
        if (!hooks.m_HasForcedPrototype())
        {
            if (!m_Armed)
            {
                m_Armed = true;
                m_PressPoint = P2f(m_Position.x, m_Position.y);
                CommitRoadConnections();
            }
            break;
        }
        PlaceEntity(x, y);
        break;
    case entPOSING_ENTITY_AT_ONCE:
        PlaceEntity(x, y);
        break;
    case entPOSING_BRIDGE:
        if (m_PointCount == 0)
        {
            m_Points.assign(1, m_Position);
            m_Snaps.assign(1, m_CurrentSnap);
            m_PointCount = 1;
            m_Valid = false;
            m_Moved = false;
            return;
        }
        if (m_Prototype != nullptr && m_Prototype->m_BridgePattern != nullptr && !m_RoadPieces.empty())
        {
            srdRoadSubPiece deck;
            deck.m_Start = m_RoadPieces[0].m_Start;
            deck.m_End = m_RoadPieces[0].m_End;
            if (entWorldEditCommand::LayBridge(player, m_Prototype->m_InternalID,
                                               m_Prototype->m_BridgePattern->m_nRoadSegmentType, deck, m_Cost)
                    .Issue())
                hooks.m_ShowFloatingCost(m_CostPosition, m_Cost);
        }
        // The preview elements belong to this object and are deleted whether or not the bridge
        // command was accepted.
        for (entBase* element : m_BridgeElements)
            qkDELETE(element);
        m_BridgeElements.clear();
        ClearPoints();
        break;
    case entPOSING_CARPET:
        if (m_PolygonClosed)
        {
            qkVector<P2f> polygon;
            // The last recorded point is left out: five points give a polygon of four corners.
            // Writing the test as i + 1 also avoids an unsigned underflow on an empty list.
            for (uint32_t i = 0; i + 1 < m_Points.size(); ++i)
                polygon.emplace_back(m_Points[i].x, m_Points[i].y);
            LayCarpetAndSendBuilding(player, polygon, m_CarpetMotif, false, 0);
            ClearPoints();
            m_Polygon.clear();
            hooks.m_InvalidateShadows();
            return;
        }
        if (!m_Points.empty())
        {
            const float dx = m_Position.x - m_Points.back().x;
            const float dy = m_Position.y - m_Points.back().y;
            // The limit is a squared distance, so a corner closer than 10 to the previous one is
            // ignored: offsets 6 and 7 give 85 and are dropped, 6 and 8 give 100 and are kept.
            if (dx * dx + dy * dy < 100.0f)
                return;
        }
        m_Points.push_back(m_Position);
        m_Snaps.push_back(m_CurrentSnap);
        m_PointCount = uint32_t(m_Points.size());
        return;
    case entPOSING_DISTRICT: {
        simTerritoryModule* territory = simTerritoryModule::Get();
        simTerritoryCell* cell = territory != nullptr ? territory->GetSelectedCell() : nullptr;
        // Trading takes a click inside the cell already selected; any other click selects and
        // tests instead. An owned cell is sold, one without an owner is bought.
        if (m_Valid && cell != nullptr && cell->ContainsPoint(m_Position.x, m_Position.y))
        {
            const bool sale = cell->m_Owner != nullptr;
            const float price = territory->GetTradePrice(cell);
            // The price floats up only when the trade went through: a refused one costs nothing.
            if (entWorldEditCommand::TradeDistrict(player, cell->m_Identifier.c_str(), !sale, price).Issue())
                hooks.m_ShowFloatingCost(m_CostPosition, price);
            territory->SetSelectedCell(nullptr);
            territory->SetNeedUpdate();
            ClearPoints();
            OnMouseMove(x, y, false);
        }
        else
        {
            SnapDistrict();
            TestDistrict();
        }
        return;
    }
    case entPOSING_BORDER:
        if (!m_Points.empty())
        {
            entWorldEditCommand::LayBorder(player, m_Points[0], m_Position).Issue();
            // The end just laid becomes the start of the next stretch. m_PointCount is untouched,
            // so the next click continues the border.
            m_Points[0] = m_Position;
            if (m_Snaps.empty())
                m_Snaps.resize(1);
            m_Snaps[0].Reset();
            m_Snaps[0].m_Snapped = true;
            m_Snaps[0].m_Point = m_Position;
        }
        break;
    case entPOSING_DRAG:
        return;
    case entPOSING_ROAD: {
        srdRoadManager* roads = srdRoadManager::Get();
        const int32_t type = roads != nullptr ? roads->GetCurrentRoadType() : 0;
        if (entWorldEditCommand::LayRoadChain(player, m_RoadPieces, type, false, false, false, m_Cost).Issue())
        {
            // Entities are cleared within the road's outer half width plus the doodad margin, and
            // only once the chain was accepted.
            const float clear = (roads != nullptr ? roads->GetParameters().m_OuterHalfWidth : 1000.0f) +
                                m_Params.m_BBoxCollisionDoodadExt;
            for (const PosingRoadPiece& piece : m_RoadPieces)
                entWorldEditCommand::RemoveCoveredEntities(player, piece, clear).Issue();
            hooks.m_ShowFloatingCost(m_CostPosition, m_Cost);
        }
        if (m_Points.empty())
            m_Points.resize(1);
        // The chain shrinks to its laid end, with that end's snap, so the next stretch starts
        // where this one stopped.
        m_Points[0] = m_Position;
        m_Points.resize(1);
        if (m_Snaps.empty())
            m_Snaps.resize(1);
        m_Snaps.resize(1);
        m_Snaps[0] = m_CurrentSnap;
        // The click record of the laid end becomes the chain's first.
        if (m_Clicks.size() > 1)
            m_Clicks[0] = m_Clicks[1];
        if (m_Clicks.size() > 1)
            m_Clicks.resize(1);
        m_PointCount = 1;
        // m_FirstPointTaken is set by a short first click. If it is still false, the road was laid
        // by a held press, and the chain ends after this one stretch.
        if (!m_FirstPointTaken)
            m_ChainFinished = true;
        m_FirstClickTime = -1;
        hooks.m_InvalidateShadows();
        OnMouseMove(x, y, false);
        return;
    }
    case entPOSING_CARPET_FIELD: {
        LayCarpetAndSendBuilding(player, m_Polygon, m_Prototype != nullptr ? m_CarpetMotif : qkString(), true,
                                 m_TargetCarpetId);
        ClearPoints();
        m_Polygon.clear();
        hooks.m_SetCarpetDrawing(false);
        hooks.m_InvalidateShadows();
        OnMouseMove(x, y, false);
        break;
    }
    case entPOSING_HOUSING_BLOCK:
        BuildHousingBlock(false);
        ClearPoints();
        break;
    case entPOSING_RESOURCE:
    case entPOSING_TERRAIN:
        if (m_Ghost != nullptr && !m_Ghost->IsKindOf(entCLASS_RESOURCE) && m_Prototype != nullptr &&
            m_Prototype->m_PosingType == E_POSING_TYPE_FLATTEN)
            entWorldEditCommand::FlattenTerrain(player, m_Footprint, m_Params.m_TerrainLevelBoxExt,
                                                m_Params.m_LevelSmoothStrength, -1.0f, 0.0f)
                .Issue();
        break;
    default:
        break;
    }
    RemoveCollected();
    AfterClick();
}

// Entities are removed through commands by their identifier, not deleted here. Both lists are
// emptied afterwards so that no later click sends the same removals again.
void entPosing::RemoveCollected()
{
    const int32_t player = entGetSimulationHooks().m_GetCurrentPlayer();
    for (entBase* entity : m_ToRemove)
        entWorldEditCommand::RemoveEntity(player, entity != nullptr ? entity->GetGuid() : 0).Issue();
    m_ToRemove.clear();
    for (entBase* entity : m_ResourcesDestroyed)
        entWorldEditCommand::RemoveEntity(player, entity != nullptr ? entity->GetGuid() : 0).Issue();
    m_ResourcesDestroyed.clear();
}

void entPosing::AfterClick()
{
    entPosingHooks& hooks = entGetPosingHooks();
    if (hooks.m_HasForcedPrototype())
    {
        if (m_Mode == entPOSING_DISTRICT)
        {
            proPrototype* prototype = m_Prototype;
            StopPosing(true, true, true);
            StartPosing(entPOSING_ENTITY, false);
            SetPrototype(prototype);
            return;
        }
        FinishForced();
        return;
    }
    // The click has changed the world, so the last move is replayed to renew the snap, validity
    // and cost.
    if (m_Active)
        OnMouseMove(m_LastMouseX, m_LastMouseY, false);
}

void entPosing::Release(int32_t x, int32_t y)
{
    // Disarming comes first, or the move at the end of this method could still be taken for a drag
    // into a housing block.
    m_Armed = false;
    m_Lots.clear();
    if (!m_Active)
        return;
    if (m_Mode == entPOSING_ROAD)
    {
        if (m_ChainFinished)
            return;
        if (m_FirstClickTime >= 0)
        {
            // A press held for more than 400 lays the road on release: pressed at 1000 and
            // released at 1500, it clicks again here. Released at 1200, it only marks the first
            // point as taken and waits for a second click.
            if (GameTime() - m_FirstClickTime > 400)
            {
                Click(x, y, false);
                return;
            }
            m_FirstPointTaken = true;
        }
    }
    else if (m_Mode == entPOSING_HOUSING_BLOCK)
    {
        BuildHousingBlock(false);
        ClearPoints();
        m_Mode = entPOSING_ENTITY;
        m_PlacementFrames = 3;
    }
    else if (m_Mode == entPOSING_ENTITY && m_Valid)
        PlaceEntity(x, y);
    // m_Active is read again because the placing above may have ended the placement.
    if (m_Active)
        OnMouseMove(x, y, false);
}

void entPosing::Cancel()
{
    m_Armed = false;
    entPosingHooks& hooks = entGetPosingHooks();
    if (m_Mode == entPOSING_ENTITY)
    {
        StopPosing(false, true, true);
        return;
    }
    // With points recorded, the first cancel only drops them and the mode stays active; a second
    // one ends the placement. Bridge elements are hidden but kept in their list.
    if ((m_Mode == entPOSING_BRIDGE || m_Mode == entPOSING_BORDER || m_Mode == entPOSING_ROAD) && m_PointCount > 0)
    {
        ClearPoints();
        ClearCollisionLists();
        m_ChainFinished = false;
        if (m_Mode == entPOSING_BRIDGE)
            for (entBase* element : m_BridgeElements)
                element->HideGraphics();
        return;
    }
    if (m_Mode == entPOSING_CARPET_FIELD)
        hooks.m_SetCarpetDrawing(false);
    StopPosing(false, true, true);
}

void entPosing::AnswerQuestion(bool yes)
{
    if (!m_Blocked)
        return;
    // The block is lifted before the click is replayed at the saved mouse position. The
    // double-click state is restored for that replay only and cleared after either answer.
    m_Blocked = false;
    if (yes)
    {
        if (m_PendingDoubleClick)
            m_DoubleClick = true;
        Click(m_SavedMouseX, m_SavedMouseY, true);
    }
    m_DoubleClick = false;
    m_PendingDoubleClick = false;
}
