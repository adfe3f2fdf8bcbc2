// simTrafficLane: one lane of a road segment's traffic: its cars, its ways out and its light.
#pragma once

#include "qkVector.h"
#include "simTrafficCar.h"
#include "simTrafficConnection.h"

#include <cstdint>

class qkRandom;
class simTrafficRoad;

// The cars of a lane, front car first, the connections at its exit point, its light (0 green, 1 amber, 2 red,
// red at creation) and the cars it held back in its last tick.
class simTrafficLane
{
public:
    static constexpr int32_t GREEN = 0;
    static constexpr int32_t AMBER = 1;
    static constexpr int32_t RED = 2;

    // A random way whose target road is used by the category (a culture); −1 when there is none, so service
    // cars never get a way.
    int32_t ChooseConnection(qkRandom& random, int32_t category) const;
    // The way along the followed citizen's path from this lane's road; −1 when there is none.
    int32_t ChooseConnectionOnPath(const simTrafficRoad* road) const;
    // The connection of a chosen index, or null when the index is not one of the list (after a rebuild).
    const simTrafficConnection* GetConnection(int32_t index) const
    {
        return index >= 0 && size_t(index) < m_Connections.size() ? &m_Connections[size_t(index)] : nullptr;
    }

    qkVector<simTrafficCar> m_Cars;
    qkVector<simTrafficConnection> m_Connections;
    int32_t m_Light = RED;
    int32_t m_Queued = 0;
};
