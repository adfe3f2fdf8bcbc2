// simTerritoryEditor: the territory module's editor tools: its six mouse actions, the tools that bind them, and
// the district operations of the territory window and the district palette.
#include "genModuleEvent.h"
#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritorySegment.h"

#include <algorithm>

namespace {

// These names join two steps: RegisterEditorActions attaches a callback to each one, and
// SelectTool binds mouse events to the callbacks through the same strings.
const char* const s_MoveCell = "Ed_OnMouseMoveCell";
const char* const s_ClickCell = "Ed_OnMouseClickCell";
const char* const s_RightClickCell = "Ed_OnMouseRightClickCell";
const char* const s_PaintCell = "Ed_OnMousePaintCell";
const char* const s_UnpaintCell = "Ed_OnMouseUnpaintCell";
const char* const s_RemoveSegment = "Ed_OnMouseRemoveSegment";

// The coordinates mean something only when the answer is true; an event without position data or a
// pick that misses the ground gives false.
bool GroundUnderCursor(const void* data, float& x, float& y)
{
    const auto* position = static_cast<const genEventPosition*>(data);
    return position != nullptr && simGetTerritoryHooks().m_PickGround(position->m_X, position->m_Y, x, y);
}

void RefreshWindow(bool territories)
{
    simGetTerritoryHooks().m_RefreshTerritoryWindow(territories);
}

} // namespace

// The module's address travels as the user pointer and each static callback casts it back, so the
// registered actions hold only as long as this module lives.
void simTerritoryModule::RegisterEditorActions()
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    events->SetActionEventCallback(s_MoveCell, OnMouseMoveCell, this);
    events->SetActionEventCallback(s_ClickCell, OnMouseClickCell, this);
    events->SetActionEventCallback(s_RightClickCell, OnMouseRightClickCell, this);
    events->SetActionEventCallback(s_PaintCell, OnMousePaintCell, this);
    events->SetActionEventCallback(s_UnpaintCell, OnMouseUnpaintCell, this);
    events->SetActionEventCallback(s_RemoveSegment, OnMouseRemoveSegment, this);
}

void simTerritoryModule::SelectTool(Tool tool)
{
    genModuleEvent* events = genModuleEvent::Get();
    if (events == nullptr)
        return;
    // The defaults come back first, so that the bindings of the tool used before do not pile up
    // under the new one. A tool without a case below is left with the defaults alone.
    events->RestoreDefaultBindings();
    const int32_t none = genModuleEvent::MODIFIER_NONE;
    switch (tool)
    {
    case TOOL_PICK:
        events->BindAction(s_ClickCell, genModuleEvent::EVENT_CLICDOWNLEFT, none);
        break;
    case TOOL_PICK_PARCEL:
        events->BindAction(s_ClickCell, genModuleEvent::EVENT_CLICDOWNLEFT, none);
        events->BindAction(s_RightClickCell, genModuleEvent::EVENT_CLICDOWNRIGHT, none);
        break;
    case TOOL_PAINT:
        events->BindAction(s_PaintCell, genModuleEvent::EVENT_CLICDOWNLEFT, none);
        break;
    case TOOL_UNPAINT:
        events->BindAction(s_UnpaintCell, genModuleEvent::EVENT_CLICDOWNLEFT, none);
        break;
    case TOOL_REMOVE_BORDERS:
        events->BindAction(s_RemoveSegment, genModuleEvent::EVENT_CLICDOWNLEFT, none);
        break;
    }
}

// If several districts contain the point, the first one in the order of m_Cells is the answer.
simTerritoryCell* simTerritoryModule::FindCellAt(const P2f& point) const
{
    for (simTerritoryCell* cell : m_Cells)
        if (cell->ContainsPoint(point.x, point.y))
            return cell;
    return nullptr;
}

simTerritoryCell* simTerritoryModule::FindCellUnderCursor(const void* data) const
{
    float x = 0.0f, y = 0.0f;
    return GroundUnderCursor(data, x, y) ? FindCellAt(P2f(x, y)) : nullptr;
}

// Hovering changes the selection without asking for a new display, unlike a click, so moving the
// mouse does not rebuild the ribbon at every step. Off the ground or outside every district the
// selection becomes null.
bool simTerritoryModule::OnMouseMoveCell(const void* data, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    module->m_SelectedCell = module->FindCellUnderCursor(data);
    RefreshWindow(false);
    return true;
}

bool simTerritoryModule::OnMouseClickCell(const void* data, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    module->m_SelectedCell = module->FindCellUnderCursor(data);
    module->SetNeedUpdate();
    RefreshWindow(false);
    return true;
}

