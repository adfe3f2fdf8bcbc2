// secEnvironmentHooks: the program's one table of calls from the sectors into the environment and the game shaders.
#include "secEnvironmentHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] secEnvironmentHooks& s_ListedEnvironmentHooks = secGetEnvironmentHooks();

} // namespace

secEnvironmentHooks& secGetEnvironmentHooks()
{
    static secEnvironmentHooks s_Hooks;
    return s_Hooks;
}
