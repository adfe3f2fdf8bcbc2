// simTerritoryModule: the territory module: the districts of the map, their borders and owners (slot 3 of the
// simulation controller).
#include "simTerritoryModule.h"

#include "cLinkTable.h"
#include "coDebugMenu.h"
#include "fwkGlobalSettings.h"
#include "qkINI.h"
#include "qkReportError.h"
#include "qkSerializeTag.h"
#include "qkStreamIO.h"
#include "qmGeometry2D.h"
#include "simSimulationController.h"
#include "simTerritory.h"
#include "simTerritoryBorderMesh.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryNode.h"
#include "simTerritoryQuadRender.h"
#include "simTerritorySegment.h"
#include "wdProgramHooks.h"
#include "wdSituation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace {

// The module constructed last, which Get hands out. The destructor clears it only if it still
// names the module being destroyed, so an older module does not unregister a newer one.
simTerritoryModule* s_TerritoryModule = nullptr;

// The two axis distances are added instead of taking the straight line: points 0.3 apart on both
// axes are 0.6 apart here. Height plays no part, so one ground position has one node whatever its
// altitude.
bool SamePlace(float ax, float ay, float bx, float by)
{
    return std::fabs(ax - bx) + std::fabs(ay - by) < simTerritoryModule::SAME_PLACE;
}

P2f Ground(const simTerritoryNode* node)
{
    return P2f(node->m_Position.x, node->m_Position.y);
}

// The number after "CELL_" in a district identifier, for the order in which edited districts are made again.
long CellNumber(const simTerritoryCell* cell)
{
    // Anything too short to hold a digit after the five characters of the prefix gives -1. The
    // prefix itself is not compared: "CELL_12" gives 12, and text without leading digits after the
    // fifth character gives 0.
    if (cell->m_Identifier.GetLength() < 6)
        return -1;
    char copy[16] = {};
    std::strncpy(copy, cell->m_Identifier.c_str() + 5, sizeof(copy) - 1);
    return std::strtol(copy, nullptr, 10);
}

