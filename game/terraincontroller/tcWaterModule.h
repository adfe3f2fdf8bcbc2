// tcWaterModule: the terrain's water: so far its level, which the ground queries and the steepness read.
#pragma once

#include "wdModuleBase.h"

#include <cstdint>

// The water plane of the map. It keeps the raw water level (in raw height steps, compared with raw samples);
// the surface, its drawing, reflection and foam come with the water's own work.
class tcWaterModule : public wdModuleBase
{
public:
    static constexpr uint16_t DEFAULT_WATER_LEVEL = 3750;

    explicit tcWaterModule(wdControllerBase* controller) : wdModuleBase(controller) {}
    const char* GetName() override { return "tcWaterModule"; }

    uint16_t GetWaterLevel() const { return m_WaterLevel; }
    void SetWaterLevel(uint16_t level) { m_WaterLevel = level; }
    // The ground of the sample rectangle changed.
    void OnHeightsChanged(int32_t, int32_t, int32_t, int32_t) {}

private:
    uint16_t m_WaterLevel = DEFAULT_WATER_LEVEL;
};
