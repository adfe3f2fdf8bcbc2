// simLayerSmoother: the two whole-map operations that end a layer's computation: an offset and a 3 x 3 smoothing.
#include "simLayerSmoother.h"

#include "simMapManagerModule.h"
#include "simRawSimulationMap.h"

#include <algorithm>
#include <cstring>

namespace {

// Ends a layer's computation on raw 16-bit cells, either by shifting the whole map by one amount
// or by blurring it. The layer versions look the map up by identifier and pass it to the map
// versions, which do the work. Smoothing goes through the scratch grid that the object keeps
// between calls.
simRawSimulationMap* MapOf(int32_t layer)
{
    simMapManagerModule* maps = simMapManagerModule::Get();
    return maps != nullptr ? maps->FindMapById(layer) : nullptr;
}

} // namespace

int64_t simLayerSmoother::AddToMap(simRawSimulationMap& map, float value)
{
    const int64_t amount = map.ScaleDelta(value);
    if (amount == 0)
        return 0;
    // A shift of twice CELL_MAX already carries a cell from one limit to the other, so a larger
    // amount changes nothing more and the sum cannot overflow. The caller still gets the unlimited
    // amount.
    const int64_t add =
        std::clamp<int64_t>(amount, -2 * simRawSimulationMap::CELL_MAX, 2 * simRawSimulationMap::CELL_MAX);
    for (int16_t& cell : map.GetCells())
        cell = int16_t(
            std::clamp<int64_t>(int64_t(cell) + add, -simRawSimulationMap::CELL_MAX, simRawSimulationMap::CELL_MAX));
    return amount;
}

int64_t simLayerSmoother::AddToLayer(int32_t layer, float value)
{
    simRawSimulationMap* map = MapOf(layer);
    return map != nullptr ? AddToMap(*map, value) : 0;
}

void simLayerSmoother::SmoothLayer(int32_t layer, float)
{
    if (simRawSimulationMap* map = MapOf(layer))
        SmoothMap(*map);
}

void simLayerSmoother::SmoothMap(simRawSimulationMap& map)
{
    const uint32_t w = map.GetWidth();
    const uint32_t h = map.GetHeight();
    if (w == 0 || h == 0 || !m_Scratch.Resize(w, h))
        return;
    const int16_t* c = map.GetCells().data();
    int16_t* s = m_Scratch.GetData();
    // The loops below skip the outer rows and columns, so this is what makes them 0.
    std::memset(s, 0, size_t(w) * h * sizeof(int16_t));
    for (uint32_t y = 1; y + 1 < h; ++y)
    {
        const int16_t* up = c + size_t(y - 1) * w;
        const int16_t* mid = c + size_t(y) * w;
        const int16_t* down = c + size_t(y + 1) * w;
        int16_t* out = s + size_t(y) * w;
        for (uint32_t x = 1; x + 1 < w; ++x)
        {
            const int32_t edges = int32_t(mid[x - 1]) + mid[x + 1] + up[x] + down[x];
            const int32_t corners = int32_t(up[x - 1]) + up[x + 1] + down[x - 1] + down[x + 1];
            // The weights add up to 4 + 4 x 3 + 4 x 2 = 24, so a flat area of 240 stays 240.
            out[x] = int16_t((3 * edges + 2 * corners + 4 * int32_t(mid[x])) / 24);
        }
    }
    std::memcpy(map.GetCells().data(), s, size_t(w) * h * sizeof(int16_t));
}
