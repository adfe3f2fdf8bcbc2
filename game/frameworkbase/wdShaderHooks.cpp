// wdShaderHooks: the program's one table of calls into the game shader set.
#include "wdShaderHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdShaderHooks& s_ListedShaderHooks = wdGetShaderHooks();

} // namespace

wdShaderHooks& wdGetShaderHooks()
{
    static wdShaderHooks s_Hooks;
    return s_Hooks;
}
