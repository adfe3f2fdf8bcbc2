// wdEntityHooks: the program's one table of calls into the entity controller.
#include "wdEntityHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdEntityHooks& s_ListedEntityHooks = wdGetEntityHooks();

} // namespace

wdEntityHooks& wdGetEntityHooks()
{
    static wdEntityHooks s_Hooks;
    return s_Hooks;
}