// Only the pointers leave the list; deleting the object remains the caller's task, and must come
// after this.
template <class T> void EraseValue(qkVector<T*>& list, const T* value)
{
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

simTerritoryModule::simTerritoryModule(wdControllerBase* controller) : wdModuleBase(controller)
{
    s_TerritoryModule = this;
}

simTerritoryModule::~simTerritoryModule()
{
    ClearAll();
    delete m_Quads;
    delete m_Border;
    if (s_TerritoryModule == this)
        s_TerritoryModule = nullptr;
}

simTerritoryModule* simTerritoryModule::Get()
{
    return s_TerritoryModule;
}

bool simTerritoryModule::Ignite(const char* name)
{
    wdModuleBase::Ignite(name);
    RegisterDebugToggles();
    RegisterEditorActions();
    // The map's size and the corner heights are taken from the hooks at this moment; a terrain
    // that answers differently later reaches the puzzle's outline only when CreateDefaultPuzzle
    // runs again.
    CreateDefaultPuzzle();
    EnsurePlayerTerritory();
    if (m_Border == nullptr)
        m_Border = new simTerritoryBorderMesh;
    m_Border->IgniteBorder(fwkGetGlobalSettings());
    ReadSettings();
    if (m_Quads == nullptr)
        m_Quads = new simTerritoryQuadRender;
    m_Quads->InitQuads();
    SetNeedUpdate();
    return true;
}

bool simTerritoryModule::Shutdown()
{
    const bool result = wdModuleBase::Shutdown();
    ClearAll();
    delete m_Quads;
    // Both pointers are cleared because Render and RebuildDisplay test them, and because a later
    // Ignite makes new objects only where it finds null.
    m_Quads = nullptr;
    delete m_Border;
    m_Border = nullptr;
    return result;
}

void simTerritoryModule::Reset()
{
    // The counter goes back before the puzzle is made, so the single district of a fresh map is
    // again CELL_0. ClearAll leaves the counter alone.
    m_CellCounter = 0;
    ClearAll();
    CreateDefaultPuzzle();
    EnsurePlayerTerritory();
    SetNeedUpdate();
}

void simTerritoryModule::Render()
{
    if (simSimulationController::IsGameInterfaceHidden())
        return;
    if (m_Border != nullptr && IsEditorDisplayOn())
        m_Border->DrawDebug(*this, m_ShowCellInfo, m_SelectedCell);
    // Changes only raise the flag through SetNeedUpdate; the rebuild happens here, once per drawn
    // frame however many changes came before, and ahead of the drawing that uses its result.
    if (m_NeedUpdate)
        RebuildDisplay();
    if (m_Border != nullptr)
        m_Border->RenderBorder();
    if (m_Quads != nullptr && simGetTerritoryHooks().m_IsDistrictViewShown())
        m_Quads->Draw(*this, nullptr);
}

bool simTerritoryModule::IsEditorDisplayOn() const
{
    return m_EditorView || simGetTerritoryHooks().m_IsTerritoryWindowVisible();
}

void simTerritoryModule::RegisterDebugToggles()
{
    coDebugMenu* menu = coDebugMenu::Get();
    if (menu == nullptr || wdGetProgramHooks().m_IsWorldEditor())
        return;
    menu->AddView2ToggleGroup("Sim");
    // The info flag needs no callback because Render passes its current value to DrawDebug. The
    // switch below asks for a rebuild, and fetches the module at the moment of the change since
    // there may be none by then.
    menu->AddView2Toggle("Sim", "Territory - cell info", &m_ShowCellInfo, nullptr);
    menu->AddView2Toggle("Sim", "Territory - show all cells", &m_ShowAllCells, [](bool) {
        if (simTerritoryModule* module = simTerritoryModule::Get())
            module->SetNeedUpdate();
    });
}

void simTerritoryModule::ReadSettings()
{
    qkINI* ini = fwkGetGlobalSettings();
    if (ini == nullptr)
        return;
    // The setting is in seconds and the member in thousandths: the default of 180 becomes 180000.
    // The value is widened before the multiplication, so a large setting does not overflow 32
    // bits.
    m_WaitPeriod = int64_t(ini->GetInt("TERRITORY", "WaitPeriodAtStartGame", 180)) * 1000;
}

void simTerritoryModule::GetMapExtent(uint32_t& cellsX, uint32_t& cellsY, float& cellSize) const
{
    cellsX = 256;
    cellsY = 256;
    cellSize = 100.0f;
    // The hook fills separate variables, so a refused or unusable answer leaves the fallback
    // untouched. Fewer than two cells along an axis is refused because the map's extent is the
    // count less one, and the puzzle's corners would coincide.
    uint32_t x = 0;
    uint32_t y = 0;
    float size = 0.0f;
    if (simGetTerritoryHooks().m_GetMapExtent(x, y, size) && x >= 2 && y >= 2 && size > 0.0f)
    {
        cellsX = x;
        cellsY = y;
        cellSize = size;
    }
}

float simTerritoryModule::GetMapMaxX() const
{
    uint32_t x, y;
    float size;
    GetMapExtent(x, y, size);
    // The extent runs from the first to the last height point: 256 cells of 100 reach 25500.
    return float(x - 1) * size;
}

float simTerritoryModule::GetMapMaxY() const
{
    uint32_t x, y;
    float size;
    GetMapExtent(x, y, size);
    return float(y - 1) * size;
}

// ---- territories and districts ----

simTerritory* simTerritoryModule::AddTerritory()
{
    // The module's list owns the territory; RemoveTerritory and ClearAll delete it.
    auto* territory = new simTerritory;
    m_Territories.push_back(territory);
    return territory;
}

// While this is set GetPlayerTerritory answers null, so purchases and sales are refused, yet the
// territories and their districts stay in the lists.
bool simTerritoryModule::s_TerritoriesSuspended = false;

simTerritory* simTerritoryModule::GetPlayerTerritory() const
{
    if (s_TerritoriesSuspended)
        return nullptr;
    for (simTerritory* territory : m_Territories)
        if (territory->m_Kind == simTerritory::KIND_PLAYER)
            return territory;
    return nullptr;
}

void simTerritoryModule::EnsurePlayerTerritory()
{
    // The list's own player territory, whatever the suspend switch says.
    for (const simTerritory* territory : m_Territories)
        if (territory->m_Kind == simTerritory::KIND_PLAYER)
            return;
    auto* territory = new simTerritory;
    territory->m_Kind = simTerritory::KIND_PLAYER;
    territory->m_Colour = simTerritory::DEFAULT_COLOUR;
    territory->m_Name = "*PLAYER*";
    // The player's territory goes to the front, so it takes index 0 and the others move up by one.
    m_Territories.insert(m_Territories.begin(), territory);
}

// A missing or suspended player territory counts as one without districts.
bool simTerritoryModule::PlayerHasNoCell() const
{
    const simTerritory* player = GetPlayerTerritory();
    return player == nullptr || player->m_Cells.empty();
}

simTerritoryCell* simTerritoryModule::FindCellByName(const char* name) const
{
    const char* wanted = name != nullptr ? name : "";
    for (simTerritoryCell* cell : m_Cells)
    {
        // A null or empty name matches the first district whose identifier is empty; no other
        // district can answer to it.
        if (cell->m_Identifier.IsEmpty() ? wanted[0] == 0 : cell->m_Identifier.IsEqual(wanted))
            return cell;
    }
    return nullptr;
}

void simTerritoryModule::SetCellBlocked(const char* name, bool blocked)
{
    if (simTerritoryCell* cell = FindCellByName(name))
    {
        cell->m_Blocked = blocked ? 1 : 0;
        SetNeedUpdate();
    }
}

simTerritoryCell* simTerritoryModule::FindForeignCellUnderFootprint(const void* unit) const
{
    if (HasFewCells() || simGetTerritoryHooks().m_IsSaveFlagRaised())
        return nullptr;
    qmRect2f bounds;
    qkVector<P2f> footprint;
    if (!simGetTerritoryHooks().m_GetUnitFootprint(unit, bounds, footprint))
        return nullptr;
    return FindForeignCellUnderFootprint(bounds, footprint);
}

simTerritoryCell* simTerritoryModule::FindForeignCellUnderFootprint(const qmRect2f& bounds,
                                                                    const qkVector<P2f>& footprint) const
{
    if (HasFewCells() || simGetTerritoryHooks().m_IsSaveFlagRaised() || footprint.empty())
        return nullptr;
    const simTerritory* player = GetPlayerTerritory();
    for (simTerritoryCell* cell : m_Cells)
    {
        // The null test matters: without a player territory, districts that nobody owns would
        // compare equal to the null player and be skipped, whereas all districts are foreign then.
        if (cell->m_Owner == player && player != nullptr)
            continue;
        const qmRect2f& b = cell->m_Bounds;
        // Rectangles that do not meet rule the district out before the costlier polygon test;
        // those that merely touch go on to it.
        if (b.xmax < bounds.xmin || b.xmin > bounds.xmax || b.ymax < bounds.ymin || b.ymin > bounds.ymax)
            continue;
        if (qmIsPolygonCrossingPolygon(footprint.data(), int32_t(footprint.size()), cell->m_Polygon.data(),
                                       int32_t(cell->m_Polygon.size()), false, true))
            return cell;
    }
    return nullptr;
}

simTerritoryCell* simTerritoryModule::FindForeignCellUnderRoad(const void* road, float width) const
{
    if (HasFewCells() || simGetTerritoryHooks().m_IsSaveFlagRaised())
        return nullptr;
    qkVector<P2f> points;
    if (!simGetTerritoryHooks().m_GetRoadPoints(road, points))
        return nullptr;
    return FindForeignCellUnderRoad(points, width);
}

simTerritoryCell* simTerritoryModule::FindForeignCellUnderRoad(const qkVector<P2f>& points, float width) const
{
    if (HasFewCells() || simGetTerritoryHooks().m_IsSaveFlagRaised() || points.empty())
        return nullptr;
    // A negative width counts as zero, so the margin of the bounds and the quadrilaterals never
    // turn inside out.
    const float half = std::max(width, 0.0f) * 0.5f;
    qmRect2f bounds;
    GetPointListBounds(points, bounds, half);
    // Each piece of the polyline is a quadrilateral of the road's width; a single point is a square.
    qkVector<std::array<P2f, 4>> quads;
    for (size_t i = 0; i < points.size(); ++i)
    {
        const P2f a = points[i];
        const P2f b = i + 1 < points.size() ? points[i + 1] : points[i];
        // The last point starts no piece of its own, except in a list of one point, where it makes
        // the only quadrilateral.
        if (i + 1 == points.size() && points.size() > 1)
            break;
        float dx = b.x - a.x;
        float dy = b.y - a.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        else
        {
            // Without a length there is no direction, so the x axis stands in and the ends are
            // pushed out by half the width. A width of 4 at the point (10, 10) gives the square
            // from (8, 8) to (12, 12). Two equal points in a row are treated the same way.
            dx = 1.0f;
            dy = 0.0f;
        }
        const float nx = -dy * half;
        const float ny = dx * half;
        const float ex = length > 0.0f ? 0.0f : half;
        quads.push_back({P2f(a.x + nx - ex, a.y + ny), P2f(a.x - nx - ex, a.y - ny), P2f(b.x - nx + ex, b.y - ny),
                         P2f(b.x + nx + ex, b.y + ny)});
    }
    const simTerritory* player = GetPlayerTerritory();
    for (simTerritoryCell* cell : m_Cells)
    {
        if (cell->m_Owner == player && player != nullptr)
            continue;
        const qmRect2f& b = cell->m_Bounds;
        if (b.xmax < bounds.xmin || b.xmin > bounds.xmax || b.ymax < bounds.ymin || b.ymin > bounds.ymax)
            continue;
        // The first polygon point is read below, so a district without a polygon has to be passed
        // over here.
        if (cell->m_Polygon.empty())
            continue;
        for (const auto& quad : quads)
        {
            // A district lying wholly inside the road's piece is caught by its first point.
            if (qmIsQuadCrossingQmPolygon(cell->m_Polygon, quad.data(), true) ||
                IsPointInPointList(quad.data(), 4, cell->m_Polygon[0], false))
                return cell;
        }
    }
    return nullptr;
}

// One price serves both directions. A district of the player's brings its cost, or nothing if it
// was taken free; any other asks its cost, except that the first district is free while the player
// has none. Null gives zero.
float simTerritoryModule::GetTradePrice(const simTerritoryCell* cell) const
{
    if (cell == nullptr)
        return 0.0f;
    const simTerritory* territory = GetPlayerTerritory();
    if (territory != nullptr && cell->m_Owner == territory)
        return cell->m_TakenFree != 0 ? 0.0f : cell->m_Cost;
    return PlayerHasNoCell() ? 0.0f : cell->m_Cost;
}

bool simTerritoryModule::BuySelectedCell(const simPlayer* player)
{
    simTerritory* territory = GetPlayerTerritory();
    if (m_SelectedCell == nullptr || territory == nullptr || !territory->IsAdjacentToCell(m_SelectedCell))
        return false;
    // This must be decided before AddCell, while the list still shows whether the player had any
    // district. GetTradePrice later reads the mark, so that a district got for nothing is also
    // resold for nothing.
    m_SelectedCell->m_TakenFree = territory->m_Cells.empty() ? 1 : 0;
    m_SelectedCell->SetOwner(territory);
    territory->AddCell(m_SelectedCell, player);
    SetNeedUpdate();
    RedrawTerrainMapForCell(m_SelectedCell);
    return true;
}

bool simTerritoryModule::SellSelectedCell(const simPlayer* player)
{
    simTerritory* territory = GetPlayerTerritory();
    if (m_SelectedCell == nullptr || territory == nullptr || m_SelectedCell->m_Owner != territory)
        return false;
    // The owner's list is left before the owner field goes, so that the scoring feed hears the acting player.
    territory->RemoveCell(m_SelectedCell, player);
    // SetOwner calls RemoveCell again through the owner field, this time without the player, so
    // RemoveCell has to accept a district that has already left the list.
    m_SelectedCell->SetOwner(nullptr);
    // The mark must not outlive the sale: painting the district or giving all districts to the
    // player does not set it afresh, and a leftover mark would make the resale price zero.
    m_SelectedCell->m_TakenFree = 0;
    SetNeedUpdate();
    RedrawTerrainMapForCell(m_SelectedCell);
    return true;
}

// Blocked districts are left out, and adjacency is not asked for. The ground is redrawn once as a
// whole at the end instead of once per district.
void simTerritoryModule::GiveAllCellsToPlayer(const simPlayer* player)
{
    simTerritory* territory = GetPlayerTerritory();
    if (territory == nullptr)
        return;
    for (simTerritoryCell* cell : m_Cells)
    {
        if (cell->m_Blocked != 0)
            continue;
        cell->SetOwner(territory);
        territory->AddCell(cell, player);
    }
    SetNeedUpdate();
    simGetTerritoryHooks().m_RedrawWholeTerritoryMap();
}

// A price that was loaded or set otherwise is overwritten here with area times the current cost,
// rounded as in ResetCost.
void simTerritoryModule::ResetAllCosts()
{
    for (simTerritoryCell* cell : m_Cells)
        cell->ResetCost(m_CostPerSquareMetre);
}

void simTerritoryModule::RedrawTerrainMapForCell(const simTerritoryCell* cell) const
{
    uint32_t cellsX, cellsY;
    float size;
    GetMapExtent(cellsX, cellsY, size);
    // Bounds read from a situation may lie anywhere: the cells are clamped before they become integers.
    auto toCell = [size](float value, int32_t add, int32_t last) {
        // The upper corner gets one cell more, so that the partly covered last cell is inside the
        // inclusive range. With cells of 100, bounds from 250 to 730 give cells 2 to 8, and
        // nothing goes past the last index of the map.
        const double cellIndex = std::trunc(double(value) / double(size)) + add;
        return int32_t(std::clamp(std::isfinite(cellIndex) ? cellIndex : 0.0, 0.0, double(last)));
    };
    const int32_t x0 = toCell(cell->m_Bounds.xmin, 0, int32_t(cellsX) - 1);
    const int32_t x1 = toCell(cell->m_Bounds.xmax, 1, int32_t(cellsX) - 1);
    const int32_t y0 = toCell(cell->m_Bounds.ymin, 0, int32_t(cellsY) - 1);
    const int32_t y1 = toCell(cell->m_Bounds.ymax, 1, int32_t(cellsY) - 1);
    simGetTerritoryHooks().m_RedrawTerritoryMap(x0, y0, x1, y1);
}

// Only nodes store a height, so only those within the changed rectangle, edges included, are read
// again; the districts' polygons are flat. The display is rebuilt even if no node moved, because
// the ribbon between nodes follows the ground too.
void simTerritoryModule::OnTerrainChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    uint32_t cellsX, cellsY;
    float size;
    GetMapExtent(cellsX, cellsY, size);
    for (simTerritoryNode* node : m_Nodes)
    {
        const P3f& p = node->m_Position;
        if (p.x >= float(x0) * size && p.x <= float(x1) * size && p.y >= float(y0) * size && p.y <= float(y1) * size)
            node->m_Position.z = simGetTerritoryHooks().m_GetTerrainHeight(p.x, p.y);
    }
    SetNeedUpdate();
}

