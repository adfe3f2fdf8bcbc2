// TerrainBorderModule: the skirt of ground around the map's edge.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The border beyond the map's four edges; its skirt and drawing come with the terrain's drawing. It already
// takes the calls the controller makes: its start, its link and the ground changes that touch an edge.
class TerrainBorderModule : public wdModuleBase
{
public:
    explicit TerrainBorderModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    const char* GetName() override { return "TerrainBorderModule"; }

    void PostIgnite() {}
    // The skirt is rebuilt when the rectangle touches an edge of the map of the size given.
    void OnHeightsChanged(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint32_t cellsX, uint32_t cellsY)
    {
        if (x0 <= 0 || y0 <= 0 || x1 >= int32_t(cellsX) - 1 || y1 >= int32_t(cellsY) - 1)
            ++m_Rebuilds;
    }
    uint32_t GetRebuildCount() const { return m_Rebuilds; }

private:
    uint32_t m_Rebuilds = 0;
};
