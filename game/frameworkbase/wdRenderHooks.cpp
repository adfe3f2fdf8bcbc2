// wdRenderHooks: the program's one table of calls into the render engine's texture bank.
#include "wdRenderHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdRenderHooks& s_ListedRenderHooks = wdGetRenderHooks();

} // namespace

wdRenderHooks& wdGetRenderHooks()
{
    static wdRenderHooks s_Hooks;
    return s_Hooks;
}