// Only the player's districts can be occupied; the rest are set to zero without a query. The roads
// are asked only if no ground carpet overlaps.
void simTerritoryModule::UpdateOccupied(simTerritoryCell* cell) const
{
    cell->m_Occupied = 0;
    if (!cell->IsPlayerOwned())
        return;
    if (simGetTerritoryHooks().m_IsCarpetOverlapping(cell->m_Bounds, cell->m_Polygon) ||
        simGetTerritoryHooks().m_IsRoadOverlapping(cell->m_Bounds, cell->m_Polygon))
        cell->m_Occupied = 1;
}

void simTerritoryModule::RebuildDisplay()
{
    // The ribbon is emptied in every case, so switching to the district view, or leaving the
    // editor display, does not keep showing the old one.
    if (m_Border != nullptr)
        m_Border->ResetBorder();
    if (simGetTerritoryHooks().m_IsDistrictViewShown())
    {
        for (simTerritoryCell* cell : m_Cells)
            UpdateOccupied(cell);
        if (m_Quads != nullptr)
            m_Quads->RebuildQuads(*this);
    }
    else if (m_Border != nullptr && IsEditorDisplayOn())
    {
        for (const simTerritoryCell* cell : m_Cells)
        {
            // The selected district is left for last, so that its ribbon follows all the others in
            // the strip. A district without segments has no boundary to follow.
            if (cell == m_SelectedCell || cell->m_Segments.empty())
                continue;
            uint32_t colour = 0xC8FFFF00u;
            // Ownership is asked before the blocked mark, so a blocked district that the player
            // owns shows the owner's colour.
            if (cell->IsPlayerOwned())
                colour = 0xC8FFFFFFu;
            else if (cell->m_Blocked != 0)
                colour = 0xC8FF0000u;
            m_Border->BuildBorderRibbon(*this, cell, colour);
        }
        if (m_SelectedCell != nullptr && !m_SelectedCell->m_Segments.empty())
            m_Border->BuildBorderRibbon(*this, m_SelectedCell, 0xC80000FFu);
        m_Border->Upload();
    }
    m_NeedUpdate = false;
}

// The objects point at one another without owning each other, so all four lists are deleted
// together and no links are undone one by one. The waiting lists and both selections are cleared
// because they would point at deleted objects. The two numbering counters keep their values.
void simTerritoryModule::ClearAll()
{
    for (simTerritory* territory : m_Territories)
        delete territory;
    for (simTerritoryCell* cell : m_Cells)
        delete cell;
    for (simTerritorySegment* segment : m_Segments)
        delete segment;
    for (simTerritoryNode* node : m_Nodes)
        delete node;
    m_Territories.clear();
    m_Cells.clear();
    m_Segments.clear();
    m_Nodes.clear();
    m_ToReconnect.clear();
    m_ToRebuild.clear();
    m_CurrentTerritory = nullptr;
    m_SelectedCell = nullptr;
}

// ---- the puzzle ----

simTerritoryCell* simTerritoryModule::NewCell()
{
    // The counter rises with each district and is saved with the block, so the identifier of a
    // deleted district is not handed out again by later edits.
    auto* cell = new simTerritoryCell;
    cell->m_Identifier.Sprintf("CELL_%u", m_CellCounter++);
    m_Cells.push_back(cell);
    return cell;
}

simTerritorySegment* simTerritoryModule::NewSegment(simTerritoryNode* a, simTerritoryNode* b)
{
    // The segment is returned loose: the caller still has to insert it at both nodes and add it to
    // m_Segments. The serial number rises with each segment and settles the order of equal angles
    // in InsertSegment.
    auto* segment = new simTerritorySegment;
    segment->m_NodeA = a;
    segment->m_NodeB = b;
    segment->m_Serial = m_SegmentSerial++;
    return segment;
}

// A point within SAME_PLACE of a node yields that node with its position unchanged, so a new
// border can end slightly beside the point asked for. The newest nodes are tried first.
simTerritoryNode* simTerritoryModule::FindOrCreateNode(const P3f& point, bool snap)
{
    for (size_t i = m_Nodes.size(); i-- > 0;)
        if (SamePlace(m_Nodes[i]->m_Position.x, m_Nodes[i]->m_Position.y, point.x, point.y))
            return m_Nodes[i];
    auto* node = new simTerritoryNode;
    node->m_Position = point;
    if (snap)
        node->m_Position.z = simGetTerritoryHooks().m_GetTerrainHeight(point.x, point.y);
    m_Nodes.push_back(node);
    return node;
}

simTerritoryNode* simTerritoryModule::FindNodeAt(const P2f& point) const
{
    for (simTerritoryNode* node : m_Nodes)
        if (SamePlace(node->m_Position.x, node->m_Position.y, point.x, point.y))
            return node;
    return nullptr;
}

// Keeps the rule all the walks rest on: a node's segments stand in rising order of angle, with
// m_Angles parallel to them. The segment must already have both of its nodes, since the angle is
// taken towards the other one. Inserting it twice changes nothing.
void simTerritoryModule::InsertSegment(simTerritoryNode* node, simTerritorySegment* segment)
{
    if (node->IndexOf(segment) >= 0)
        return;
    const simTerritoryNode* other = segment->GetOther(node);
    const float angle = node->AngleTo(other->m_Position.x, other->m_Position.y);
    struct Entry
    {
        float m_Angle;
        simTerritorySegment* m_Segment;
    };
    qkVector<Entry> entries;
    entries.reserve(node->m_Segments.size() + 1);
    for (size_t i = 0; i < node->m_Segments.size(); ++i)
        entries.push_back({node->m_Angles[i], node->m_Segments[i]});
    entries.push_back({angle, segment});
    // Equal angles keep the order of creation, so that every machine walks the same faces.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.m_Angle != b.m_Angle)
            return a.m_Angle < b.m_Angle;
        return a.m_Segment->m_Serial < b.m_Segment->m_Serial;
    });
    node->m_Segments.clear();
    node->m_Angles.clear();
    for (const Entry& entry : entries)
    {
        node->m_Segments.push_back(entry.m_Segment);
        node->m_Angles.push_back(entry.m_Angle);
    }
}

// The angle leaves together with its segment; if the two lists slipped against each other, the
// next InsertSegment would sort segments by the wrong angles.
void simTerritoryModule::DetachSegment(simTerritoryNode* node, simTerritorySegment* segment)
{
    const int32_t at = node->IndexOf(segment);
    if (at < 0)
        return;
    node->m_Segments.erase(node->m_Segments.begin() + at);
    if (size_t(at) < node->m_Angles.size())
        node->m_Angles.erase(node->m_Angles.begin() + at);
}

// The neighbours form a ring: flag 0 gives the entry before, any other flag the entry after. With
// angles 10, 100 and 200, the entry before 10 is 200. A node with one segment returns that segment
// itself, which makes a walk turn round at a dead end.
simTerritorySegment* simTerritoryModule::NeighbourSegment(const simTerritoryNode* node,
                                                          const simTerritorySegment* segment, int32_t flag) const
{
    const int32_t i = node->IndexOf(segment);
    if (i < 0)
        return nullptr;
    const int32_t n = int32_t(node->m_Segments.size());
    if (flag == 0)
        return node->m_Segments[size_t(i == 0 ? n - 1 : i - 1)];
    return node->m_Segments[size_t(i == n - 1 ? 0 : i + 1)];
}

P2f simTerritoryModule::GetInwardNormal(const simTerritorySegment* segment, const simTerritoryCell* cell)
{
    if (segment == nullptr || segment->m_NodeA == nullptr || segment->m_NodeB == nullptr)
        return P2f(0.0f, 0.0f);
    const float dx = segment->m_NodeB->m_Position.x - segment->m_NodeA->m_Position.x;
    const float dy = segment->m_NodeB->m_Position.y - segment->m_NodeA->m_Position.y;
    // Side 0 lies to the left of the direction from A to B. For A at (0, 0) and B at (10, 0) the
    // district on side 0 gets (0, 1) and any other gets (0, -1). Nodes at one place leave the
    // normal at zero.
    P2f normal = segment->m_Side[0] == cell ? P2f(-dy, dx) : P2f(dy, -dx);
    const float length = std::sqrt(normal.x * normal.x + normal.y * normal.y);
    if (length > 0.0f)
        normal = P2f(normal.x / length, normal.y / length);
    return normal;
}

