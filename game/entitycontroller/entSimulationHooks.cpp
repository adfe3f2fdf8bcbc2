// entSimulationHooks: what the entities ask of the city simulation, which fills this table when it starts.
#include "entSimulationHooks.h"

entSimulationHooks& entGetSimulationHooks()
{
    static entSimulationHooks s_Hooks;
    return s_Hooks;
}
