// proEnvironmentHooks: the program's one table of calls from the prototypes into the weather.
#include "proEnvironmentHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proEnvironmentHooks& s_ListedEnvironmentHooks = proGetEnvironmentHooks();

} // namespace

proEnvironmentHooks& proGetEnvironmentHooks()
{
    static proEnvironmentHooks s_Hooks;
    return s_Hooks;
}
