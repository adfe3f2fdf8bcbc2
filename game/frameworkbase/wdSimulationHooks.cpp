// wdSimulationHooks: the program's one table of calls into the simulation.
#include "wdSimulationHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdSimulationHooks& s_ListedSimulationHooks = wdGetSimulationHooks();

} // namespace

wdSimulationHooks& wdGetSimulationHooks()
{
    static wdSimulationHooks s_Hooks;
    return s_Hooks;
}