// Lists the boundary as steps, each with the segments before and after it. Taking the district's
// first segment as the start, it moves as WalkFace does but writes nothing to the puzzle. On
// false, the output may already hold the steps made so far.
bool simTerritoryModule::WalkBoundary(const simTerritoryCell* cell, qkVector<BoundaryStep>& out) const
{
    out.clear();
    if (cell == nullptr || cell->m_Segments.empty())
        return false;
    const simTerritorySegment* first = cell->m_Segments[0];
    if (first->m_NodeA == nullptr || first->m_NodeB == nullptr)
        return false;
    const bool left = first->m_Side[0] == cell;
    const simTerritoryNode* start = left ? first->m_NodeA : first->m_NodeB;
    const simTerritoryNode* current = left ? first->m_NodeB : first->m_NodeA;
    // Going forward, the walk leaves a node by the entry before the one it arrived on; the segment
    // that leads up to the first is therefore the entry after it.
    const simTerritorySegment* previous = NeighbourSegment(start, first, 1);
    const simTerritorySegment* segment = first;
    for (uint32_t step = 0; step < WALK_LIMIT; ++step)
    {
        const simTerritorySegment* next = NeighbourSegment(current, segment, 0);
        if (next == nullptr || previous == nullptr)
            return false;
        BoundaryStep record;
        record.m_Previous = previous;
        record.m_Segment = segment;
        record.m_Next = next;
        record.m_From = segment->GetOther(current);
        record.m_To = current;
        out.push_back(record);
        // Both conditions are needed: a boundary can touch the same node more than once, or run
        // along a segment in both directions, before it is really closed.
        if (current == start && next == first)
            return true;
        previous = segment;
        segment = next;
        current = next->GetOther(current);
        if (current == nullptr)
            return false;
    }
    return false;
}

// The old segment keeps the part from its first node to the point, and a new one takes the rest.
// Splitting A to B at N leaves A to N and adds N to B. A point at either end splits nothing.
void simTerritoryModule::SplitSegment(simTerritorySegment* segment, const P3f& point)
{
    simTerritoryNode* a = segment->m_NodeA;
    simTerritoryNode* b = segment->m_NodeB;
    if (SamePlace(point.x, point.y, a->m_Position.x, a->m_Position.y) ||
        SamePlace(point.x, point.y, b->m_Position.x, b->m_Position.y))
        return;
    simTerritoryNode* n = FindOrCreateNode(point, true);
    if (n == a || n == b)
        return;
    simTerritorySegment* tail = NewSegment(n, b);
    InsertSegment(n, tail);
    InsertSegment(b, tail);
    DetachSegment(b, segment);
    // The end is moved before the segment is inserted at the new node, because InsertSegment looks
    // up the node at the far end to compute the angle.
    segment->m_NodeB = n;
    InsertSegment(n, segment);
    // Only the map's outside is handed on to the new part. District sides stay null, which is what
    // makes ComputeConnectivity walk them.
    for (int side = 0; side < 2; ++side)
        if (segment->m_Side[side] == simTerritorySegment::Outside())
            tail->m_Side[side] = simTerritorySegment::Outside();
    m_Segments.push_back(tail);
    m_ToReconnect.push_back(tail);
}

void simTerritoryModule::AddSegment(const P3f& start, const P3f& end)
{
    if (std::fabs(start.x - end.x) + std::fabs(start.y - end.y) < SAME_PLACE)
        return;
    const float dx = end.x - start.x;
    const float dy = end.y - start.y;
    const float dz = end.z - start.z;
    const float length = std::sqrt(dx * dx + dy * dy + dz * dz);
    // Written as a negation so that a length that is not a number is refused as well; the division
    // below needs a positive, finite length.
    if (!(length > 0.0f) || !std::isfinite(length))
        return;
    const P3f d(dx / length, dy / length, dz / length);
    // Both ends are pushed out by 0.4 along the line, so that a border drawn just up to another
    // one crosses it: (0, 0) to (10, 0) is tested as (-0.4, 0) to (10.4, 0).
    const P3f s(start.x - 0.4f * d.x, start.y - 0.4f * d.y, start.z - 0.4f * d.z);
    const P3f e(end.x + 0.4f * d.x, end.y + 0.4f * d.y, end.z + 0.4f * d.z);

    struct Crossing
    {
        simTerritorySegment* m_Segment;
        P3f m_Point;
        float m_T;
    };
    qkVector<Crossing> crossings;
    const P2f s2(s.x, s.y);
    const P2f e2(e.x, e.y);
    const size_t existing = m_Segments.size();
    // Crossings are only collected here and the splitting follows afterwards, so m_Segments does
    // not grow under the loop and each segment is met once, in its full length.
    for (size_t i = 0; i < existing; ++i)
    {
        simTerritorySegment* segment = m_Segments[i];
        const P2f a = Ground(segment->m_NodeA);
        const P2f b = Ground(segment->m_NodeB);
        // A segment that has an end exactly at an end of the new line already meets it at a node
        // and needs no split.
        if ((a.x == s.x && a.y == s.y) || (a.x == e.x && a.y == e.y) || (b.x == s.x && b.y == s.y) ||
            (b.x == e.x && b.y == e.y))
            continue;
        P2f p;
        if (!qmSegmentIntersection2D(p, s2, e2, a, b))
            continue;
        // The position along the line, 0 at the start and 1 at the end, is measured on x, or on y
        // when the line is vertical and x would divide by zero.
        const float t = s.x != e.x ? (p.x - s.x) / (e.x - s.x) : (p.y - s.y) / (e.y - s.y);
        crossings.push_back({segment, P3f(p.x, p.y, simGetTerritoryHooks().m_GetTerrainHeight(p.x, p.y)), t});
        // The districts on both sides of a crossed border change shape, so both are queued.
        // Duplicates may enter the queue; RebuildCells removes them.
        for (simTerritoryCell* side : segment->m_Side)
            if (simTerritorySegment::IsValidSide(side))
                m_ToRebuild.push_back(side);
    }
    for (const Crossing& crossing : crossings)
        SplitSegment(crossing.m_Segment, crossing.m_Point);
    // A line that crosses nothing can still lie within a district, whose boundary walk then
    // changes, so the districts holding either end are queued instead.
    if (crossings.empty())
    {
        for (simTerritoryCell* cell : m_Cells)
            if (cell->ContainsPoint(s.x, s.y) || cell->ContainsPoint(e.x, e.y))
                m_ToRebuild.push_back(cell);
    }
    // The crossings were found in the order of the segments; the linking below goes from start to
    // end and needs them by position.
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const Crossing& a, const Crossing& b) { return a.m_T < b.m_T; });

    simTerritoryNode* current = FindOrCreateNode(s, true);
    float lastT = 0.0f;
    auto link = [this](simTerritoryNode* from, simTerritoryNode* to) {
        simTerritorySegment* segment = NewSegment(from, to);
        InsertSegment(from, segment);
        InsertSegment(to, segment);
        m_Segments.push_back(segment);
        m_ToReconnect.push_back(segment);
    };
    for (const Crossing& crossing : crossings)
    {
        // A crossing in the first or last 0.3 percent of the line belongs to its end and makes no
        // stop of its own: on a line of 1000 one at 2 is passed over. Equal positions come from
        // borders that meet at one node, which must be linked once only.
        if (crossing.m_T == lastT || !(crossing.m_T > 0.003f && crossing.m_T < 0.997f))
            continue;
        simTerritoryNode* node = FindOrCreateNode(crossing.m_Point, true);
        if (SamePlace(node->m_Position.x, node->m_Position.y, current->m_Position.x, current->m_Position.y))
            continue;
        link(current, node);
        lastT = crossing.m_T;
        current = node;
    }
    simTerritoryNode* last = FindOrCreateNode(e, true);
    // A crossing accepted within the tolerance of the end already is the end: no segment joins it to itself.
    if (last != current)
        link(current, last);
    RebuildCells();
    m_SelectedCell = nullptr;
}

// Refuses a null segment and one on the edge of the map with -1, because the outer ring has to
// stay closed for the walks. Otherwise it returns 0, and the selection is dropped.
int32_t simTerritoryModule::RemoveSegment(simTerritorySegment* segment)
{
    if (segment == nullptr || segment->m_Side[0] == simTerritorySegment::Outside() ||
        segment->m_Side[1] == simTerritorySegment::Outside())
        return -1;
    // Every district around the two end nodes is queued, not just the two beside the segment. This
    // has to come first, while the nodes still list the segment.
    for (simTerritoryNode* node : {segment->m_NodeA, segment->m_NodeB})
        for (simTerritorySegment* other : node->m_Segments)
            for (simTerritoryCell* side : other->m_Side)
                if (simTerritorySegment::IsValidSide(side))
                    m_ToRebuild.push_back(side);
    simTerritoryNode* a = segment->m_NodeA;
    simTerritoryNode* b = segment->m_NodeB;
    DetachSegment(a, segment);
    DetachSegment(b, segment);
    // RebuildCells copies the segment lists of the queued districts, so the segment must be out of
    // them before it is deleted.
    for (simTerritoryCell* side : segment->m_Side)
        if (simTerritorySegment::IsValidSide(side))
            EraseValue(side->m_Segments, segment);
    DeleteSegment(segment);
    // A node that has lost its last segment is removed; one with a segment left stays, possibly as
    // a dead end. If both ends were one node, the second test must not touch it after its
    // deletion.
    if (a->m_Segments.empty())
        DeleteNode(a);
    if (b != a && b->m_Segments.empty())
        DeleteNode(b);
    RebuildCells();
    m_SelectedCell = nullptr;
    return 0;
}

