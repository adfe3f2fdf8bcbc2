// wdPrototypeHooks: the program's one table of calls into the prototype controller.
#include "wdPrototypeHooks.h"

namespace {

// Made during the static start-up, so that the world's count lists the table before anything calls it.
[[maybe_unused]] wdPrototypeHooks& s_ListedPrototypeHooks = wdGetPrototypeHooks();

} // namespace

wdPrototypeHooks& wdGetPrototypeHooks()
{
    static wdPrototypeHooks s_Hooks;
    return s_Hooks;
}
