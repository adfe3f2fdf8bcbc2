// gmoGraphicsOptionsHooks: the program's one table of calls from the options screen into the graphics options.
#include "gmoGraphicsOptionsHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] gmoGraphicsOptionsHooks& s_ListedGraphicsOptionsHooks = gmoGetGraphicsOptionsHooks();

} // namespace

gmoGraphicsOptionsHooks& gmoGetGraphicsOptionsHooks()
{
    static gmoGraphicsOptionsHooks s_Hooks;
    return s_Hooks;
}