void simTerritoryModule::RebuildCells()
{
    // Without the corner node the faces cannot be walked: the districts stay as they were.
    const simTerritoryNode* corner = FindNodeAt(P2f(0.0f, 0.0f));
    if (corner == nullptr || corner->m_Segments.empty())
    {
        // ComputeConnectivity meets the same missing corner, so this call only reports the
        // problem. The queues are emptied, or they would carry stale pointers into the next edit.
        ComputeConnectivity(m_ToReconnect);
        m_ToReconnect.clear();
        m_ToRebuild.clear();
        return;
    }
    // The distinct districts in the order of their identifiers, so that every machine numbers the new ones alike.
    qkVector<simTerritoryCell*> distinct;
    for (simTerritoryCell* cell : m_ToRebuild)
        if (std::find(distinct.begin(), distinct.end(), cell) == distinct.end())
            distinct.push_back(cell);
    std::stable_sort(distinct.begin(), distinct.end(), [](const simTerritoryCell* a, const simTerritoryCell* b) {
        const long na = CellNumber(a);
        const long nb = CellNumber(b);
        if (na != nb)
            return na < nb;
        return std::strcmp(a->m_Identifier.c_str(), b->m_Identifier.c_str()) < 0;
    });
    // The lists are copied before the districts are deleted. A segment shared by two of them
    // enters twice, which does no harm: on the second visit both its sides are named and nothing
    // is walked.
    for (simTerritoryCell* cell : distinct)
        m_ToReconnect.insert(m_ToReconnect.end(), cell->m_Segments.begin(), cell->m_Segments.end());
    // Every segment that names a district about to go loses that side and is walked again, whether the district
    // lists it or not: a district's list may lack a segment that names it (a block may say so, and a load does not
    // compare the two), and a side left naming a deleted district would point at freed memory.
    const std::unordered_set<const simTerritoryCell*> going(distinct.begin(), distinct.end());
    for (simTerritorySegment* segment : m_Segments)
        for (simTerritoryCell*& side : segment->m_Side)
            if (simTerritorySegment::IsValidSide(side) && going.count(side) != 0)
            {
                side = nullptr;
                if (std::find(m_ToReconnect.begin(), m_ToReconnect.end(), segment) == m_ToReconnect.end())
                    m_ToReconnect.push_back(segment);
            }
    // Deleting takes each district off its owner's list, and the districts made below in its place
    // start without an owner.
    for (simTerritoryCell* cell : distinct)
        DeleteCell(cell);
    m_ToRebuild.clear();
    ComputeConnectivity(m_ToReconnect);
    m_ToReconnect.clear();
    RemoveOrphanCells();
    SetNeedUpdate();
    // The districts changed shape: the ground's territory shading is drawn again.
    simGetTerritoryHooks().m_RedrawWholeTerritoryMap();
}

bool simTerritoryModule::ComputeConnectivity(const qkVector<simTerritorySegment*>& segments)
{
    simTerritoryNode* corner = FindNodeAt(P2f(0.0f, 0.0f));
    if (corner == nullptr || corner->m_Segments.empty())
    {
        qkREPORT(qkERR_FAILED, "ComputeConnectivity() problem");
        return false;
    }
    // The outer face is walked before any other and marked as the map's outside, so the edge
    // segments are not given a district on that side. This rests on side 1 of the corner's first
    // segment facing off the map.
    WalkFace(corner->m_Segments[0], 1, simTerritorySegment::Outside());
    // The walks may delete nothing, but the list is copied: the caller's list may be the module's own.
    const qkVector<simTerritorySegment*> list = segments;
    // A null side means a face not yet walked. One walk names the side of every segment around its
    // face, so the later segments of the same face are passed over and each face gets one
    // district.
    for (simTerritorySegment* q : list)
    {
        if (q->m_Side[0] == nullptr)
        {
            simTerritoryCell* r = q->m_Side[1];
            // The district on side 1 is taken for side 0 as well if its segments are the same as
            // those of the face there. The outside marker in that place always leads to a new
            // district, since IsNewFace accepts only a real one.
            if (r == nullptr || IsNewFace(q, 0))
                r = NewCell();
            WalkFace(q, 0, r);
        }
        // The walk of side 0 may already have named this side, when the face runs along both sides
        // of a dead end.
        if (q->m_Side[1] == nullptr)
            WalkFace(q, 1, NewCell());
    }
    return true;
}

// Goes once round the face on the given side, names the cell on each segment's facing side and,
// unless it is the outside, adds the segment to it. It starts towards B for side 0 and towards A
// for side 1. False means the walk broke off or reached the step limit; what it wrote by then
// stays.
bool simTerritoryModule::WalkFace(simTerritorySegment* segment, int32_t side, simTerritoryCell* cell)
{
    simTerritoryNode* current = side == 0 ? segment->m_NodeB : segment->m_NodeA;
    const simTerritoryNode* departure = side == 0 ? segment->m_NodeA : segment->m_NodeB;
    simTerritorySegment* p = segment;
    for (uint32_t step = 0; step < WALK_LIMIT; ++step)
    {
        // Arriving at B means the segment was travelled from A to B, which has side 0 on the left;
        // arriving at A means side 1.
        if (current == p->m_NodeB)
            p->m_Side[0] = cell;
        else
            p->m_Side[1] = cell;
        if (cell != simTerritorySegment::Outside())
            AddBoundarySegment(cell, p, current);
        simTerritorySegment* next = NeighbourSegment(current, p, 0);
        if (next == nullptr)
            return false;
        // Being back at the departure node is not enough, as a face can pass it several times; the
        // next segment must also be the first one.
        if (current == departure && next == segment)
            return true;
        p = next;
        current = p->GetOther(current);
    }
    return false;
}

// The same walk as WalkFace without its writing, for questions about a face. A segment with the
// face on both sides is listed twice, once for each direction.
bool simTerritoryModule::CollectFace(simTerritorySegment* segment, int32_t side,
                                     qkVector<simTerritorySegment*>& out) const
{
    out.clear();
    const simTerritoryNode* current = side == 0 ? segment->m_NodeB : segment->m_NodeA;
    const simTerritoryNode* departure = side == 0 ? segment->m_NodeA : segment->m_NodeB;
    const simTerritorySegment* p = segment;
    for (uint32_t step = 0; step < WALK_LIMIT; ++step)
    {
        out.push_back(const_cast<simTerritorySegment*>(p));
        const simTerritorySegment* next = NeighbourSegment(current, p, 0);
        if (next == nullptr)
            return false;
        if (current == departure && next == segment)
            return true;
        p = next;
        current = p->GetOther(current);
    }
    return false;
}

// Compares the face on the given side with the district on side 1: equal numbers of segments, and
// each one collected known to the district, mean it is the same face. The result goes through
// m_FaceScratch, so each call overwrites the last.
bool simTerritoryModule::IsNewFace(simTerritorySegment* segment, int32_t side)
{
    // A face that does not close within the step limit counts as new, so that it never reuses a district.
    const bool closed = CollectFace(segment, side, m_FaceScratch);
    const simTerritoryCell* c = segment->m_Side[1];
    if (!closed || !simTerritorySegment::IsValidSide(c))
        return true;
    if (m_FaceScratch.size() != c->m_Segments.size())
        return true;
    if (m_FaceScratch.empty())
        return false;
    for (const simTerritorySegment* collected : m_FaceScratch)
        if (!c->HasSegment(collected))
            return true;
    return false;
}

void simTerritoryModule::AddBoundarySegment(simTerritoryCell* cell, simTerritorySegment* segment,
                                            const simTerritoryNode* node)
{
    // The first call stores both ends of the segment and later calls only the end reached: the
    // segments AB, BC and CA give the polygon A, B, C, A. Calls must therefore follow the boundary
    // in order. Area, bounds and cost are computed again at each step and are final only after the
    // last.
    cell->m_Segments.push_back(segment);
    if (cell->m_Polygon.empty())
        cell->m_Polygon.push_back(Ground(segment->GetOther(node)));
    cell->m_Polygon.push_back(Ground(node));
    cell->UpdateGeometry();
    cell->ResetCost(m_CostPerSquareMetre);
}

// Marks every district, clears the mark on those that some segment names, and deletes the rest.
void simTerritoryModule::RemoveOrphanCells()
{
    for (simTerritoryCell* cell : m_Cells)
        cell->m_Orphan = 1;
    for (simTerritorySegment* segment : m_Segments)
        for (simTerritoryCell* side : segment->m_Side)
            if (simTerritorySegment::IsValidSide(side))
                side->m_Orphan = 0;
    // DeleteCell erases from m_Cells, so the loop runs over a copy.
    const qkVector<simTerritoryCell*> cells = m_Cells;
    for (simTerritoryCell* cell : cells)
        if (cell->m_Orphan != 0)
            DeleteCell(cell);
}

// The segments' sides are not touched here: the caller must make sure that none names the district
// any more. The object is deleted last, after the lists and the selection have let go of it.
void simTerritoryModule::DeleteCell(simTerritoryCell* cell)
{
    EraseValue(m_Cells, cell);
    cell->SetOwner(nullptr);
    // The lists of all territories are searched, not just the owner's, because a loaded list and a
    // district's owner field are read separately and need not agree.
    for (simTerritory* territory : m_Territories)
        territory->RemoveCell(cell);
    if (m_SelectedCell == cell)
        m_SelectedCell = nullptr;
    delete cell;
}

// Takes the segment off the module's own lists only. Its nodes and districts must have let go of
// it before, as RemoveSegment does.
void simTerritoryModule::DeleteSegment(simTerritorySegment* segment)
{
    EraseValue(m_Segments, segment);
    EraseValue(m_ToReconnect, segment);
    delete segment;
}

void simTerritoryModule::DeleteNode(simTerritoryNode* node)
{
    EraseValue(m_Nodes, node);
    delete node;
}

