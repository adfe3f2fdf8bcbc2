// proSimulationHooks: the program's one table of calls from the prototypes into the simulation.
#include "proSimulationHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proSimulationHooks& s_ListedSimulationHooks = proGetSimulationHooks();

} // namespace

proSimulationHooks& proGetSimulationHooks()
{
    static proSimulationHooks s_Hooks;
    return s_Hooks;
}
