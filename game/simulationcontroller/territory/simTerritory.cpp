// simTerritory: a territory, the set of districts that one owner holds.
#include "simTerritory.h"

#include "simTerritoryCell.h"
#include "simTerritoryHooks.h"

#include <algorithm>

// Keeps the districts free of duplicates and in the order they were added. A call that changes
// nothing returns early, so the scoring feed hears only of real changes, and only for the player's
// kind. Adding and removing leave the district's m_Owner alone, so the caller has to keep it in
// step.
void simTerritory::AddCell(simTerritoryCell* cell, const simPlayer* player)
{
    if (cell == nullptr || HasCell(cell))
        return;
    m_Cells.push_back(cell);
    ReportCount(player);
}

void simTerritory::RemoveCell(simTerritoryCell* cell, const simPlayer* player)
{
    auto at = std::find(m_Cells.begin(), m_Cells.end(), cell);
    if (at == m_Cells.end())
        return;
    m_Cells.erase(at);
    ReportCount(player);
}

bool simTerritory::HasCell(const simTerritoryCell* cell) const
{
    return std::find(m_Cells.begin(), m_Cells.end(), cell) != m_Cells.end();
}

// An empty territory borders everything, which lets its first district lie anywhere.
bool simTerritory::IsAdjacentToCell(const simTerritoryCell* cell) const
{
    if (m_Cells.empty())
        return true;
    for (const simTerritoryCell* own : m_Cells)
        if (own->IsAdjacentTo(cell))
            return true;
    return false;
}

void simTerritory::ReleaseCells()
{
    for (simTerritoryCell* cell : m_Cells)
        cell->m_Owner = nullptr;
}

void simTerritory::ReportCount(const simPlayer* player) const
{
    if (m_Kind == KIND_PLAYER)
        simGetTerritoryHooks().m_SetBoughtSurface(player, int32_t(m_Cells.size()));
}