void simTerritoryModule::CreateDefaultPuzzle()
{
    // The districts go through DeleteCell, over a copy of the list, because the territories stay
    // and must not keep pointers to them. Segments and nodes are all dropped together and need no
    // such care.
    for (simTerritoryCell* cell : qkVector<simTerritoryCell*>(m_Cells))
        DeleteCell(cell);
    for (simTerritorySegment* segment : m_Segments)
        delete segment;
    for (simTerritoryNode* node : m_Nodes)
        delete node;
    m_Segments.clear();
    m_Nodes.clear();
    m_ToReconnect.clear();
    m_ToRebuild.clear();

    const float xmax = GetMapMaxX();
    const float ymax = GetMapMaxY();
    // The corners run counter-clockwise, which puts the map's inside on side 0 of each segment.
    // The first must be the origin, where RebuildCells and ComputeConnectivity look for their
    // corner node.
    const P2f corners[4] = {P2f(0.0f, 0.0f), P2f(xmax, 0.0f), P2f(xmax, ymax), P2f(0.0f, ymax)};
    for (const P2f& corner : corners)
    {
        auto* node = new simTerritoryNode;
        node->m_Position = P3f(corner.x, corner.y, simGetTerritoryHooks().m_GetTerrainHeight(corner.x, corner.y));
        m_Nodes.push_back(node);
    }
    for (size_t i = 0; i < 4; ++i)
    {
        // The remainder closes the ring: the fourth segment leads from node 3 back to node 0.
        simTerritorySegment* segment = NewSegment(m_Nodes[i], m_Nodes[(i + 1) % 4]);
        InsertSegment(segment->m_NodeA, segment);
        InsertSegment(segment->m_NodeB, segment);
        m_Segments.push_back(segment);
    }
    simTerritoryCell* cell = NewCell();
    // The sides are known here, so no walk is needed. The segments were made in boundary order, as
    // AddBoundarySegment requires, and the polygon ends up with five points, the first repeated.
    for (simTerritorySegment* segment : m_Segments)
    {
        segment->m_Side[0] = cell;
        segment->m_Side[1] = simTerritorySegment::Outside();
        AddBoundarySegment(cell, segment, segment->m_NodeB);
    }
    SetNeedUpdate();
}

float simTerritoryModule::FindNearestNode(const P3f& point, P3f& position, simTerritoryNode*& node) const
{
    // Distances are compared as squares and include the height. The starting value is a square
    // too, so a node 100000 or more away is not found. With no node found the position is left as
    // it was and 1e10 is returned.
    float best = 1e10f;
    node = nullptr;
    for (simTerritoryNode* candidate : m_Nodes)
    {
        const float dx = candidate->m_Position.x - point.x;
        const float dy = candidate->m_Position.y - point.y;
        const float dz = candidate->m_Position.z - point.z;
        const float d = dx * dx + dy * dy + dz * dz;
        if (d < best)
        {
            best = d;
            node = candidate;
        }
    }
    if (node == nullptr)
        return 1e10f;
    position = node->m_Position;
    return std::sqrt(best);
}

float simTerritoryModule::FindNearestSegmentPoint(const P3f& point, P3f& position, simTerritorySegment*& segment) const
{
    float best = 1e10f;
    segment = nullptr;
    for (simTerritorySegment* candidate : m_Segments)
    {
        const P3f& a = candidate->m_NodeA->m_Position;
        const P3f& b = candidate->m_NodeB->m_Position;
        const float ex = b.x - a.x;
        const float ey = b.y - a.y;
        const float length = ex * ex + ey * ey;
        // The point's projection on the segment, 0 at A and 1 at B, held to that range so that the
        // nearest point stays on it. For A (0, 0), B (10, 0) and the point (14, 3) the value 1.4
        // becomes 1, and the distance is 5.
        float t = length > 0.0f ? ((point.x - a.x) * ex + (point.y - a.y) * ey) / length : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float px = a.x + t * ex - point.x;
        const float py = a.y + t * ey - point.y;
        const float d = px * px + py * py;
        if (d < best)
        {
            best = d;
            segment = candidate;
            // The height is interpolated between the nodes for the position returned; it plays no
            // part in the distance.
            position = P3f(a.x + t * ex, a.y + t * ey, a.z + t * (b.z - a.z));
        }
    }
    return segment != nullptr ? std::sqrt(best) : 1e10f;
}

// ---- the situation block ----

namespace {

// Reads of the block: every count is checked against the bytes left before anything is allocated.
class BlockReader
{
public:
    explicit BlockReader(qkStreamIO& stream) : m_Stream(stream) {}

    bool Bytes(void* out, uint32_t n)
    {
        // The first failure sticks: later calls no longer touch the stream, and the value readers
        // then return zero. Callers can thus read several fields in a row and check once.
        m_Ok = m_Ok && m_Stream.Read(out, 1, n) == n;
        return m_Ok;
    }
    uint32_t U32()
    {
        uint32_t value = 0;
        Bytes(&value, 4);
        return value;
    }
    uint8_t U8()
    {
        uint8_t value = 0;
        Bytes(&value, 1);
        return value;
    }
    float F32()
    {
        float value = 0.0f;
        Bytes(&value, 4);
        // A value that is infinite or not a number fails the whole block, so such positions, areas
        // and costs do not get into the model.
        if (!std::isfinite(value))
            m_Ok = false;
        return value;
    }
    // A count whose items take at least the given bytes each.
    uint32_t Count(uint32_t itemBytes)
    {
        const uint32_t count = U32();
        // The product is taken in 64 bits: 0x40000000 items of 4 bytes would wrap to zero in 32
        // bits and pass the test. On failure the count is zero, so nothing is allocated and the
        // caller's loop does not run.
        if (m_Ok && uint64_t(count) * itemBytes > m_Stream.GetRemaining())
            m_Ok = false;
        return m_Ok ? count : 0;
    }
    void String(qkString& out)
    {
        if (m_Ok && !out.Serialize(m_Stream))
            m_Ok = false;
    }
    void List(qkVector<uint32_t>& out)
    {
        const uint32_t count = Count(4);
        out.resize(count);
        for (uint32_t i = 0; i < count && m_Ok; ++i)
            out[i] = U32();
    }
    // With a null target the points are read and dropped, which keeps the stream in step for
    // fields that are no longer kept.
    void Polygon(qkVector<P2f>* out)
    {
        const uint32_t count = Count(8);
        if (out != nullptr)
            out->resize(count);
        for (uint32_t i = 0; i < count && m_Ok; ++i)
        {
            const float x = F32();
            const float y = F32();
            if (out != nullptr)
                (*out)[i] = P2f(x, y);
        }
    }
    void Skip(uint32_t n)
    {
        // The bytes are passed over by reading them, so an early end of the stream is noticed as
        // in any other read.
        uint8_t scratch[16];
        while (n > 0 && m_Ok)
        {
            const uint32_t part = std::min<uint32_t>(n, sizeof(scratch));
            Bytes(scratch, part);
            n -= part;
        }
    }
    // The stream's own error state counts as well, since the section tags read from the stream
    // directly and not through this reader.
    bool Ok() const { return m_Ok && !m_Stream.HasDataError(); }
    void Fail() { m_Ok = false; }
    qkStreamIO& Stream() { return m_Stream; }

private:
    qkStreamIO& m_Stream;
    bool m_Ok = true;
};

// Writes of the block; the third stream mode takes this path too.
class BlockWriter
{
public:
    explicit BlockWriter(qkStreamIO& stream) : m_Stream(stream) {}

    void Bytes(const void* in, uint32_t n) { m_Ok = m_Ok && m_Stream.Write(in, 1, n) == n; }
    void U32(uint32_t value) { Bytes(&value, 4); }
    void U8(uint8_t value) { Bytes(&value, 1); }
    void F32(float value) { Bytes(&value, 4); }
    void String(const qkString& text)
    {
        // The stored length includes the closing zero, which is written along with the text.
        U32(text.GetLength() + 1);
        Bytes(text.c_str(), text.GetLength() + 1);
    }
    template <class T> void List(const qkVector<T*>& objects, cLinkTable& links)
    {
        U32(uint32_t(objects.size()));
        for (const T* object : objects)
            U32(links.GetIdentifier(object));
    }
    void Polygon(const qkVector<P2f>& points)
    {
        U32(uint32_t(points.size()));
        for (const P2f& p : points)
        {
            F32(p.x);
            F32(p.y);
        }
    }
    bool Ok() const { return m_Ok; }

private:
    qkStreamIO& m_Stream;
    bool m_Ok = true;
};

// Stands in the block for the map's outside, which is a marker and not an object in the link
// table. Zero already means that there is no district.
constexpr uint32_t OUTSIDE_IDENTIFIER = 0xFFFFFFFFu;

} // namespace

bool simTerritoryModule::Serialize(qkStreamIO& stream)
{
    if (stream.GetMode() != qkSTREAM_MODE_READ)
        return WriteBlock(stream);

    m_SituationLoading = true;
    ClearAll();
    // A situation this old carries no territory block. The puzzle stays empty here, and
    // m_bLinkSituation makes the default one.
    if (wdGetLoadedVersion() < 4)
        return true;
    // The order is binding: Relink turns the identifiers that were read into pointers, and
    // IsPuzzleConsistent follows those pointers without testing every one. Each step runs only if
    // the one before succeeded.
    if (ReadBlock(stream) && Relink() && IsPuzzleConsistent())
        return true;
    qkREPORT(qkERR_CORRUPT_DATA, "[simTerritoryModule] damaged save: the territory block cannot be read");
    // Whatever was read up to the failure is already in the module's lists, so it is all deleted
    // here and nothing half linked remains.
    ClearAll();
    m_CellCounter = 0;
    return false;
}

