// proSectorHooks: the program's one table of calls from the prototypes into the sectors.
#include "proSectorHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proSectorHooks& s_ListedSectorHooks = proGetSectorHooks();

} // namespace

proSectorHooks& proGetSectorHooks()
{
    static proSectorHooks s_Hooks;
    return s_Hooks;
}
