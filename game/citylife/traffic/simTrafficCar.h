// simTrafficCar: one car on a lane of a road segment's traffic.
#pragma once

#include "simTrafficObjectId.h"

#include <cstdint>

// A car: its identifier, its signed distance from the lane's entry point (positive on the lanes that run from
// the start point, negative on those that run back) and its way out of the lane: an index into the lane's
// connections, −1 none and never chosen, −2 not chosen yet.
struct simTrafficCar
{
    static constexpr int32_t NEXT_NONE = -1;
    static constexpr int32_t NEXT_UNCHOSEN = -2;

    TrafficObjectId m_Id = TRAFFIC_NONE;
    float m_Position = 0.0f;
    int32_t m_Next = NEXT_NONE;
};
