// wdUnitHooks: the program's one table of calls into the unit controller.
#include "wdUnitHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdUnitHooks& s_ListedUnitHooks = wdGetUnitHooks();

} // namespace

wdUnitHooks& wdGetUnitHooks()
{
    static wdUnitHooks s_Hooks;
    return s_Hooks;
}
