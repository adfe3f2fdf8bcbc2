// simTrafficPavementActor: a pedestrian standing still on its pavement.
#pragma once

#include "simTrafficGfxBank.h"
#include "simTrafficObjectId.h"

#include <cstdint>

// A stopped pedestrian keeps its place and speed to walk on with. The graphics bank plays its idle motions
// through the animation fields and lowers their remaining time (milliseconds) at each drawn frame; it walks on
// once that time is negative, or at once near a repelling street scene.
struct simTrafficPavementActor
{
    float m_U = 0.0f;
    float m_V = 0.0f;
    TrafficObjectId m_Id = TRAFFIC_NONE;
    float m_Speed = 0.0f;
    simTrafficActorAnim m_Anim;
    // The rotation about the vertical it stands at.
    float m_Angle = 0.0f;
    int32_t m_Counted = -1;
};