bool simTerritoryModule::WriteBlock(qkStreamIO& stream)
{
    // The same version limit as in reading: a block written below it would not be read back.
    if (wdGetLoadedVersion() < 4)
        return true;
    cLinkTable* links = cLinkTable::Get();
    if (links == nullptr)
        return false;
    BlockWriter out(stream);
    qkSerializeTag tag(stream, 4);
    // From here on the order and size of the fields must match what ReadBlock expects for the
    // versions given to the tags; a change to either side needs the other, and a new version
    // number.
    out.F32(m_CostPerSquareMetre);
    out.U32(m_CellCounter);
    out.U32(uint32_t(m_Territories.size()));
    for (simTerritory* territory : m_Territories)
    {
        qkSerializeTag record(stream, 12);
        out.U32(links->GetIdentifier(territory));
        out.U32(uint32_t(territory->m_Kind));
        out.String(territory->m_Name);
        out.U32(territory->m_Colour);
        out.List(territory->m_Cells, *links);
        // Two empty fields keep their places in the record; ReadBlock reads and drops them.
        out.U32(0);
        out.U32(0);
        record.CheckSectionTag();
        // The mode that is neither reading nor writing comes through here too and leaves the
        // colour at its default, as a load would.
        if (stream.GetMode() != qkSTREAM_MODE_WRITE)
            territory->m_Colour = simTerritory::DEFAULT_COLOUR;
    }
    out.U32(uint32_t(m_Cells.size()));
    for (simTerritoryCell* cell : m_Cells)
    {
        qkSerializeTag record(stream, 9);
        out.U32(cell->m_RequiredLevel);
        out.F32(cell->m_Cost);
        out.String(cell->m_Name);
        out.U8(cell->m_TakenFree);
        // These six zero fields take 21 bytes, which ReadBlock passes over in three steps: 4, then
        // 13, then 4.
        out.U32(0);
        out.U32(0);
        out.U8(0);
        out.U32(0);
        out.U32(0);
        out.U32(0);
        out.U8(cell->m_Blocked);
        out.U32(links->GetIdentifier(cell));
        out.Polygon(cell->m_Polygon);
        out.String(cell->m_Identifier);
        out.U8(0);
        out.U32(links->GetIdentifier(cell->m_Owner));
        out.List(cell->m_Segments, *links);
        out.F32(cell->m_Area);
        out.F32(cell->m_Bounds.xmin);
        out.F32(cell->m_Bounds.ymin);
        out.F32(cell->m_Bounds.xmax);
        out.F32(cell->m_Bounds.ymax);
        record.CheckSectionTag();
    }
    out.U32(uint32_t(m_Segments.size()));
    for (simTerritorySegment* segment : m_Segments)
    {
        qkSerializeTag record(stream, 0);
        out.U32(links->GetIdentifier(segment));
        out.U32(links->GetIdentifier(segment->m_NodeA));
        out.U32(links->GetIdentifier(segment->m_NodeB));
        // The outside marker is tested before the link table is asked, since it must not be looked
        // up as a district.
        for (simTerritoryCell* side : segment->m_Side)
            out.U32(side == simTerritorySegment::Outside() ? OUTSIDE_IDENTIFIER : links->GetIdentifier(side));
        record.CheckSectionTag();
    }
    out.U32(uint32_t(m_Nodes.size()));
    for (simTerritoryNode* node : m_Nodes)
    {
        qkSerializeTag record(stream, 0);
        out.U32(links->GetIdentifier(node));
        out.U32(uint32_t(node->m_Angles.size()));
        for (float angle : node->m_Angles)
            out.F32(angle);
        out.F32(node->m_Position.x);
        out.F32(node->m_Position.y);
        out.F32(node->m_Position.z);
        out.List(node->m_Segments, *links);
        record.CheckSectionTag();
    }
    tag.CheckSectionTag();
    return out.Ok();
}

bool simTerritoryModule::ReadBlock(qkStreamIO& stream)
{
    cLinkTable* links = cLinkTable::Get();
    // The table must be in its loading state, because each record read below registers its object
    // under the saved identifier.
    if (links == nullptr || !links->IsLoading())
        return false;
    BlockReader in(stream);
    qkSerializeTag tag(stream, 4);
    const uint32_t v = tag.GetVersion();
    if (stream.HasDataError() || v > 4)
        return false;
    if (v == 4)
        m_CostPerSquareMetre = in.F32();
    // Only version 3 has this list. It is read through to reach the fields behind it, and nothing
    // of it is kept.
    if (v == 3)
    {
        const uint32_t count = in.Count(6);
        for (uint32_t i = 0; i < count && in.Ok(); ++i)
        {
            qkSerializeTag record(stream, 0);
            if (record.GetVersion() == 0)
            {
                in.Skip(12 + 4 + 4 + 1);
                qkVector<uint32_t> indices;
                in.List(indices);
            }
            record.CheckSectionTag();
        }
    }
    if (v >= 2)
        m_CellCounter = in.U32();

    const uint32_t territories = in.Count(12);
    for (uint32_t i = 0; i < territories && in.Ok(); ++i)
    {
        // The territory enters the module's list before its fields are read, so a record that
        // fails halfway is still deleted by ClearAll. Districts, segments and nodes are handled
        // alike.
        simTerritory* territory = AddTerritory();
        qkSerializeTag record(stream, 12);
        const uint32_t r = record.GetVersion();
        if (r > 12)
            in.Fail();
        // From here the version tests follow the order of the bytes in the record. Fields that are
        // no longer used must still be read or skipped, or every later field would be taken from
        // the wrong place.
        if (r == 11)
        {
            const uint32_t links11 = in.Count(8);
            for (uint32_t k = 0; k < links11 && in.Ok(); ++k)
            {
                qkString text;
                qkVector<uint32_t> list;
                in.String(text);
                in.List(list);
            }
        }
        if (r >= 2 && in.Ok() && !links->SerializePointer(stream, territory, cLinkKind::Territory))
            in.Fail();
        territory->m_Kind = int32_t(in.U32());
        in.String(territory->m_Name);
        if (r < 6)
            in.Polygon(nullptr);
        if (r < 3)
            in.Polygon(nullptr);
        in.U32(); // the stored colour: every load starts from the default
        if (r < 8)
        {
            in.U32();
            qkString text;
            in.String(text);
        }
        if (r < 12)
            in.U8();
        if (r == 1)
            in.Skip(2);
        if (r >= 4 && r <= 11)
            in.Skip(1 + 4 + 4);
        // A flag byte tells whether 12 more bytes follow, so the length of these older records
        // depends on their content.
        if (r < 8 && in.U8() != 0)
            in.Skip(12);
        if (r >= 4)
            in.List(territory->m_LoadCells);
        if (r >= 5)
            in.U32();
        if (r >= 6)
            in.U32();
        if (r >= 5 && r <= 11)
        {
            in.Polygon(nullptr);
            in.Polygon(nullptr);
            in.Skip(2 + 4 + 4);
            qkVector<uint32_t> list;
            in.List(list);
            in.List(list);
        }
        if (r >= 7 && r <= 11)
            in.U8();
        record.CheckSectionTag();
        territory->m_Colour = simTerritory::DEFAULT_COLOUR;
    }
    if (v >= 1)
    {
        // The cells read take their saved identifiers: making them does not advance the saved counter.
        const uint32_t savedCounter = m_CellCounter;
        const uint32_t cells = in.Count(16);
        for (uint32_t i = 0; i < cells && in.Ok(); ++i)
        {
            simTerritoryCell* cell = NewCell();
            m_CellCounter = savedCounter;
            qkSerializeTag record(stream, 9);
            const uint32_t r = record.GetVersion();
            if (r > 9)
                in.Fail();
            // Later versions put their fields at the front of the record, so the tests run from
            // the newest version down to the oldest.
            if (r >= 9)
                cell->m_RequiredLevel = in.U32();
            if (r >= 8)
            {
                cell->m_Cost = in.F32();
                in.String(cell->m_Name);
            }
            if (r >= 7)
                cell->m_TakenFree = in.U8() != 0 ? 1 : 0;
            if (r >= 6)
                in.Skip(4);
            if (r >= 5)
                in.Skip(4 + 1 + 4 + 4);
            if (r >= 4)
                in.Skip(4);
            if (r >= 3)
                cell->m_Blocked = in.U8() != 0 ? 1 : 0;
            if (in.Ok() && !links->SerializePointer(stream, cell, cLinkKind::TerritoryCell))
                in.Fail();
            in.Polygon(&cell->m_Polygon);
            in.String(cell->m_Identifier);
            in.U8();
            cell->m_LoadOwner = in.U32();
            in.List(cell->m_LoadSegments);
            if (r >= 1)
                cell->m_Area = in.F32();
            if (r >= 2)
            {
                cell->m_Bounds.xmin = in.F32();
                cell->m_Bounds.ymin = in.F32();
                cell->m_Bounds.xmax = in.F32();
                cell->m_Bounds.ymax = in.F32();
            }
            record.CheckSectionTag();
            // UpdateGeometry computes both area and bounds from the polygon, so the stored values
            // are set aside and put back if the record had them. Version 1 keeps its stored area
            // but gets computed bounds; version 0 gets both computed.
            const float area = cell->m_Area;
            const qmRect2f bounds = cell->m_Bounds;
            cell->UpdateGeometry();
            if (r >= 1)
                cell->m_Area = area;
            if (r >= 2)
                cell->m_Bounds = bounds;
            // Records before version 8 hold no price. It is worked out last because it depends on
            // the area settled just above.
            if (r < 8)
                cell->ResetCost(m_CostPerSquareMetre);
        }
        // Twenty bytes are the five identifiers of a segment: its own, two nodes and two sides.
        const uint32_t segments = in.Count(20);
        for (uint32_t i = 0; i < segments && in.Ok(); ++i)
        {
            auto* segment = new simTerritorySegment;
            segment->m_Serial = m_SegmentSerial++;
            m_Segments.push_back(segment);
            qkSerializeTag record(stream, 0);
            if (record.GetVersion() > 0)
                in.Fail();
            if (in.Ok() && !links->SerializePointer(stream, segment, cLinkKind::TerritorySegment))
                in.Fail();
            // Only the identifiers are kept for now, because the nodes come later in the block;
            // Relink turns them into pointers.
            segment->m_LoadNodeA = in.U32();
            segment->m_LoadNodeB = in.U32();
            segment->m_LoadSide[0] = in.U32();
            segment->m_LoadSide[1] = in.U32();
            record.CheckSectionTag();
        }
        const uint32_t nodes = in.Count(20);
        for (uint32_t i = 0; i < nodes && in.Ok(); ++i)
        {
            auto* node = new simTerritoryNode;
            m_Nodes.push_back(node);
            qkSerializeTag record(stream, 0);
            if (record.GetVersion() > 0)
                in.Fail();
            if (in.Ok() && !links->SerializePointer(stream, node, cLinkKind::TerritoryNode))
                in.Fail();
            // The angles have a count of their own, apart from the segment list;
            // IsPuzzleConsistent checks later that the two agree.
            const uint32_t angles = in.Count(4);
            node->m_Angles.resize(angles);
            for (uint32_t k = 0; k < angles && in.Ok(); ++k)
                node->m_Angles[k] = in.F32();
            node->m_Position.x = in.F32();
            node->m_Position.y = in.F32();
            node->m_Position.z = in.F32();
            in.List(node->m_LoadSegments);
            record.CheckSectionTag();
        }
    }
    tag.CheckSectionTag();
    return in.Ok();
}

