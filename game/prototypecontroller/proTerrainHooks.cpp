// proTerrainHooks: the program's one table of calls from the prototypes into the terrain brushes.
#include "proTerrainHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proTerrainHooks& s_ListedTerrainHooks = proGetTerrainHooks();

} // namespace

proTerrainHooks& proGetTerrainHooks()
{
    static proTerrainHooks s_Hooks;
    return s_Hooks;
}
