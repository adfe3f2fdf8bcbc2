// simLayerUpdate: the layer computation: the service, culture, population, worker, height and slope layers.
#pragma once

#include "qkVector.h"

#include <cstdint>

class entBase;
class simCityLandscapeParam;
class simTransmitter;

// The value and the radius that a building emits into a layer.
struct simEmission
{
    float m_Value = 0.0f;
    float m_Radius = 0.0f;
};

// A radius of this many world units or more covers the whole town.
constexpr float simWHOLE_TOWN_RADIUS = 400000.0f;
// The sea effect's kernel holds at most this many weights.
constexpr int32_t simSEA_KERNEL_MAX = 128;

// Recomputes a service layer (0 to 6, 15, 16) from its emitters, over its terrain base for layers 0, 4 and 5
// (rebuilt when forced or when its topography values changed), then the whole-town total and one smoothing.
void ComputeLayer(int32_t layer, bool force);
// The culture layer 7 to 12 from the culture transmitters of its emitters.
void ComputeLayer_Culture(int32_t layer);
// Layer 13: the sum of the six culture layers, capped.
void ComputeLayer_Population();
// Layer 14: every building with workers, 0.1 a worker over its culture transmitter's radius.
void ComputeLayer_Worker();
// Layers 21 and 22 from the terrain's heights (the editor's commands).
void ComputeHeightsLayer();
void ComputeSlopesLayer();

// The effective emission of a building for a kind: (workers x ImpactByWorker + Impact) x (f / SIM/CoefLayer)
// over r x (workers x ImpactRangeMinByWorker + ImpactRangeMin), f and r the factors of the building's first event
// on that layer (1 and 1 without one, or when the event is not asked for).
simEmission simGetEffectiveEmission(const entBase* building, const simTransmitter& transmitter, uint32_t kind,
                                    bool withEvent = true);
// The emission of the building's highest kind of non-zero Impact; 0 and 0 without one.
simEmission GetBuildingEmission(const entBase* building);

// The terrain base of a layer over a grid of width x height cells of that size: the base value, the sea effect
// near water at or below the level and the hill bonus, by the topography values. A kernel above 128 weights is
// reported and gives no sea effect. The ground height comes from the function given.
using simHeightFunction = float (*)(float x, float y);
void CalcSeaEffectOnEnvironment(qkVector<float>& out, uint32_t width, uint32_t height, float cellSize, float waterLevel,
                                const simCityLandscapeParam& topography, simHeightFunction ground);
void AddHillBonus(qkVector<float>& out, uint32_t width, uint32_t height, float cellSize, float waterLevel,
                  const simCityLandscapeParam& topography, simHeightFunction ground);
