// simTrafficCrossingCar: a car on its way across a road point, from one lane to the next.
#pragma once

#include "P3f.h"
#include "simTrafficObjectId.h"

class simTrafficGfxBank;
struct simTrafficConnection;

// Its progress t (0 .. 1) along the connection's curve, the connection, its last position, its identifier and
// the speed it entered with.
struct simTrafficCrossingCar
{
    float m_T = 0.0f;
    const simTrafficConnection* m_Connection = nullptr;
    P3f m_LastPosition;
    TrafficObjectId m_Id = TRAFFIC_NONE;
    float m_EntrySpeed = 0.0f;

    // Moves and places the car; false when it has arrived (it has then entered its target lane).
    bool Advance(simTrafficGfxBank& bank, float dt);
};
