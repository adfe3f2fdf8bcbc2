// wdProgramHooks: the program's one table of the services its composition puts in place.
#include "wdProgramHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdProgramHooks& s_ListedProgramHooks = wdGetProgramHooks();

} // namespace

wdProgramHooks& wdGetProgramHooks()
{
    static wdProgramHooks s_Hooks;
    return s_Hooks;
}
