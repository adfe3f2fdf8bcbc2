// proEntityHooks: the program's one table of calls from the prototypes into the entity controller.
#include "proEntityHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] proEntityHooks& s_ListedEntityHooks = proGetEntityHooks();

} // namespace

proEntityHooks& proGetEntityHooks()
{
    static proEntityHooks s_Hooks;
    return s_Hooks;
}
