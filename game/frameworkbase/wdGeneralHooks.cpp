// wdGeneralHooks: the program's one table of calls into the general controller's modules.
#include "wdGeneralHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdGeneralHooks& s_ListedGeneralHooks = wdGetGeneralHooks();

} // namespace

wdGeneralHooks& wdGetGeneralHooks()
{
    static wdGeneralHooks s_Hooks;
    return s_Hooks;
}
