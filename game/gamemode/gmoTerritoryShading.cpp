// gmoTerritoryShading: the territory module's cells as the terrain's territory shading reads them, and the hooks.
#include "gmoTerritoryShading.h"

#include "simTerritory.h"
#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"
#include "simTerritoryModule.h"
#include "simTerritoryNode.h"
#include "simTerritorySegment.h"
#include "tcTerrainController.h"
#include "tcTerrainShaderHooks.h"
#include "tcTerrainShaderModule.h"
#include "tcTerritoryMap.h"

namespace {

// Asked for anew at each redraw instead of being kept, so that the hooks follow the terrain
// controller as it comes and goes.
tcTerrainShaderModule* Shader()
{
    tcTerrainController* terrain = tcTerrainController::Get();
    return terrain != nullptr ? terrain->GetShaderModule() : nullptr;
}

// Installed by Connect as the territory module's redraw entry. Without a terrain or its shader
// module the request is dropped.
void Redraw(int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    if (tcTerrainShaderModule* shader = Shader())
        shader->RebuildTerritoryInRect(x0, y0, x1, y1);
}

void RedrawAll()
{
    if (tcTerrainShaderModule* shader = Shader())
        shader->RebuildTerritory();
}

} // namespace

bool gmoTerritoryShading::IsHidden()
{
    // The overlay's full-screen flag and the camera commands' flag join this when their modules arrive.
    return simTerritoryModule::AreTerritoriesSuspended();
}

bool gmoTerritoryShading::Collect(tcTerritoryMap& map)
{
    const simTerritoryModule* territory = simTerritoryModule::Get();
    // This return comes before the map is cleared, so on false the caller's map keeps its former
    // cells.
    if (territory == nullptr)
        return false;
    // The player's territory may be null: every cell is then still collected, but none is marked
    // as the player's and no border is listed.
    const simTerritory* player = territory->GetPlayerTerritory();
    map.m_Cells.clear();
    map.m_Cells.reserve(territory->GetCells().size());
    for (const simTerritoryCell* cell : territory->GetCells())
    {
        tcTerritoryCellView view;
        view.m_Outline.assign(cell->m_Polygon.begin(), cell->m_Polygon.end());
        view.m_Bounds = cell->m_Bounds;
        view.m_Player = player != nullptr && cell->m_Owner == player;
        for (const simTerritorySegment* segment : cell->m_Segments)
        {
            // A segment lies between two sides, and the neighbour is whichever side is not this
            // cell.
            const simTerritoryCell* other = segment->m_Side[0] == cell ? segment->m_Side[1] : segment->m_Side[0];
            // IsValidSide has to come first, since the neighbour's owner is read right after it.
            // Only the neighbour's owner is compared, so a player cell also lists its segments
            // toward other player cells.
            if (!simTerritorySegment::IsValidSide(other) || player == nullptr || other->m_Owner != player ||
                segment->m_NodeA == nullptr || segment->m_NodeB == nullptr)
                continue;
            const P3f& a = segment->m_NodeA->m_Position;
            const P3f& b = segment->m_NodeB->m_Position;
            // The shading works in the plane, so only x and y of the node positions are kept.
            view.m_PlayerBorders.push_back({P2f(a.x, a.y), P2f(b.x, b.y)});
        }
        map.m_Cells.push_back(std::move(view));
    }
    return true;
}

void gmoTerritoryShading::Connect()
{
    tcGetTerrainShaderHooks().m_GetTerritory = Collect;
    tcGetTerrainShaderHooks().m_IsTerritoryHidden = IsHidden;
    simGetTerritoryHooks().m_RedrawTerritoryMap = Redraw;
    simGetTerritoryHooks().m_RedrawWholeTerritoryMap = RedrawAll;
}

// Clears the same four entries that Connect fills; an entry added to one must be added to the
// other.
void gmoTerritoryShading::Disconnect()
{
    tcGetTerrainShaderHooks().m_GetTerritory = nullptr;
    tcGetTerrainShaderHooks().m_IsTerritoryHidden = nullptr;
    simGetTerritoryHooks().m_RedrawTerritoryMap = nullptr;
    simGetTerritoryHooks().m_RedrawWholeTerritoryMap = nullptr;
}
