// srdRoadHooks: what the roads ask of subsystems that are not linked to them.
#pragma once

#include "qkHook.h"

#include <cstdint>

// Filled by the subsystem named beside each entry at its start and emptied when it stops.
struct srdRoadHooks
{
    static constexpr const char* TABLE = "srdRoadHooks";

    // The traffic simulation: the speed (world units per second) of a road of a type under a traffic load;
    // while it is empty a segment's travel time is 0.
    qkHook<float(int32_t type, float load)> m_GetRoadSpeed{TABLE, "GetRoadSpeed", 0.0f};
};

// The program's one table.
srdRoadHooks& srdGetRoadHooks();
