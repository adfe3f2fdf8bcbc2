// simTrafficPedestrian: one pedestrian walking along a pavement.
#pragma once

#include "simTrafficObjectId.h"

#include <cstdint>

// A walking pedestrian in its pavement's coordinates: u along the pavement, v across it from the road side.
// A positive speed walks toward growing u. Once it has stood still it never stops again; a pedestrian put back
// on a pavement by a carpet walk never joins a carpet again.
struct simTrafficPedestrian
{
    float m_U = 0.0f;
    float m_V = 0.0f;
    TrafficObjectId m_Id = TRAFFIC_NONE;
    float m_Speed = 0.0f;
    uint8_t m_HasStopped = 0;
    uint8_t m_MayJoinCarpet = 1;
    // The category its segment counted it in (its leaving lowers that count); -1: not counted.
    int32_t m_Counted = -1;
};
