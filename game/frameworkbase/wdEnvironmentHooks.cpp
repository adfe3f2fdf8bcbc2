// wdEnvironmentHooks: the program's one table of calls into the environment controller.
#include "wdEnvironmentHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdEnvironmentHooks& s_ListedEnvironmentHooks = wdGetEnvironmentHooks();

} // namespace

wdEnvironmentHooks& wdGetEnvironmentHooks()
{
    static wdEnvironmentHooks s_Hooks;
    return s_Hooks;
}
