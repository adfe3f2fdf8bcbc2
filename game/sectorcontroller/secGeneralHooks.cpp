// secGeneralHooks: the program's one table of calls from the sectors into the general game modules.
#include "secGeneralHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] secGeneralHooks& s_ListedGeneralHooks = secGetGeneralHooks();

} // namespace

secGeneralHooks& secGetGeneralHooks()
{
    static secGeneralHooks s_Hooks;
    return s_Hooks;
}
