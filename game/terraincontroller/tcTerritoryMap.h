// tcTerritoryMap: the territory cells as the terrain's territory shading reads them.
#pragma once

#include "P2f.h"
#include "qmGeometry2D.h"

#include <vector>

// One territory cell: its closed outline (the last point repeats the first), its bounds, whether it is the
// player's, and the border segments it shares with a player cell (the others play no part in the shading).
struct tcTerritoryCellView
{
    struct Border
    {
        P2f m_A;
        P2f m_B;
    };
    std::vector<P2f> m_Outline;
    qmRect2f m_Bounds;
    bool m_Player = false;
    std::vector<Border> m_PlayerBorders;
};

// Every cell of the territory module, in its order (the first cell that contains a point wins).
struct tcTerritoryMap
{
    std::vector<tcTerritoryCellView> m_Cells;
};
