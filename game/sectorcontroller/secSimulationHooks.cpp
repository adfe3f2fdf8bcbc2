// secSimulationHooks: the program's one table of calls from the sectors into the simulation.
#include "secSimulationHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] secSimulationHooks& s_ListedSimulationHooks = secGetSimulationHooks();

} // namespace

secSimulationHooks& secGetSimulationHooks()
{
    static secSimulationHooks s_Hooks;
    return s_Hooks;
}