// Cancelling also restores the default bindings, so a right click ends the picking tool as well as
// the selection.
bool simTerritoryModule::OnMouseRightClickCell(const void*, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    module->CancelCellSelection();
    RefreshWindow(false);
    return true;
}

bool simTerritoryModule::OnMousePaintCell(const void* data, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    simTerritory* territory = module->m_CurrentTerritory;
    simTerritoryCell* cell = module->FindCellUnderCursor(data);
    if (territory == nullptr || cell == nullptr || !territory->IsAdjacentToCell(cell))
        return false;
    // SetOwner only leaves the former owner's list and sets the field; AddCell must follow, or the
    // territory would own a district that its list lacks.
    cell->SetOwner(territory);
    territory->AddCell(cell);
    module->SetNeedUpdate();
    module->RedrawTerrainMapForCell(cell);
    RefreshWindow(false);
    return true;
}

bool simTerritoryModule::OnMouseUnpaintCell(const void* data, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    simTerritory* territory = module->m_CurrentTerritory;
    simTerritoryCell* cell = module->FindCellUnderCursor(data);
    if (territory == nullptr || cell == nullptr || !cell->CanLeaveTerritory(territory))
        return false;
    // SetOwner takes the district off the former owner's list itself, so no call of RemoveCell is
    // needed here.
    cell->SetOwner(nullptr);
    module->SetNeedUpdate();
    module->RedrawTerrainMapForCell(cell);
    RefreshWindow(false);
    return true;
}

// Answers true only if the border really went: RemoveSegment returns -1 for a segment on the edge
// of the map.
bool simTerritoryModule::OnMouseRemoveSegment(const void* data, void* user)
{
    auto* module = static_cast<simTerritoryModule*>(user);
    simTerritorySegment* segment = module->GetBorderSegmentUnderCursor(data);
    return segment != nullptr && module->RemoveSegment(segment) != -1;
}

void simTerritoryModule::SelectCellAt(const P2f& point)
{
    m_SelectedCell = FindCellAt(point);
    SetNeedUpdate();
}

// Giving up a player's district needs no further condition, while taking one needs adjacency to
// the player territory. A refused change returns false and leaves the display alone.
bool simTerritoryModule::TogglePlayerCell()
{
    simTerritory* player = GetPlayerTerritory();
    if (m_SelectedCell == nullptr || player == nullptr)
        return false;
    if (m_SelectedCell->m_Owner == player)
        m_SelectedCell->SetOwner(nullptr);
    else if (player->IsAdjacentToCell(m_SelectedCell))
    {
        m_SelectedCell->SetOwner(player);
        player->AddCell(m_SelectedCell);
    }
    else
        return false;
    SetNeedUpdate();
    return true;
}

int32_t simTerritoryModule::GetCurrentTerritoryIndex() const
{
    const auto found = std::find(m_Territories.begin(), m_Territories.end(), m_CurrentTerritory);
    return m_Territories.empty() || found == m_Territories.end() ? -1 : int32_t(found - m_Territories.begin());
}

void simTerritoryModule::CancelCellSelection()
{
    SetNeedUpdate();
    m_SelectedCell = nullptr;
    if (genModuleEvent* events = genModuleEvent::Get())
        events->RestoreDefaultBindings();
}

simTerritorySegment* simTerritoryModule::GetBorderSegmentUnderCursor(const void* data) const
{
    float x = 0.0f, y = 0.0f;
    if (!GroundUnderCursor(data, x, y))
        return nullptr;
    P3f nearest;
    simTerritorySegment* segment = nullptr;
    // The search measures in the ground plane only, so the zero height of the point passed in does
    // not affect the distance.
    const float distance = FindNearestSegmentPoint(P3f(x, y, 0.0f), nearest, segment);
    return segment != nullptr && distance < REMOVE_SEGMENT_DISTANCE ? segment : nullptr;
}

void simTerritoryModule::SetSelectedRequiredLevel(int32_t level)
{
    if (m_SelectedCell == nullptr)
        return;
    // The level is clamped while still signed: -1 becomes 0, where a direct conversion to unsigned
    // would make it a huge number.
    m_SelectedCell->m_RequiredLevel = uint32_t(std::clamp(level, 0, 3));
    SetNeedUpdate();
}

void simTerritoryModule::RemoveTerritory(simTerritory* territory)
{
    auto found = std::find(m_Territories.begin(), m_Territories.end(), territory);
    if (territory == nullptr || found == m_Territories.end())
        return;
    m_Territories.erase(found);
    // The districts' owner fields point at this territory, so they are released before it is
    // deleted. The current territory is then cleared whichever one was removed.
    territory->ReleaseCells();
    delete territory;
    m_CurrentTerritory = nullptr;
    RefreshWindow(true);
    SetNeedUpdate();
}
