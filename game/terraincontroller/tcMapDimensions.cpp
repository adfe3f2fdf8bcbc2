// tcMapDimensions: the patch grid of a map's size and the check of a record read from a save.
#include "tcMapDimensions.h"

#include <cmath>

void tcMapDimensions::ComputePatches()
{
    // A patch size of 0 would divide by zero; IsValid refuses it, and here it yields no patch.
    m_PatchesX = m_PatchSize != 0 ? m_CellsX / m_PatchSize : 0;
    m_PatchesY = m_PatchSize != 0 ? m_CellsY / m_PatchSize : 0;
    m_PatchCount = m_PatchesX * m_PatchesY;
}

bool tcMapDimensions::IsValid() const
{
    return m_CellsX >= MIN_CELLS && m_CellsX <= MAX_CELLS && m_CellsY >= MIN_CELLS && m_CellsY <= MAX_CELLS &&
           std::isfinite(m_CellSize) && m_CellSize >= MIN_CELL_SIZE && m_CellSize <= MAX_CELL_SIZE &&
           std::isfinite(m_HeightScale) && m_HeightScale > 0.0f && m_HeightScale <= MAX_HEIGHT_SCALE &&
           m_PatchSize >= MIN_PATCH_SIZE && m_PatchSize <= MAX_PATCH_SIZE;
}
