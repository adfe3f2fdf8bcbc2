// wdMinimapHooks: the program's one table of the minimap's calls into the terrain.
#include "wdMinimapHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdMinimapHooks& s_ListedMinimapHooks = wdGetMinimapHooks();

} // namespace

wdMinimapHooks& wdGetMinimapHooks()
{
    static wdMinimapHooks s_Hooks;
    return s_Hooks;
}
