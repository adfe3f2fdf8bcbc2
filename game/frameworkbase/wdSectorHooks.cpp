// wdSectorHooks: the program's one table of calls into the sector controller.
#include "wdSectorHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdSectorHooks& s_ListedSectorHooks = wdGetSectorHooks();

} // namespace

wdSectorHooks& wdGetSectorHooks()
{
    static wdSectorHooks s_Hooks;
    return s_Hooks;
}
