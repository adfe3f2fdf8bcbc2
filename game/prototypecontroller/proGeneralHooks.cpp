// proGeneralHooks: the program's one table of calls from the prototypes into the camera and the graphics options.
#include "proGeneralHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proGeneralHooks& s_ListedGeneralHooks = proGetGeneralHooks();

} // namespace

proGeneralHooks& proGetGeneralHooks()
{
    static proGeneralHooks s_Hooks;
    return s_Hooks;
}
