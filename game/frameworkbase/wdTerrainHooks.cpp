// wdTerrainHooks: the program's one table of calls into the terrain controller.
#include "wdTerrainHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdTerrainHooks& s_ListedTerrainHooks = wdGetTerrainHooks();

} // namespace

wdTerrainHooks& wdGetTerrainHooks()
{
    static wdTerrainHooks s_Hooks;
    return s_Hooks;
}
