// secSimulationHooks: the calls the sectors make into the simulation (its street scenes).
#pragma once

#include "qkHook.h"

// The entity controller, which stands on the sectors and the simulation, fills this table at its start and
// empties it when it stops.
struct secSimulationHooks
{
    static constexpr const char* TABLE = "secSimulationHooks";

    // The set of visible sectors changed with the last main pass: the street scenes look at the buildings in
    // view again.
    qkHook<void()> m_OnVisibleSectorsChanged{TABLE, "OnVisibleSectorsChanged"};
};

// The program's one table.
secSimulationHooks& secGetSimulationHooks();
