// simLayerSmoother: the two whole-map operations that end a layer's computation: an offset and a 3 x 3 smoothing.
#pragma once

#include "qmArray2.h"

#include <cstdint>

class simRawSimulationMap;

// Adds one value to every cell of a layer's map and smooths the map with a 3 x 3 kernel, through a scratch grid
// of its own. The layer is the map manager's map of that identifier; a layer without a map is left alone.
class simLayerSmoother
{
public:
    simLayerSmoother() = default;
    simLayerSmoother(const simLayerSmoother&) = delete;
    simLayerSmoother& operator=(const simLayerSmoother&) = delete;

    // Converts the value into raw units of the layer's map (its ScaleDelta) and adds it to every cell, each
    // saturating at +-16383 rather than wrapping into the other sign; the converted amount (0 without a map).
    int64_t AddToLayer(int32_t layer, float value);
    // Every inner cell becomes (4 x itself + 3 x each edge neighbour + 2 x each diagonal one) / 24 of the
    // unsmoothed cells, truncated toward zero; the outer rows and columns become 0. The weight has no effect.
    void SmoothLayer(int32_t layer, float weight);

    // The same on a map given directly.
    static int64_t AddToMap(simRawSimulationMap& map, float value);
    void SmoothMap(simRawSimulationMap& map);

private:
    qmArray2<int16_t> m_Scratch;
};