bool simTerritoryModule::Relink()
{
    const cLinkTable* links = cLinkTable::Get();
    if (links == nullptr)
        return false;
    // Every identifier must name an object of the kind the field holds.
    const cLinkKind territories = cLinkKind::Territory;
    const cLinkKind cells = cLinkKind::TerritoryCell;
    const cLinkKind segments = cLinkKind::TerritorySegment;
    const cLinkKind nodes = cLinkKind::TerritoryNode;
    bool ok = true;
    auto find = [&](uint32_t identifier, cLinkKind kind) -> void* {
        // Zero is a valid entry that names nothing, such as the owner of a free district. Any
        // other identifier that is unknown or of another kind makes the load fail.
        if (identifier == 0)
            return nullptr;
        void* object = links->Find(identifier, kind);
        if (object == nullptr)
        {
            // The linking goes on after a failure, so that every field ends up as a valid pointer
            // or null before the result is returned.
            ok = false;
            return nullptr;
        }
        return object;
    };
    // A district's and a node's segment lists: every saved identifier must name a segment (none may be empty).
    auto relinkSegments = [&](qkVector<uint32_t>& saved, qkVector<simTerritorySegment*>& out) {
        out.clear();
        for (uint32_t identifier : saved)
        {
            auto* segment = static_cast<simTerritorySegment*>(find(identifier, segments));
            if (segment == nullptr)
                ok = false;
            else
                out.push_back(segment);
        }
        saved.clear();
    };
    for (simTerritory* territory : m_Territories)
    {
        territory->m_Cells.clear();
        // A zero entry is passed over here without failing the load, and a district listed twice
        // is taken once.
        for (uint32_t identifier : territory->m_LoadCells)
            if (auto* cell = static_cast<simTerritoryCell*>(find(identifier, cells)))
                if (!territory->HasCell(cell))
                    territory->m_Cells.push_back(cell);
        territory->m_LoadCells.clear();
    }
    for (simTerritoryCell* cell : m_Cells)
    {
        cell->m_Owner = static_cast<simTerritory*>(find(cell->m_LoadOwner, territories));
        relinkSegments(cell->m_LoadSegments, cell->m_Segments);
    }
    for (simTerritorySegment* segment : m_Segments)
    {
        segment->m_NodeA = static_cast<simTerritoryNode*>(find(segment->m_LoadNodeA, nodes));
        segment->m_NodeB = static_cast<simTerritoryNode*>(find(segment->m_LoadNodeB, nodes));
        // The outside value is recognised before the lookup, which would report it as an unknown
        // identifier.
        for (int side = 0; side < 2; ++side)
            segment->m_Side[side] = segment->m_LoadSide[side] == OUTSIDE_IDENTIFIER
                                        ? simTerritorySegment::Outside()
                                        : static_cast<simTerritoryCell*>(find(segment->m_LoadSide[side], cells));
    }
    for (simTerritoryNode* node : m_Nodes)
    {
        relinkSegments(node->m_LoadSegments, node->m_Segments);
    }
    return ok;
}

bool simTerritoryModule::IsPuzzleConsistent() const
{
    const std::unordered_set<const simTerritoryCell*> cells(m_Cells.begin(), m_Cells.end());
    for (const simTerritoryNode* node : m_Nodes)
    {
        // The walks and InsertSegment use the two lists by the same index, so their lengths have
        // to agree.
        if (node->m_Angles.size() != node->m_Segments.size())
            return false;
        if (!std::isfinite(node->m_Position.x) || !std::isfinite(node->m_Position.y) ||
            !std::isfinite(node->m_Position.z))
            return false;
        for (const simTerritorySegment* segment : node->m_Segments)
            if (segment->m_NodeA != node && segment->m_NodeB != node)
                return false;
    }
    for (const simTerritorySegment* segment : m_Segments)
    {
        // A segment needs two different nodes: with one at both ends it has no direction and no
        // other end to walk to.
        if (segment->m_NodeA == nullptr || segment->m_NodeB == nullptr || segment->m_NodeA == segment->m_NodeB)
            return false;
        // The check runs in this direction too: the nodes must list the segment back, or a walk
        // arriving there would find no neighbour to go on with.
        if (segment->m_NodeA->IndexOf(segment) < 0 || segment->m_NodeB->IndexOf(segment) < 0)
            return false;
        // A null side is allowed; any other pointer must be the outside marker or a district of
        // this module.
        for (const simTerritoryCell* side : segment->m_Side)
            if (side != simTerritorySegment::Outside() && side != nullptr && cells.count(side) == 0)
                return false;
    }
    for (const simTerritoryCell* cell : m_Cells)
        for (const P2f& point : cell->m_Polygon)
            if (!std::isfinite(point.x) || !std::isfinite(point.y))
                return false;
    // Every face closes in time, on both sides of every segment, so that no later walk can run away.
    qkVector<simTerritorySegment*> face;
    // This check must stay last: CollectFace follows nodes and neighbours without testing them
    // all, and relies on what the loops above have established.
    for (simTerritorySegment* segment : m_Segments)
        for (int32_t side = 0; side < 2; ++side)
            if (!CollectFace(segment, side, face))
                return false;
    return true;
}

bool simTerritoryModule::m_bLinkSituation()
{
    // The block's references were turned into pointers and checked as soon as it was read, while the link
    // table knew them; what is left is to make the model whole.
    if (m_Segments.empty())
        CreateDefaultPuzzle();
    // Runs after a load of any kind, as an old situation or an empty block may bring no player
    // territory; one that was loaded is kept.
    EnsurePlayerTerritory();
    SetNeedUpdate();
    m_SituationLoading = false;
    return true;
}

bool simTerritoryModule::m_bPostLinkSituation()
{
    const uint32_t version = wdGetLoadedVersion();
    simTerritory* player = GetPlayerTerritory();
    // Before version 18 the player's list is completed from the owner field of each district.
    if (version < 18 && player != nullptr)
        for (simTerritoryCell* cell : m_Cells)
            if (cell->m_Owner == player)
                player->AddCell(cell);
    if (version <= 20 && player != nullptr)
        player->m_Name = "*PLAYER*";
    if (version < 22)
    {
        // Older situations get a new counter above the highest number in use: with CELL_7 as the
        // highest it becomes 9. The clamp keeps the sum within range for extreme numbers.
        long largest = 0;
        for (const simTerritoryCell* cell : m_Cells)
            largest = std::max(largest, CellNumber(cell));
        m_CellCounter = uint32_t(std::clamp<long>(largest, 0, 0x7FFFFFF0) + 2);
        // Of two districts with the same identifier the earlier one is renamed and the later keeps
        // its name. With two called CELL_3 and the counter at 9, the first becomes CELL_9. Without
        // this, FindCellByName would reach only the first.
        for (size_t i = 0; i < m_Cells.size(); ++i)
            for (size_t j = i + 1; j < m_Cells.size(); ++j)
                if (m_Cells[i]->m_Identifier.IsEqual(m_Cells[j]->m_Identifier.c_str()))
                    m_Cells[i]->m_Identifier.Sprintf("CELL_%u", m_CellCounter++);
    }
    // The ground's colouring is drawn last, once owners and districts are final.
    simGetTerritoryHooks().m_RedrawWholeTerritoryMap();
    return true;
}
